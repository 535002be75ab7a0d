// Vorl::String: formatting, colour tags, hexadecimal and currency text. See String.h.
#include "Vorl/String.h"

#include "Vorl/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Vorl {

// [SECTION] Text forms of format arguments
namespace detail {

namespace {
template <class N>
std::string NumberText(N value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
} // namespace

std::string TextOfInteger(long long value) { return NumberText(value); }
std::string TextOfUnsigned(unsigned long long value) { return NumberText(value); }
std::string TextOfFloat(float value) { return NumberText(value); }
std::string TextOfDouble(double value) { return NumberText(value); }

std::string TextOfVector(Engine::Vector2 value) {
    return "(" + TextOfFloat(value.x) + ", " + TextOfFloat(value.y) + ")";
}

std::string TextOfVector(Engine::Vector3 value) {
    return "(" + TextOfFloat(value.x) + ", " + TextOfFloat(value.y) + ", " + TextOfFloat(value.z) + ")";
}

std::string TextOfColor(Engine::Color value) {
    return "RGBA(" + TextOfFloat(value.r) + ", " + TextOfFloat(value.g) + ", " + TextOfFloat(value.b) + ", " +
           TextOfFloat(value.a) + ")";
}

std::string TextOfColor(Engine::Color32 value) {
    return "RGBA(" + TextOfUnsigned(value.r) + ", " + TextOfUnsigned(value.g) + ", " + TextOfUnsigned(value.b) + ", " +
           TextOfUnsigned(value.a) + ")";
}

} // namespace detail

// [SECTION] Composite formatting
std::string String::format(std::string_view input, std::span<const std::string> results) {
    std::string out;
    out.reserve(input.size());
    std::size_t i = 0;
    while (i < input.size()) {
        const char c = input[i];
        if ((c == '{' || c == '}') && i + 1 < input.size() && input[i + 1] == c) {
            out += c; // "{{" or "}}"
            i += 2;
            continue;
        }
        if (c == '{') {
            // "{digits}" with an index that has an argument; anything else is copied as written.
            std::size_t j = i + 1;
            std::size_t index = 0;
            while (j < input.size() && input[j] >= '0' && input[j] <= '9' && j - i <= 9) {
                index = index * 10 + static_cast<std::size_t>(input[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < input.size() && input[j] == '}' && index < results.size()) {
                out += results[index];
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// [SECTION] Colour tags
std::string String::color(std::string_view value, std::string_view colour) {
    std::string out;
    out.reserve(value.size() + colour.size() + 17);
    out += "<color=#";
    out += colour;
    out += '>';
    out += value;
    out += "</color>";
    return out;
}

std::string String::color(std::string_view value, Engine::Color colour) {
    const auto channel = [](float c) {
        return detail::SaturateToInt(detail::RoundHalfEven(static_cast<double>(c * 255.0f)));
    };
    std::string hex = toHex(channel(colour.r));
    hex += toHex(channel(colour.g));
    hex += toHex(channel(colour.b));
    hex += toHex(channel(colour.a));
    return color(value, std::string_view(hex));
}

std::string String::color(std::string_view value, Engine::Color32 colour) {
    std::string hex = toHex(colour.r);
    hex += toHex(colour.g);
    hex += toHex(colour.b);
    hex += toHex(colour.a);
    return color(value, std::string_view(hex));
}

std::string String::blue(std::string_view value) { return color(value, Engine::Color::Blue()); }

std::string String::red(std::string_view value) { return color(value, Engine::Color::Red()); }

// [SECTION] Hexadecimal
namespace {
std::string HexDigits(int value) {
    char text[8];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<std::uint32_t>(value), 16);
    return std::string(text, result.ptr);
}
} // namespace

std::string String::toHex(int value, std::string_view result) {
    std::string out = HexDigits(value);
    if (out.size() % 2 != 0) out.insert(out.begin(), '0');
    out += result;
    return out;
}

std::string String::getHexString(int value, bool doubleZero) {
    std::string out = HexDigits(value);
    if (doubleZero && out.size() < 2) out.insert(out.begin(), '0');
    return out;
}

// [SECTION] Joining
std::string String::endline(std::string_view value) { return insertAfter(value, "\n"); }

std::string String::insertBefore(std::string_view value, std::string_view insertor) {
    return insert(value, insertor, {});
}

std::string String::insertAfter(std::string_view value, std::string_view insertor) {
    return insert(value, {}, insertor);
}

std::string String::insert(std::string_view value, std::string_view before, std::string_view after) {
    std::string out;
    out.reserve(before.size() + value.size() + after.size());
    out += before;
    out += value;
    out += after;
    return out;
}

// [SECTION] Currency
namespace {
// A whole, finite double in plain decimal (to_chars' fixed form has no exponent).
std::string WholeText(double whole) {
    char text[320];
    const auto result = std::to_chars(text, text + sizeof text, whole, std::chars_format::fixed, 0);
    return std::string(text, result.ptr);
}
} // namespace

std::string String::toCurrency(double value, std::span<const CurrencyFormatter> formats) {
    if (!std::isfinite(value)) return detail::TextOfDouble(value);
    double whole = std::round(value); // halves away from zero
    if (whole == 0.0) whole = 0.0;    // -0.4 rounds to -0, which would be written "-0"
    if (whole < 1000.0) return WholeText(whole);

    // The row with the smallest maxValue above the value, else the largest row.
    const CurrencyFormatter* chosen = nullptr;
    const CurrencyFormatter* largest = nullptr;
    for (const CurrencyFormatter& row : formats) {
        if (row.maxValue > whole && (!chosen || row.maxValue < chosen->maxValue)) chosen = &row;
        if (!largest || row.maxValue > largest->maxValue) largest = &row;
    }
    if (!chosen) chosen = largest;
    // A row of 1000 or less would divide by a unit of 1 or less: no abbreviation then.
    if (!chosen || !(chosen->maxValue > 1000.0)) return WholeText(whole);

    const double unit = chosen->maxValue / 1000.0;
    const double units = std::floor(whole / unit);
    // The remainder times 100 before dividing keeps whole-number units exact (1290 -> 29, not 28).
    const double below = whole - units * unit;
    int hundredths = static_cast<int>(std::floor(below * 100.0 / unit));
    hundredths = hundredths < 0 ? 0 : (hundredths > 99 ? 99 : hundredths);

    std::string out = WholeText(units);
    out += '.';
    out += static_cast<char>('0' + hundredths / 10);
    out += static_cast<char>('0' + hundredths % 10);
    out += chosen->output;
    return out;
}

std::string String::toCurrency(int value, std::span<const CurrencyFormatter> formats) {
    // Every int is exact as a double, so the integer form shares the rule above unchanged.
    return toCurrency(static_cast<double>(value), formats);
}

} // namespace Vorl
