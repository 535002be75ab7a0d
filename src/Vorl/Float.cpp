// Vorl::Float: see Float.h for the rules; all functions are pure.
#include "Vorl/Float.h"

#include "Vorl/Rounding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Vorl {

float Float::abs(float value) { return value > 0.0f ? value : -value; }

float Float::clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// The distance on a line is the difference's size: no square, so nothing overflows to infinity
// or underflows to 0 on the way.
float Float::distance(float from, float to) { return std::fabs(to - from); }

float Float::pow(float value, int p) { return static_cast<float>(std::pow(static_cast<double>(value), p)); }

int Float::pow(float value, float exponent) {
    const float raised = std::pow(value, exponent);
    return detail::SaturateToInt(detail::RoundHalfEven(raised));
}

float Float::sqrt(float value) { return std::sqrt(value); }

float Float::ceil(float value) { return std::ceil(value); }

float Float::log(float value, int base) {
    return static_cast<float>(std::log(static_cast<double>(value)) / std::log(static_cast<double>(base)));
}

float Float::log2(float value) {
    return static_cast<float>(detail::RoundHalfEven(std::log2(static_cast<double>(value))));
}

float Float::floor(float value, float target) { return value - std::fmod(value, target); }

float Float::roundTo(float value, float round) {
    if (round == 0.0f) return value;
    const float rem = std::fmod(value, round);
    if (rem == 0.0f) return value;
    return value - rem + round;
}

int Float::roundTo(int value, int round) {
    // -1 divides everything; testing it first also keeps INT_MIN % -1 from overflowing.
    if (round == 0 || round == -1) return value;
    const int rem = value % round;
    if (rem == 0) return value;
    // Near the ends of the range the next multiple lies outside it: computed in 64 bits and
    // saturated, so roundTo(INT_MAX, 2) is INT_MAX rather than a wrapped negative number.
    return detail::SaturateToInt(static_cast<long long>(value) - rem + round);
}

float Float::floorTo(float value, float round) {
    if (round == 0.0f) return value;
    return value - std::fmod(value, round);
}

float Float::toFloat(double value) {
    constexpr double limit = std::numeric_limits<float>::max();
    if (value < -limit) return -std::numeric_limits<float>::max();
    if (value > limit) return std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

namespace {
// Digit values of a decimal text, skipping signs and points.
std::vector<int> DigitsOfText(const char* first, const char* last) {
    std::vector<int> digits;
    for (const char* c = first; c != last; ++c)
        if (*c >= '0' && *c <= '9') digits.push_back(*c - '0');
    return digits;
}

template <class N>
std::vector<int> DigitsOfWhole(N source) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, source);
    return DigitsOfText(text, result.ptr);
}
} // namespace

std::vector<int> Float::GetDigits(float source) {
    if (!std::isfinite(source)) return {};
    // The plain shortest text of a float has at most 39 integer and 45 fractional digits.
    char text[128];
    const auto result = std::to_chars(text, text + sizeof text, source, std::chars_format::fixed);
    if (result.ec != std::errc{}) return {};
    return DigitsOfText(text, result.ptr);
}

std::vector<int> Float::DigitsOfInteger(long long source) { return DigitsOfWhole(source); }
std::vector<int> Float::DigitsOfInteger(unsigned long long source) { return DigitsOfWhole(source); }

} // namespace Vorl
