/*
 * Builds health bars from a template, hangs them under carriers and keeps them in Healths.
 * CreateHealth adds a bar to that list, Health::OnDisable takes it out through Remove, and
 * OnLateUpdate walks it to hold the rotation that OnStart worked out.
 */
#include "Vorl/HealthManager.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Engine/Templates.h"

namespace Vorl {

Health* HealthManager::CreateHealth(int fullHealth, Engine::Vector3 offset, Engine::Transform& handler) {
    Engine::SceneObject* copy = Engine::Templates::Has(Source) ? Engine::Instantiate(Source) : nullptr;
    Vorl::Health* bar = copy ? copy->GetComponent<Vorl::Health>() : nullptr;
    if (!bar) {
        Engine::Log::Error("[HealthManager] the bar template \"" + Source + "\" is missing or has no Health");
        if (copy) Engine::Destroy(copy);
        return nullptr;
    }
    Engine::Transform& transform = copy->Transform();
    const Engine::Vector3 sourceScale = transform.LocalScale(); // the template's own size
    transform.SetParent(&handler, false);
    // The full value goes in first because health() divides by it and compares against it to
    // decide whether the bar shows.
    bar->startHealth = fullHealth;
    bar->health(fullHealth);
    transform.SetLocalPosition(position + offset);
    // With a local scale of 1, LossyScale below reports what the carriers alone contribute.
    transform.SetLocalScale(Engine::Vector3(1.0f));
    // Undo the carrier's scale so the bar keeps the template's size; an axis the carrier
    // flattens to nothing cannot be undone and keeps the template's scale.
    const Engine::Vector3 world = transform.LossyScale();
    // A template scale of 0.5 under a carrier scaled by 2 gives 0.5 / 2 = 0.25, which appears as
    // 0.5 again.
    Engine::Vector3 local = sourceScale;
    for (int axis = 0; axis < 3; ++axis)
        if (world[axis] != 0.0f) local[axis] = sourceScale[axis] / world[axis];
    transform.SetLocalScale(local);
    Healths.emplace_back(bar);
    return bar;
}

Health* HealthManager::CreateHealth(int fullHealth, Engine::Vector3 offset, Engine::Quaternion rotation,
                                    Engine::Transform& handler) {
    Vorl::Health* bar = CreateHealth(fullHealth, offset, handler);
    if (bar) bar->Transform().SetRotation(rotation);
    return bar;
}

void HealthManager::Remove(Health* health) {
    auto found = std::find_if(Healths.begin(), Healths.end(),
                              [&](const Engine::Ref<Vorl::Health>& bar) { return bar.Get() == health; });
    if (found != Healths.end()) Healths.erase(found);
}

// Computed once, so a later change to rotationConstraint has no effect until euler itself is
// written.
void HealthManager::OnStart() { euler = Engine::Math::Euler(rotationConstraint); }

void HealthManager::OnLateUpdate() {
    if (!lockRotation) return;
    for (const Engine::Ref<Health>& bar : Healths)
        if (bar && !bar->Object().IsBeingDestroyed()) bar->Transform().SetRotation(euler);
}

} // namespace Vorl
