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

// Euler's turns about y and x by nothing, multiplied once (the same factors give the same bits),
// and what that product makes of a turn about z. Times a turn (c, 0·s, 0·s, s) its w comes out
// as c and its z as s (every other term is a signed zero, which leaves a non-zero value as it
// is), and its x and y as signed zeros that hang on the signs of c and s alone: they are worked
// out once for each pair of signs, by the same product with c and s of those signs.
struct TurnAboutZ {
    Quaternion unturned;
    Quaternion zeros[4]; // by (c negative) * 2 + (s negative)

    TurnAboutZ()
        : unturned(glm::angleAxis(0.0f * Deg2Rad, Vector3(0, 1, 0)) *
                   glm::angleAxis(0.0f * Deg2Rad, Vector3(1, 0, 0))) {
        for (int signs = 0; signs < 4; ++signs) {
            const float c = signs & 2 ? -1.0f : 1.0f, s = signs & 1 ? -1.0f : 1.0f;
            zeros[signs] = unturned * Quaternion(c, Vector3(0, 0, 1) * s);
        }
    }
};

} // namespace

Quaternion EulerAboutZ(float degrees) {
    static const TurnAboutZ turn;
    const Quaternion aboutZ = glm::angleAxis(degrees * Deg2Rad, Vector3(0, 0, 1));
    const float c = aboutZ.w, s = aboutZ.z;
    if (c == 0.0f || s == 0.0f || !std::isfinite(c) || !std::isfinite(s)) return turn.unturned * aboutZ;
    const Quaternion& zeros = turn.zeros[(std::signbit(c) ? 2 : 0) + (std::signbit(s) ? 1 : 0)];
    return Quaternion(c, zeros.x, zeros.y, s);
}

float Fmod360(float degrees) {
    // The remainder is itself a float and so are the whole turns below 2^24 degrees, so the one
    // subtraction that reaches it is exact. The rounded quotient never reaches the next whole
    // turn: just below k turns the angle's spacing is at least 2^8 times that of k, and a 360th
    // of it is more than half the spacing below k, so the quotient rounds below k (as every
    // float below 2^24 bears out). Zero, negative, huge and non-finite angles go to the library
    // (-0 must stay -0).
    if (!(degrees > 0.0f && degrees < 16777216.0f)) return std::fmod(degrees, 360.0f);
    const float turns = static_cast<float>(static_cast<int>(degrees / 360.0f));
    return degrees - turns * 360.0f;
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
