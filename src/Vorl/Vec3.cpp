// Vorl::Vec3: see Vec3.h.
#include "Vorl/Vec3.h"

#include "Vorl/Float.h"
#include "Vorl/Rounding.h"

#include <cmath>

namespace Vorl {

namespace {
// Each flag edits one component of the by-value copy. With only y set, floor turns (1.5, 2.5, 3.5)
// into (1.5, 2, 3.5).
template <class Op>
Engine::Vector3 Apply(Engine::Vector3 value, bool x, bool y, bool z, Op op) {
    if (x) value.x = op(value.x);
    if (y) value.y = op(value.y);
    if (z) value.z = op(value.z);
    return value;
}

// NaN marks a number the caller left out, and only isnan finds it, since NaN does not equal
// itself.
float KeepIfNaN(float own, float given) { return std::isnan(given) ? own : given; }
} // namespace

Engine::Vector3 Vec3::round(Engine::Vector3 value, bool x, bool y, bool z) {
    return Apply(value, x, y, z, [](float c) { return static_cast<float>(detail::RoundHalfEven(c)); });
}

Engine::Vector3 Vec3::floor(Engine::Vector3 value, bool x, bool y, bool z) {
    return Apply(value, x, y, z, [](float c) { return std::floor(c); });
}

Engine::Vector3 Vec3::abs(Engine::Vector3 value, bool x, bool y, bool z) {
    return Apply(value, x, y, z, [](float c) { return std::fabs(c); });
}

Engine::Vector3 Vec3::set(Engine::Vector3 vector, float x, float y, float z) {
    return {KeepIfNaN(vector.x, x), KeepIfNaN(vector.y, y), KeepIfNaN(vector.z, z)};
}

Engine::Vector3 Vec3::clamp(Engine::Vector3 vector, Engine::Vector3 min, Engine::Vector3 max) {
    // Each axis is limited by itself, so a vector outside the bounds on one axis keeps its other
    // two components.
    return {Float::clamp(vector.x, min.x, max.x), Float::clamp(vector.y, min.y, max.y),
            Float::clamp(vector.z, min.z, max.z)};
}

Engine::Vector3 Vec3::lerp(Engine::Vector3 value, Engine::Vector3 target, float t) {
    // A t below 0 counts as 0 and gives back value, so the result does not run backwards past the
    // start.
    const float u = Float::clamp(t, 0.0f, 1.0f);
    return value + (target - value) * u;
}

} // namespace Vorl
