// Vorl::Vec2: see Vec2.h.
#include "Vorl/Vec2.h"

#include "Vorl/Float.h"
#include "Vorl/Rounding.h"

#include <cmath>

namespace Vorl {

namespace {
// Works on its own copy of the vector, so the caller's stays as it was and a component whose flag
// is off comes back bit for bit.
template <class Op>
Engine::Vector2 Apply(Engine::Vector2 value, bool x, bool y, Op op) {
    if (x) value.x = op(value.x);
    if (y) value.y = op(value.y);
    return value;
}

// The test has to be isnan: NaN compares unequal to everything, itself included.
float KeepIfNaN(float own, float given) { return std::isnan(given) ? own : given; }
} // namespace

Engine::Vector2 Vec2::set(Engine::Vector2 vector, float x, float y) {
    return {KeepIfNaN(vector.x, x), KeepIfNaN(vector.y, y)};
}

Engine::Vector2 Vec2::abs(Engine::Vector2 value, bool x, bool y) {
    return Apply(value, x, y, [](float c) { return std::fabs(c); });
}

Engine::Vector2 Vec2::neg(Engine::Vector2 value, bool x, bool y) {
    // Taking fabs first keeps a component that is already negative negative: -3 becomes 3, then -3
    // again.
    return Apply(value, x, y, [](float c) { return -std::fabs(c); });
}

Engine::Vector2 Vec2::round(Engine::Vector2 value, bool x, bool y) {
    return Apply(value, x, y, [](float c) { return static_cast<float>(detail::RoundHalfEven(c)); });
}

Engine::Vector2 Vec2::floor(Engine::Vector2 value, bool x, bool y) {
    return Apply(value, x, y, [](float c) { return std::floor(c); });
}

Engine::Vector2 Vec2::lerp(Engine::Vector2 value, Engine::Vector2 target, float t) {
    // Limiting t keeps the result between the two ends: t = 1.5 counts as 1 and stops at the
    // target.
    const float u = Float::clamp(t, 0.0f, 1.0f);
    return value + (target - value) * u;
}

} // namespace Vorl
