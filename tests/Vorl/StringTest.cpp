// Text helpers: composite formatting used by log lines, colour tags, hexadecimal digits and
// abbreviated currency numbers.
#include "Vorl/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The expected text "cell 3,-1" further down is what this ToString() returns for {3, -1}, so the
// type stands for user types that bring their own text form.
struct Cell {
    int x, y;
    std::string ToString() const { return Vorl::String::format("{0},{1}", x, y); }
};

// The values are spelled out because the test expects an enum to print its number, not its name:
// Bottom gives "2".
enum class Kind { None = 0, Top = 1, Bottom = 2 };

// [SECTION] format

TEST(StringFormat, ReplacesIndexedPlaceholdersByTextForms) {
    using Vorl::String;
    EXPECT_EQ(String::format("{0} Initialized", "Audio"), "Audio Initialized");
    EXPECT_EQ(String::format("Unlocked level: {0}, Current level {1}", 7, 3), "Unlocked level: 7, Current level 3");
    // The index in the pattern picks the argument, so arguments may appear out of order and more
    // than once.
    EXPECT_EQ(String::format("{1}-{0}-{1}", std::string("a"), std::string_view("b")), "b-a-b");
    // A char argument must come out as the character itself, not as its code 47.
    EXPECT_EQ(String::format("Assets{0}Resources{0}Levels{0}{1}.txt", '/', 12), "Assets/Resources/Levels/12.txt");
    // Each number keeps its own precision: 0.1f widened to double before printing would read
    // 0.10000000149011612.
    EXPECT_EQ(String::format("{0} {1} {2}", 0.1f, 0.1, -2.5f), "0.1 0.1 -2.5");
    // 4000000000 is above INT_MAX, so passing it through an int would lose it. std::uint8_t is an
    // unsigned char, yet it must print as the number 200 and not as a character.
    EXPECT_EQ(String::format("{0}|{1}|{2}", -3LL, 4000000000u, std::uint8_t{200}), "-3|4000000000|200");
    EXPECT_EQ(String::format("{0}/{1}", true, false), "true/false");
    EXPECT_EQ(String::format("dir={0}", Kind::Bottom), "dir=2");
    EXPECT_EQ(String::format("at {0}", Engine::Vector3(1, 2.5f, -3)), "at (1, 2.5, -3)");
    EXPECT_EQ(String::format("at {0}", Engine::Vector2(0.5f, 0)), "at (0.5, 0)");
    EXPECT_EQ(String::format("{0}", Engine::Color(1, 0, 0.5f, 1)), "RGBA(1, 0, 0.5, 1)");
    EXPECT_EQ(String::format("cell {0}", Cell{3, -1}), "cell 3,-1");
    // A null C string counts as empty text; building a std::string from it would be undefined
    // behaviour.
    EXPECT_EQ(String::format("[{0}]", static_cast<const char*>(nullptr)), "[]");
    EXPECT_EQ(String::format("{0}{0}{0}", 1), "111");
}

TEST(StringFormat, WhatIsNotAPlaceholderWithAnArgumentStaysAsWritten) {
    using Vorl::String;
    struct Case {
        const char* input;
        const char* expected;
    };
    // With "x" as the one argument, index 0 alone can be replaced, so "{2}" stays. Doubled braces
    // collapse to one: "{{{0}}}" reads as an escaped brace, the placeholder and another escaped
    // brace, giving "{x}". The twenty nines do not fit even 64 bits, so the index parser has to
    // cope with overflow and leave the text alone.
    const Case cases[] = {
        {"{2} of {0}", "{2} of x"},
        {"{{0}} is {0}", "{0} is x"},
        {"}} {{", "} {"},
        {"{x} {0", "{x} {0"},
        {"{} {-1} { 0}", "{} {-1} { 0}"},
        {"{0:F2}", "{0:F2}"},
        {"{99999999999999999999}", "{99999999999999999999}"},
        {"trailing {", "trailing {"},
        {"lone } brace", "lone } brace"},
        {"{{{0}}}", "{x}"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(String::format(c.input, "x"), c.expected) << c.input;
    // With no arguments at all, index 0 is out of range too.
    EXPECT_EQ(String::format("{0}"), "{0}");
}

TEST(StringFormat, ListOfTextsBuiltAtRunTime) {
    const std::vector<std::string> texts{"share", "subject"};
    // The vector's elements act as the arguments, not the vector as one argument; with two
    // elements, index 2 has nothing to show and stays.
    EXPECT_EQ(Vorl::String::format("Text: {0}, Subject: {1}, {2}", texts), "Text: share, Subject: subject, {2}");
}

// [SECTION] Colour tags and hexadecimal

TEST(StringColor, TagsFromTextFloatAndByteColours) {
    using Vorl::String;
    // Text digits are passed through as given, upper case and without alpha; the Color form writes
    // eight lower-case digits with alpha last.
    EXPECT_EQ(String::color("hit", "FF0000"), "<color=#FF0000>hit</color>");
    EXPECT_EQ(String::color("hit", Engine::Color(1, 0, 0, 1)), "<color=#ff0000ff>hit</color>");
    EXPECT_EQ(String::blue("Audio Initialized"), "<color=#0000ffff>Audio Initialized</color>");
    EXPECT_EQ(String::red("Request"), "<color=#ff0000ff>Request</color>");
    // 0.5 * 255 = 127.5 and goes to the even 128 (0x80); 0.002 * 255 = 0.51 gives 1.
    EXPECT_EQ(String::color("", Engine::Color(0.5f, 0.002f, 0.0625f, 0)), "<color=#80011000></color>");
    // Byte channels need no scaling, but 5 must keep its leading zero as 05 or the digits after it
    // would shift.
    EXPECT_EQ(String::color("x", Engine::Color32{16, 5, 255, 0}), "<color=#1005ff00>x</color>");
}

TEST(StringHex, EvenDigitCountThenTheResult) {
    struct Case {
        int value;
        const char* expected;
    };
    // An odd digit count gets one leading zero: 256 is 100 in hexadecimal and becomes 0100.
    // Negative values show their 32-bit two's complement pattern, so -1 is eight f's.
    const Case cases[] = {{0, "00"},     {5, "05"},      {15, "0f"},          {16, "10"},      {255, "ff"},
                          {256, "0100"}, {4096, "1000"}, {0xabcde, "0abcde"}, {-1, "ffffffff"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Vorl::String::toHex(c.value), c.expected) << c.value;
        EXPECT_EQ(Vorl::String::toHex(c.value, ";"), std::string(c.expected) + ";") << c.value;
    }

    // Unlike toHex, getHexString pads to an even count just when its second argument is true.
    EXPECT_EQ(Vorl::String::getHexString(10), "a");
    EXPECT_EQ(Vorl::String::getHexString(10, true), "0a");
    EXPECT_EQ(Vorl::String::getHexString(0, true), "00");
    EXPECT_EQ(Vorl::String::getHexString(15, false), "f");
}

TEST(StringJoin, InsertFamily) {
    using Vorl::String;
    EXPECT_EQ(String::endline("a"), "a\n");
    EXPECT_EQ(String::insertBefore("value", "[x]"), "[x]value");
    EXPECT_EQ(String::insertAfter("value", "[x]"), "value[x]");
    EXPECT_EQ(String::insert("value", "(", ")"), "(value)");
}

// [SECTION] Currency

TEST(StringToCurrency, StandardTable) {
    struct Case {
        double value;
        const char* expected;
    };
    // Below 1000 the value is rounded to a whole number first, so 999.4 stays 999 while 999.5
    // becomes 1000 and moves up to 1.00K. From there on decimals are cut, not rounded: 1005 is
    // 1.005K and shows 1.00K, and 999999 shows 999.99K rather than 1000.00K. Negative amounts are
    // not abbreviated, and -0.4 loses its sign. B is the last unit, so larger values just grow in
    // front of it.
    const Case cases[] = {
        {0, "0"},           {999, "999"},           {999.4, "999"},      {-0.4, "0"},
        {-2500, "-2500"},   {999.5, "1.00K"},       {1000, "1.00K"},     {1500, "1.50K"},
        {1290, "1.29K"},    {1005, "1.00K"},        {999999, "999.99K"}, {1000000, "1.00M"},
        {2345678, "2.34M"}, {999999999, "999.99M"}, {1e9, "1.00B"},      {123456789012.0, "123.45B"},
        {1e12, "1000.00B"}, {5e15, "5000000.00B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vorl::String::toCurrency(c.value, Vorl::CurrencyFormatter::Standard()), c.expected)
            << "value " << c.value;
    // Without a table the results match the standard one.
    EXPECT_EQ(Vorl::String::toCurrency(1234), "1.23K");
    EXPECT_EQ(Vorl::String::toCurrency(999), "999");
}

TEST(StringToCurrency, CustomRowsInAnyOrder) {
    // The larger limit comes first on purpose: 5555 must still find the 1e4 row. The unit is a
    // thousandth of a row's limit, so 12345 falls under 1e6, is divided by 1000 and is cut from
    // 12.345 to 12.34.
    const std::vector<Vorl::CurrencyFormatter> rows{{1e6, " thousand"}, {1e4, "d"}};
    EXPECT_EQ(Vorl::String::toCurrency(5555, rows), "555.50d"); // unit 10
    EXPECT_EQ(Vorl::String::toCurrency(12345, rows), "12.34 thousand");
    // A value beyond the largest limit stays with that row instead of failing.
    EXPECT_EQ(Vorl::String::toCurrency(2e6, rows), "2000.00 thousand");
    // An empty table leaves no unit to choose, so the plain number is expected.
    EXPECT_EQ(Vorl::String::toCurrency(5555, std::vector<Vorl::CurrencyFormatter>{}), "5555");
}

} // namespace
