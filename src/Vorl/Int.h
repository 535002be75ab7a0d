// Vorl::Int: number helpers with 32-bit integer results (rounding floats, integer steps).
// Stateless; any thread. Float-to-int conversions saturate at the int range and give 0 for NaN,
// so a bad value in a level file never turns into undefined behaviour.
#pragma once

#include <cstdint>

namespace Vorl {

struct Int {
    Int() = delete;

    // Nearest integer, an exact half going to the even neighbour: 2.5 -> 2, 3.5 -> 4, -1.5 -> -2.
    static int round(float value);
    // value rounded toward negative infinity.
    static int floor(float value);
    // value - rem(value, target), rem having the sign of value: floor(7, 5) = 5, floor(-7, 5) = -5.
    // A target of 0 is a programmer's error and throws std::invalid_argument.
    static int floor(int value, int target);
    // min when value < min, else max when value > max, else value.
    static int clamp(int value, int min, int max);
    static double clamp(double value, double min, double max);
    // Absolute value; INT_MIN has none and throws std::overflow_error.
    static int abs(int value);
    // Logarithm of value to the base, rounded with halves to even (log(1000, 10) = 3).
    // Non-positive values (logarithm -infinity or NaN) give INT_MIN or 0 by the saturation rule.
    static int log(float value, int base);
    static int log2(float value);
    // The byte's value, 0..255.
    static int toInt(std::uint8_t value);
};

} // namespace Vorl
