#include "Engine/Math.h"

#include <cmath>

namespace Engine::Math {

Quaternion Euler(const Vector3& degrees) {
    const Quaternion aboutX = glm::angleAxis(degrees.x * Deg2Rad, Vector3(1, 0, 0));
    const Quaternion aboutY = glm::angleAxis(degrees.y * Deg2Rad, Vector3(0, 1, 0));
    const Quaternion aboutZ = glm::angleAxis(degrees.z * Deg2Rad, Vector3(0, 0, 1));
    return aboutY * aboutX * aboutZ;
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 359.9995f) wrapped = 0.0f;
    return wrapped;
}
} // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of Y * X * Z: read the rotation matrix (column-major, m[col][row]).
    const glm::mat3 m = glm::mat3_cast(q);
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::fabs(sinX) < 0.9999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold y into z.
        x = sinX > 0 ? Pi / 2 : -Pi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

} // namespace Engine::Math
