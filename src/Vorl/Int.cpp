// Vorl::Int: see Int.h for the rules; all functions are pure.
#include "Vorl/Int.h"

#include "Vorl/Rounding.h"

#include <climits>
#include <cmath>
#include <stdexcept>

namespace Vorl {

int Int::round(float value) { return detail::SaturateToInt(detail::RoundHalfEven(value)); }

int Int::floor(float value) { return detail::SaturateToInt(std::floor(static_cast<double>(value))); }

int Int::floor(int value, int target) {
    if (target == 0) throw std::invalid_argument("Vorl::Int::floor: target must not be 0");
    if (target == -1) return value; // avoids INT_MIN % -1, which overflows
    // The remainder has the sign of value, so the result moves toward zero: -7 % 5 is -2, and -7 -
    // -2 is -5.
    return value - value % target;
}

int Int::clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// NaN fails both comparisons and comes back unchanged.
double Int::clamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Int::abs(int value) {
    if (value == INT_MIN) throw std::overflow_error("Vorl::Int::abs: INT_MIN has no int absolute value");
    return value < 0 ? -value : value;
}

int Int::log(float value, int base) {
    // Change of base through natural logarithms. Base 1 has logarithm 0, so the division gives an
    // infinity or NaN, left to the saturation below.
    const double raw = std::log(static_cast<double>(value)) / std::log(static_cast<double>(base));
    return detail::SaturateToInt(detail::RoundHalfEven(raw));
}

// Rounds to the nearest exponent, not down: log2 of 6 is about 2.58 and gives 3.
int Int::log2(float value) {
    return detail::SaturateToInt(detail::RoundHalfEven(std::log2(static_cast<double>(value))));
}

int Int::toInt(std::uint8_t value) { return value; }

} // namespace Vorl
