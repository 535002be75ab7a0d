/*
 * Passes a component's requests on to World, which relists or stops things on its behalf, and
 * hands out the type numbers that the cached casts of ComponentAs rely on.
 */
#include "Engine/Component.h"

#include <algorithm>
#include <mutex>

#include "Engine/SceneObject.h"
#include "Engine/World.h"

namespace Engine {

uint32_t ComponentTypes::Register(const std::type_info& type) {
    static std::mutex lock;
    static std::vector<const std::type_info*> known;
    const std::lock_guard<std::mutex> held(lock);
    // Compares the records themselves, not their addresses. Entries are never removed, so position
    // plus one stays a type's number: the third type gets 3.
    const auto found =
        std::find_if(known.begin(), known.end(), [&](const std::type_info* other) { return *other == type; });
    if (found != known.end()) return static_cast<uint32_t>(found - known.begin()) + 1;
    known.push_back(&type);
    return static_cast<uint32_t>(known.size());
}

Component::~Component() = default;

Transform& Component::Transform() const { return _object->Transform(); }

void Component::SetEnabled(bool enabled) { World::SetEnabled(*this, enabled); }

void Component::SetIdle(uint8_t stageHooks, bool idle) {
    const uint8_t idleStages = idle ? (_idleStages | stageHooks) : (_idleStages & ~stageHooks);
    // With 2 idle, idling 4 gives 6; an unchanged mask needs no relisting.
    if (idleStages == _idleStages) return;
    _idleStages = idleStages;
    World::RelistStages(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { World::StopRoutines(*this); }

} // namespace Engine
