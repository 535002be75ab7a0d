#include "Engine/Rendering/BodyInterpolation.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Physics.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Engine {
namespace {
std::vector<Rigidbody*>& Registered() {
    static std::vector<Rigidbody*> bodies;
    return bodies;
}
} // namespace

// [SECTION] The body's side

void Rigidbody::OnEnable() {
    _stepped = false;
    Registered().push_back(this);
}

void Rigidbody::OnDisable() { std::erase(Registered(), this); }

// Every body, every fixed step: only what the step starts from is kept here; how far it could
// go is worked out from it when the body is drawn (the same figures, so the same reach).
void Rigidbody::OnFixedUpdate() {
    _stepStart = Position();
    _stepVelocity = velocity;
    _stepTime = Time::fixedDeltaTime;
    _stepped = true;
}

Vector3 Rigidbody::DrawnPosition() const {
    const Vector3 now = Position();
    if (!interpolate || isKinematic || !_stepped) return now;
    // Moved further than the step could have: code put it there; draw it there.
    if (glm::distance(now, _stepStart) > glm::length(_stepVelocity) * _stepTime + 1e-3f) return now;
    const float t = static_cast<float>(Application::FixedStepFraction());
    return _stepStart + (now - _stepStart) * t;
}

// [SECTION] The draw list's side

namespace BodyInterpolation {

void Gather(std::vector<Shift>& shifts) {
    shifts.clear();
    for (const Rigidbody* body : Registered()) {
        if (!body->interpolate) continue;
        const Vector3 offset = body->DrawnPosition() - body->Position();
        if (offset != Vector3(0.0f)) shifts.push_back({&body->Transform(), offset});
    }
}

Vector3 OffsetFor(const Transform& transform, const std::vector<Shift>& shifts) {
    if (shifts.empty()) return Vector3(0.0f);
    for (const Transform* at = &transform; at; at = at->Parent())
        for (const Shift& shift : shifts)
            if (shift.root == at) return shift.offset;
    return Vector3(0.0f);
}

} // namespace BodyInterpolation
} // namespace Engine
