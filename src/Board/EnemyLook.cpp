/*
 * Derives both the turn and the breathing of the spinner from one clock, which OnEnable sets from
 * the object's position and OnUpdate advances.
 */
#include "Board/EnemyLook.h"

#include <cmath>

#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"

// At position (3, 4) the sum is 3.55, its fraction 0.55, so a 1.6 s breath starts at 0.88 s.
void EnemyLook::OnEnable() {
    // Enemies out of one pool would turn in step; start each at its own phase.
    _clock = std::fmod(Object().Transform().Position().x * 0.37f + Object().Transform().Position().y * 0.61f, 1.0f) *
             breathSeconds;
}

void EnemyLook::OnUpdate() {
    _clock += Engine::Time::deltaTime;
    const Engine::MeshRenderer* own = mesh.Get();
    const bool shown = own && own->isVisible;
    if (Engine::MeshRenderer* part = spikes.Get()) part->isVisible = shown;
    if (Engine::MeshRenderer* part = core.Get()) part->isVisible = shown;
    Engine::SceneObject* turned = spinner.Get();
    if (!turned) return;
    Engine::Transform& transform = turned->Transform();
    transform.SetLocalRotation(Engine::Math::EulerAboutZ(Engine::Math::Fmod360(_clock * degreesPerSecond)));
    // Swings between 0.94 and 1.06, once per breathSeconds.
    const float breath = 1.0f + 0.06f * std::sin(_clock * 6.2831853f / breathSeconds);
    transform.SetLocalScale(Engine::Vector3(breath));
}
