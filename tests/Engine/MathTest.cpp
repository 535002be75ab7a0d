// The cheap forms of the rotation and angle helpers give what the general ones give, to the bit:
// a spinning part drawn through either is drawn the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Engine/Math.h"

using namespace Engine;

namespace {

template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Angles around every whole turn below 2^24 degrees, where a quotient rounds either way, and a
// spread of others (including the ones the library keeps: zero, negative, huge, not finite).
template <class Check>
void ForAngles(Check check) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float angle : {0.0f, -0.0f, 1e-30f, 0.5f, 90.0f, 180.0f, 359.99997f, 360.0f, 719.99994f, -360.0f, -1e-3f,
                        16777215.0f, 16777216.0f, 3e9f, inf, -inf, std::numeric_limits<float>::quiet_NaN()})
        check(angle);
    for (int turns = 1; turns <= 16777216 / 360; turns += turns < 4000 ? 1 : 37) {
        float angle = static_cast<float>(turns) * 360.0f;
        for (int i = 0; i < 4; ++i) angle = std::nextafter(angle, 0.0f);
        for (int i = 0; i < 9; ++i, angle = std::nextafter(angle, inf)) check(angle);
    }
    uint32_t seed = 12345u;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        check(static_cast<float>(seed >> 8) / 16777216.0f * 20000.0f - 2000.0f);
    }
}

} // namespace

TEST(MathTest, RemainderOfATurnIsTheLibrarysOwn) {
    int wrong = 0;
    ForAngles([&](float angle) {
        const float expected = std::fmod(angle, 360.0f), actual = Math::Fmod360(angle);
        if (!Same(actual, expected) && wrong++ < 5) ADD_FAILURE() << angle << ": " << actual << " not " << expected;
    });
}

TEST(MathTest, TurnAboutZIsTheEulerTurn) {
    int wrong = 0;
    ForAngles([&](float angle) {
        const Quaternion expected = Math::Euler({0.0f, 0.0f, angle}), actual = Math::EulerAboutZ(angle);
        if (!Same(actual, expected) && wrong++ < 5) ADD_FAILURE() << angle;
    });
}
