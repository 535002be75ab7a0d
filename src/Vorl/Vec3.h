// Vorl::Vec3: component-wise edits of three-component vectors (snapping positions to cells,
// keeping a camera's coordinates). The flags choose which components are touched; the others
// are copied unchanged. Stateless; any thread.
#pragma once

#include "Engine/Math.h"

#include <limits>

namespace Vorl {

struct Vec3 {
    Vec3() = delete;

    // Chosen components rounded to the nearest whole number, halves to even:
    // (2.5, 3.5, -0.5) -> (2, 4, 0). This is how a world position becomes a cell position.
    static Engine::Vector3 round(Engine::Vector3 value, bool x = true, bool y = true, bool z = true);
    // Chosen components rounded toward negative infinity.
    static Engine::Vector3 floor(Engine::Vector3 value, bool x = true, bool y = true, bool z = true);
    // Chosen components made non-negative.
    static Engine::Vector3 abs(Engine::Vector3 value, bool x = true, bool y = true, bool z = true);
    // Each component replaced by the given number, except that NaN keeps the vector's own:
    // set(v, NaN, 5) changes only y. Omitted numbers are NaN.
    static Engine::Vector3 set(Engine::Vector3 vector, float x = std::numeric_limits<float>::quiet_NaN(),
                               float y = std::numeric_limits<float>::quiet_NaN(),
                               float z = std::numeric_limits<float>::quiet_NaN());
    // Each component clamped between the matching components of min and max (Vorl::Float::clamp).
    static Engine::Vector3 clamp(Engine::Vector3 vector, Engine::Vector3 min, Engine::Vector3 max);
    // value + (target - value) * t, with t limited to 0..1.
    static Engine::Vector3 lerp(Engine::Vector3 value, Engine::Vector3 target, float t);
};

} // namespace Vorl
