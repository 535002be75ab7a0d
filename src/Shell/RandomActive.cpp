// See RandomActive.h.
#include "Shell/RandomActive.h"

#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/SceneObject.h"

void RandomActive::OnStart() {
    if (randomActives.empty()) {
        Engine::Log::Warning("RandomActive on " + Object().Name() + " has no objects to choose from.");
        return;
    }
    // All go off first, so a null pick leaves none of them active.
    for (const Engine::Ref<Engine::SceneObject>& object : randomActives)
        if (object) object->SetActive(false);
    // The result indexes the list directly, so the upper bound must be exclusive: three entries
    // give 0, 1 or 2.
    const int chosen = Engine::Random::Range(0, static_cast<int>(randomActives.size()));
    if (Engine::SceneObject* object = randomActives[static_cast<size_t>(chosen)].Get()) object->SetActive(true);
}
