// Vorl::String: text building for log lines and labels: composite formatting ("{0} Initialized"),
// colour tags ("<color=#0000ffff>...</color>", which terminals and the in-game console show as
// colours), hexadecimal digits and abbreviated currency numbers. Stateless; any thread.
//
// Text forms used by format: strings and chars as they are; integers in plain decimal (a byte,
// std::uint8_t, is a number); floats and doubles as the shortest text that reads back to the
// same value (0.1f gives "0.1"); bool as "true"/"false"; enums as their underlying number;
// Engine::Vector2/Vector3 as "(x, y)"/"(x, y, z)" and Engine::Color/Color32 as "RGBA(r, g, b, a)"
// with those number forms; nullptr as ""; any other type through its ToString() member or a
// ToString(value) function found next to the type. Other pointers are refused at compile time.
#pragma once

#include "Engine/Math.h"
#include "Vorl/CurrencyFormatter.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vorl {

namespace detail {

template <class T>
concept HasToStringMember = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasToStringFunction = requires(const T& value) {
    { ToString(value) } -> std::convertible_to<std::string>;
};

// What String::format accepts as an argument.
template <class T>
concept Textual = std::is_convertible_v<const T&, std::string_view> || std::is_same_v<T, std::nullptr_t> ||
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Engine::Vector2> ||
    std::is_same_v<T, Engine::Vector3> || std::is_same_v<T, Engine::Color> || std::is_same_v<T, Engine::Color32> ||
    HasToStringMember<T> || HasToStringFunction<T>;

std::string TextOfInteger(long long value);
std::string TextOfUnsigned(unsigned long long value);
std::string TextOfFloat(float value);
std::string TextOfDouble(double value);
std::string TextOfVector(Engine::Vector2 value);
std::string TextOfVector(Engine::Vector3 value);
std::string TextOfColor(Engine::Color value);
std::string TextOfColor(Engine::Color32 value);

template <Textual T>
std::string TextOf(const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) return {};
    else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
        const char* text = value;
        return text ? std::string(text) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_same_v<T, char>)
        return std::string(1, value);
    else if constexpr (std::is_enum_v<T>)
        return TextOf(static_cast<std::underlying_type_t<T>>(value));
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return TextOfInteger(value);
    else if constexpr (std::is_integral_v<T>)
        return TextOfUnsigned(value);
    else if constexpr (std::is_same_v<T, float>)
        return TextOfFloat(value);
    else if constexpr (std::is_floating_point_v<T>)
        return TextOfDouble(static_cast<double>(value));
    else if constexpr (std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3>)
        return TextOfVector(value);
    else if constexpr (std::is_same_v<T, Engine::Color> || std::is_same_v<T, Engine::Color32>)
        return TextOfColor(value);
    else if constexpr (HasToStringMember<T>)
        return std::string(value.ToString());
    else
        return std::string(ToString(value));
}

} // namespace detail

struct String {
    String() = delete;

    // Composite formatting: each "{N}" (N a decimal index) is replaced by the text form of the
    // N-th argument (see the list above); "{{" and "}}" write single braces. A placeholder
    // whose index has no argument, or that is not of the form {digits}, stays as written, so
    // a faulty log line still shows what it was meant to say.
    //   format("Unlocked level: {0}, Current level {1}", 7, 3) == "Unlocked level: 7, Current level 3"
    template <class... Args>
    requires(detail::Textual<Args>&&...) static std::string format(std::string_view input, const Args&... results) {
        const std::array<std::string, sizeof...(Args)> texts{detail::TextOf(results)...};
        return format(input, std::span<const std::string>(texts));
    }
    // The same with texts already made, for argument lists built at run time.
    static std::string format(std::string_view input, std::span<const std::string> results);

    // "<color=#" + colour + ">" + value + "</color>", the colour text written unchanged
    // (for example "FF0000").
    static std::string color(std::string_view value, std::string_view colour);
    // The same tag with r, g, b, a each multiplied by 255, rounded with halves to even and
    // written by toHex: red (1, 0, 0, 1) gives "ff0000ff". Channels are not limited to 0..1.
    static std::string color(std::string_view value, Engine::Color colour);
    // The same tag with the bytes r, g, b, a each written by toHex.
    static std::string color(std::string_view value, Engine::Color32 colour);
    // The two colours of the toolkit's own log lines: blue ("0000ffff") for initialisation
    // lines, red ("ff0000ff") for lines that must stand out.
    static std::string blue(std::string_view value);
    static std::string red(std::string_view value);

    // value in lower-case hexadecimal with a leading 0 when the digit count is odd, followed by
    // result: 0 -> "00", 5 -> "05", 16 -> "10", 255 -> "ff", 256 -> "0100". A negative value is
    // written as its 32-bit two's-complement pattern (-1 -> "ffffffff").
    static std::string toHex(int value, std::string_view result = {});
    // The lower-case hexadecimal digit of a value 0..15 ("a" for 10); with doubleZero padded to
    // two digits ("0a"). Larger values are written in full; negatives as in toHex.
    static std::string getHexString(int value, bool doubleZero = false);

    // value + "\n".
    static std::string endline(std::string_view value);
    // insertor + value.
    static std::string insertBefore(std::string_view value, std::string_view insertor);
    // value + insertor.
    static std::string insertAfter(std::string_view value, std::string_view insertor);
    // before + value + after.
    static std::string insert(std::string_view value, std::string_view before, std::string_view after);

    // A number in short form for counters and prices:
    // - the value is rounded to a whole number, halves away from zero (999.5 -> 1000);
    // - below 1000 (negative values included) it is written plainly: "999", "-2500";
    // - otherwise the row of `formats` with the smallest maxValue above the value is used;
    //   unit = maxValue / 1000, and the text is value / unit rounded down, ".", then two digits
    //   of the part below the unit (hundredths of a unit, rounded down, so the text never
    //   rounds up into the next unit), then the row's output: 1500 -> "1.50K",
    //   999999 -> "999.99K", 2345678 -> "2.34M";
    // - a value at or past the largest maxValue keeps the largest row and lets the whole part
    //   grow: 1e12 -> "1000.00B"; with no row above 1000 at all it is written plainly.
    // Infinite and NaN values are written as "inf", "-inf" and "nan".
    static std::string toCurrency(double value,
                                  std::span<const CurrencyFormatter> formats = CurrencyFormatter::Standard());
    static std::string toCurrency(int value,
                                  std::span<const CurrencyFormatter> formats = CurrencyFormatter::Standard());
};

} // namespace Vorl
