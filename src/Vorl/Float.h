// Vorl::Float: small number helpers on 32-bit floats (clamping, distances, snapping to steps).
// Stateless; every function may be called from any thread. "Halves to even" means an exact
// half goes to the even neighbour; rem(a, b) is the remainder of a / b with the sign of a.
#pragma once

#include <concepts>
#include <vector>

namespace Vorl {

struct Float {
    Float() = delete;

    // value when value > 0, else -value.
    static float abs(float value);
    // min when value < min, else max when value > max, else value (min wins if min > max).
    static float clamp(float value, float min, float max);
    // The distance of two numbers on the line: |to - from|.
    static float distance(float from, float to);
    // value to the integer power p.
    static float pow(float value, int p);
    // value to the power exponent, rounded to a 32-bit integer with halves to even
    // (saturating outside the int range; NaN gives 0).
    static int pow(float value, float exponent);
    static float sqrt(float value);
    // Smallest whole number not below value.
    static float ceil(float value);
    // Logarithm of value to the given base.
    static float log(float value, int base);
    // Base-2 logarithm rounded to a whole number with halves to even (log2(3) = 2, log2(6) = 3).
    static float log2(float value);
    // value - rem(value, target): the step of size target at or toward zero from value
    // (floor(7, 5) = 5, floor(-7, 5) = -5). A target of 0 gives NaN.
    static float floor(float value, float target);
    // Snaps value up to the next multiple of round (roundTo(7, 5) = 10, roundTo(10, 5) = 10).
    // value when round is 0 or value is already a multiple; otherwise value - rem + round, so
    // negative values move toward zero past the multiple below (roundTo(-7, 5) = 0).
    static float roundTo(float value, float round);
    // The same rule in integer arithmetic.
    static int roundTo(int value, int round);
    // Counterpart of roundTo that snaps down: value when round is 0 or value is a multiple,
    // otherwise value - rem(value, round), the multiple at or toward zero from value.
    static float floorTo(float value, float round);
    // value limited to the float range (+-3.4028235e38), then as a float. NaN stays NaN.
    static float toFloat(double value);

    // t limited to 0..1, then t * b + (1 - t) * a. The owner is accepted so calls read like
    // the other owner-taking helpers of the toolkit; it takes no part.
    template <class Owner>
    static double Lerp(const Owner& /*owner*/, double a, double b, double t) {
        const double u = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        return u * b + (1.0 - u) * a;
    }

    // One entry per decimal digit of the number's text form, highest first, each the digit's
    // value 0..9 (for the spinning-digit counters). A float is written as its shortest text
    // that reads back to the same float, in plain (not exponent) notation; the sign and the
    // decimal point give no entry: GetDigits(-12.5f) = {1, 2, 5}, GetDigits(0.0f) = {0}.
    // NaN and infinities have no digits.
    static std::vector<int> GetDigits(float source);
    // Integers are written in plain decimal: GetDigits(907) = {9, 0, 7}.
    template <std::integral I>
    static std::vector<int> GetDigits(I source) {
        if constexpr (std::signed_integral<I>) return DigitsOfInteger(static_cast<long long>(source));
        else
            return DigitsOfInteger(static_cast<unsigned long long>(source));
    }

private:
    static std::vector<int> DigitsOfInteger(long long source);
    static std::vector<int> DigitsOfInteger(unsigned long long source);
};

} // namespace Vorl
