// Vorl::Vec2: component-wise edits of two-component vectors, the x/y twin of Vorl::Vec3.
// The flags choose which components are touched; the others are copied. Stateless; any thread.
#pragma once

#include "Engine/Math.h"

#include <limits>

namespace Vorl {

struct Vec2 {
    Vec2() = delete;

    // Each component replaced by the given number, except that NaN keeps the vector's own.
    static Engine::Vector2 set(Engine::Vector2 vector, float x = std::numeric_limits<float>::quiet_NaN(),
                               float y = std::numeric_limits<float>::quiet_NaN());
    // Chosen components made non-negative.
    static Engine::Vector2 abs(Engine::Vector2 value, bool x = true, bool y = true);
    // Chosen components made non-positive: -(their absolute value).
    static Engine::Vector2 neg(Engine::Vector2 value, bool x = true, bool y = true);
    // Chosen components rounded to the nearest whole number, halves to even.
    static Engine::Vector2 round(Engine::Vector2 value, bool x = true, bool y = true);
    // Chosen components rounded toward negative infinity.
    static Engine::Vector2 floor(Engine::Vector2 value, bool x = true, bool y = true);
    // value + (target - value) * t, with t limited to 0..1.
    static Engine::Vector2 lerp(Engine::Vector2 value, Engine::Vector2 target, float t);
};

} // namespace Vorl
