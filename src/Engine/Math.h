// Value types of the engine: vectors, rotations and colours.
// Vectors and rotations are glm's own types under the names the game uses; the world is
// left-handed (x right, y up, z away from the viewer). Rotations are kept as quaternions and
// authored as Euler angles in degrees, applied z, then x, then y.
#pragma once

#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    friend constexpr bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// 32-bit colour with one byte per channel.
struct Color32 {
    unsigned char r = 0, g = 0, b = 0, a = 255;
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

// Rotation from Euler angles in degrees: about z first, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler angles in degrees (each in 0..360) of a rotation made by Euler().
Vector3 EulerAngles(const Quaternion& rotation);
inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
// The bits of a float, for tests that must tell -0 from +0 and a number from a non-number.
inline uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
// Euler({0, 0, degrees}) to the bit, with one sine and cosine instead of three (a part that
// spins in the board's plane every frame).
Quaternion EulerAboutZ(float degrees);
// std::fmod(degrees, 360.0f) to the bit, without the library's general remainder for the
// positive angles below 2^24 degrees that a spinning part runs through.
float Fmod360(float degrees);

} // namespace Math
} // namespace Engine
