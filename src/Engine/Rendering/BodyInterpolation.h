// Smooth motion between fixed steps: bodies move in the fixed step (50 a second) and frames are
// drawn at the display's rate, so a body drawn where it stands would repeat its place in some
// frames and jump in others. A body with `interpolate` set is drawn at the point between its
// poses of the last two fixed steps that the time since the last step gives
// (Application::FixedStepFraction), one step behind, as engines do. A body moved by code since
// the last step (a snap, a teleport) is drawn where it is. Only the drawing moves: physics,
// rules and queries see the real pose.
#pragma once

#include <vector>

#include "Engine/Math.h"

namespace Engine {

class Rigidbody;
class Transform;

namespace BodyInterpolation {

// What the draw list adds to everything drawn under one interpolating body this frame.
struct Shift {
    const Transform* root = nullptr; // the body's transform
    Vector3 offset{0.0f};
};

// This frame's shifts, leaving out bodies drawn where they are. Fills `shifts` (cleared first).
void Gather(std::vector<Shift>& shifts);
// The offset for something drawn at `transform`: the shift of the nearest interpolating body
// at or above it, else zero.
Vector3 OffsetFor(const Transform& transform, const std::vector<Shift>& shifts);

} // namespace BodyInterpolation
} // namespace Engine
