#include "Board/EnemyLook.h"

#include <cmath>

#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"

void EnemyLook::OnEnable() {
    // Enemies out of one pool would turn in step; start each at its own phase.
    _clock = std::fmod(Object().Transform().Position().x * 0.37f + Object().Transform().Position().y * 0.61f, 1.0f) *
             breathSeconds;
}

void EnemyLook::OnUpdate() {
    _clock += Engine::Time::deltaTime;
    const bool shown = mesh && mesh->isVisible;
    if (spikes) spikes->isVisible = shown;
    if (core) core->isVisible = shown;
    if (!spinner) return;
    spinner->Transform().SetLocalEulerAngles({0.0f, 0.0f, std::fmod(_clock * degreesPerSecond, 360.0f)});
    const float breath = 1.0f + 0.06f * std::sin(_clock * 6.2831853f / breathSeconds);
    spinner->Transform().SetLocalScale(Engine::Vector3(breath));
}
