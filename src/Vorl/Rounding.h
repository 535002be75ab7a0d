// Rounding shared by the toolkit's number, vector and text helpers (internal).
// "Halves to even" here never depends on the floating-point rounding mode, so a library that
// changes the mode cannot change how positions snap to cells or how colours are written.
#pragma once

#include <climits>
#include <cmath>

namespace Vorl::detail {

// Nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, -1.5 -> -2).
// NaN and infinities come back unchanged.
inline double RoundHalfEven(double value) {
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

// A whole number as a 32-bit integer: out-of-range values saturate, NaN gives 0.
inline int SaturateToInt(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(whole);
}

// A 64-bit whole number as a 32-bit integer: out-of-range values saturate.
inline int SaturateToInt(long long whole) {
    if (whole <= INT_MIN) return INT_MIN;
    if (whole >= INT_MAX) return INT_MAX;
    return static_cast<int>(whole);
}
inline int SaturateToInt(int whole) { return whole; }

// a + b without wrapping: a sum beyond the 32-bit range stops at its end. Counters kept in
// saved records (levels won, the newest level) go through it, so a damaged or very old save
// at INT_MAX stays there instead of turning negative.
inline int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<long long>(a) + b); }

} // namespace Vorl::detail
