/*
 * Sums the running shakes into one offset each late update and writes the object's local position
 * as centre plus offset. _leftAt keeps what was written, so the next step or Unapply can tell
 * whether other code has moved the object since. The hook goes idle when nothing shakes, and
 * ShakeOnce wakes it.
 */
#include "Engine/Rendering/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Engine {
namespace {

// Smooth noise in −1..1: a sum of sines at unrelated rates, enough for a shake.
float Wobble(float t, float seed) {
    // The amplitudes add up to 1 + 0.6 + 0.3 = 1.9, so the division keeps the result in range.
    return (std::sin(t * 1.0f + seed) + std::sin(t * 2.31f + seed * 1.7f) * 0.6f +
            std::sin(t * 4.13f + seed * 2.9f) * 0.3f) /
           1.9f;
}

} // namespace

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    // A different seed for each shake keeps shakes started together from moving in step.
    _seedCounter += 3.7f;
    _shakes.push_back(
        {magnitude, roughness, std::max(fadeInTime, 0.0f), std::max(fadeOutTime, 0.0f), 0.0f, _seedCounter});
    SetIdle(LateUpdateHook, false);
}

void CameraShake::Shake(float duration, float strength, float roughness) {
    ShakeOnce(strength, roughness, 0.0f, duration);
}

void CameraShake::StopAll() {
    _shakes.clear();
    Unapply();
}

void CameraShake::Unapply() {
    Engine::Transform& transform = Transform();
    // Goes back to the centre only if the object is still where the shake left it; a place set by
    // other code since then stays.
    if (_applied != Vector3(0.0f) && transform.LocalPosition() == _leftAt) transform.SetLocalPosition(_centre);
    _applied = Vector3(0.0f);
    _centre = _leftAt = transform.LocalPosition();
}

void CameraShake::OnLateUpdate() {
    if (_shakes.empty() && _applied == Vector3(0.0f)) {
        SetIdle(LateUpdateHook, true); // still until the next shake
        return;
    }
    Engine::Transform& transform = Transform();
    // Someone placed the object since the last shake step: that place is the new centre.
    if (transform.LocalPosition() != _leftAt) _centre = transform.LocalPosition();
    const Vector3 centre = _centre;
    const float dt = Time::unscaledDeltaTime;
    Vector3 offset{0.0f};
    for (Instance& shake : _shakes) {
        shake.age += dt;
        float envelope;
        // A fadeIn of 0 skips this branch, so nothing is divided by 0. With fadeIn 0.5 and fadeOut
        // 1, age 0.25 gives 0.5, and age 1 gives 1 - 0.5 / 1 = 0.5.
        if (shake.age < shake.fadeIn) envelope = shake.age / shake.fadeIn;
        else if (shake.fadeOut > 0.0f)
            envelope = 1.0f - (shake.age - shake.fadeIn) / shake.fadeOut;
        else
            envelope = 0.0f;
        envelope = std::clamp(envelope, 0.0f, 1.0f);
        const float t = shake.age * shake.roughness * 2.0f * Math::Pi;
        const Vector3 noise{Wobble(t, shake.seed), Wobble(t, shake.seed + 11.0f), Wobble(t, shake.seed + 23.0f)};
        offset += noise * positionInfluence * (shake.magnitude * envelope);
    }
    std::erase_if(_shakes, [](const Instance& shake) { return shake.age >= shake.fadeIn + shake.fadeOut; });
    // Once the last shake has ended, a zero offset puts the object exactly on its centre, and the
    // next late update can go idle.
    if (_shakes.empty()) offset = Vector3(0.0f);
    transform.SetLocalPosition(centre + offset);
    _applied = offset;
    _leftAt = transform.LocalPosition();
}

void CameraShake::OnDisable() { StopAll(); }

} // namespace Engine
