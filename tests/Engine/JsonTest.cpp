// JSON records: exact compact output in declaration order, floats as their shortest text that
// reads back bit for bit, lenient reads (missing members keep values, unknown ones are ignored)
// and errors that name what was wrong without throwing or touching the record.
#include "Engine/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Engine/JsonInstances.h"

namespace {

using namespace Engine;

enum class Shape : std::uint8_t { Square = 0, Round = 3 };

struct Wall {
    Vector3 Position{1, 2, 3};
    float Angle = 15;
    std::vector<int> Ids{7};

    template <class V>
    void Fields(V& v) {
        v("Position", Position);
        v("Angle", Angle);
        v("Ids", Ids);
    }
};

// Members are deliberately out of alphabetical order, and cover every supported kind of field.
struct Level {
    std::string Title = "untitled";
    int Width = 7;
    std::uint32_t Seed = 0;
    std::int64_t Best = -1;
    bool Locked = true;
    Shape Kind = Shape::Square;
    double Scale = 1.0;
    Color Tint = Color::White();
    Color32 Mark;
    Vector2 Offset{0, 0};
    Quaternion Rotation = Math::Identity();
    int Corners[3] = {1, 2, 3};
    std::array<float, 2> Range{0.5f, 2.0f};
    std::vector<Wall> Walls;
    std::vector<std::vector<bool>> Masks;

    template <class V>
    void Fields(V& v) {
        v("Title", Title);
        v("Width", Width);
        v("Seed", Seed);
        v("Best", Best);
        v("Locked", Locked);
        v("Kind", Kind);
        v("Scale", Scale);
        v("Tint", Tint);
        v("Mark", Mark);
        v("Offset", Offset);
        v("Rotation", Rotation);
        v("Corners", Corners);
        v("Range", Range);
        v("Walls", Walls);
        v("Masks", Masks);
    }
};

struct Numbers {
    float F = 0;
    double D = 0;

    template <class V>
    void Fields(V& v) {
        v("F", F);
        v("D", D);
    }
};

struct Text {
    std::string Value;

    template <class V>
    void Fields(V& v) {
        v("Value", Value);
    }
};

struct Empty {
    template <class V>
    void Fields(V&) {}
};

std::string DefaultWall() { return Json::Write(Wall{}); }

// ------------------------------------------------------------------------------------------------
// Writing
// ------------------------------------------------------------------------------------------------

TEST(JsonWrite, CompactMembersInDeclarationOrderForEveryFieldKind) {
    Level level;
    level.Title = "Ring \"7\"";
    level.Width = 12;
    level.Seed = 4000000000u;
    level.Best = -9000000000;
    level.Locked = false;
    level.Kind = Shape::Round;
    level.Scale = 0.25;
    level.Tint = {1, 0.5f, 0, 1};
    level.Mark = {255, 0, 10, 128};
    level.Offset = {-1.5f, 2};
    level.Rotation = Quaternion(0.5f, -0.5f, 0.5f, -0.5f); // glm takes w first
    level.Range = {0.1f, 3};
    level.Walls = {Wall{{1, 2, 0.1f}, 90, {4, 5}}, Wall{{0, 0, 0}, 0, {}}};
    level.Masks = {{true, false}, {}};

    const std::string expected =
        R"({"Title":"Ring \"7\"","Width":12,"Seed":4000000000,"Best":-9000000000,"Locked":false,)"
        R"("Kind":3,"Scale":0.25,"Tint":{"r":1,"g":0.5,"b":0,"a":1},"Mark":{"r":255,"g":0,"b":10,"a":128},)"
        R"("Offset":{"x":-1.5,"y":2},"Rotation":{"x":-0.5,"y":0.5,"z":-0.5,"w":0.5},"Corners":[1,2,3],)"
        R"("Range":[0.1,3],"Walls":[{"Position":{"x":1,"y":2,"z":0.1},"Angle":90,"Ids":[4,5]},)"
        R"({"Position":{"x":0,"y":0,"z":0},"Angle":0,"Ids":[]}],"Masks":[[true,false],[]]})";
    EXPECT_EQ(Json::Write(level), expected);
    EXPECT_EQ(Json::Write(Empty{}), "{}");

    // Reading the text into a default level restores every kind of field.
    Level copy;
    ASSERT_TRUE(Json::Read(expected, copy));
    EXPECT_EQ(Json::Write(copy), expected);
}

TEST(JsonWrite, FloatsAndDoublesUseTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case floats[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {1e20f, "1e+20"},
        {1e-7f, "1e-07"},
        {123456792.0f, "123456792"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"}, // smallest subnormal
        {-0.0f, "-0.0"},   // "-0" would read back as the integer 0
        // The one value whose shortest text (7.038531e-26) reads back as its neighbour when the
        // reader rounds through a double; it takes nine digits instead.
        {7.038531e-26f, "7.03853069e-26"},
    };
    for (const Case& c : floats) {
        Numbers numbers;
        numbers.F = c.value;
        EXPECT_EQ(Json::Write(numbers), std::string(R"({"F":)") + c.text + R"(,"D":0})") << c.text;
    }

    struct DoubleCase {
        double value;
        const char* text;
    };
    const DoubleCase doubles[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {2.0, "2"},
        {-0.0, "-0.0"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
    };
    for (const DoubleCase& c : doubles) {
        Numbers numbers;
        numbers.D = c.value;
        EXPECT_EQ(Json::Write(numbers), std::string(R"({"F":0,"D":)") + c.text + "}") << c.text;
    }
}

TEST(JsonWrite, FloatsReadBackBitIdentical) {
    const auto readBack = [](float value) {
        Numbers numbers;
        numbers.F = value;
        Numbers copy;
        copy.F = 42;
        const Json::Result result = Json::Read(Json::Write(numbers), copy);
        EXPECT_TRUE(result) << result.Error();
        return copy.F;
    };
    constexpr float max = std::numeric_limits<float>::max();
    const float table[] = {
        0.1f,
        0.2f,
        1.0f / 3.0f,
        Math::Pi,
        0.0f,
        -0.0f,
        1e-45f,
        -1e-45f,
        std::numeric_limits<float>::min(),
        max,
        -max,
        std::nextafter(1.0f, 2.0f),
        std::nextafter(1.0f, 0.0f),
        16777217.0f,
        123456792.0f,
        1e10f,
        8.589973e9f,
        7.038531e-26f,
        -7.038531e-26f,
    };
    for (const float value : table) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(readBack(value)), std::bit_cast<std::uint32_t>(value))
            << "value " << value;
    }

    // A spread of bit patterns across every exponent and sign.
    int mismatches = 0;
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 262147) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        if (std::bit_cast<std::uint32_t>(readBack(value)) != bits) {
            ADD_FAILURE() << "bits 0x" << std::hex << bits;
            if (++mismatches > 10) break;
        }
    }
}

TEST(JsonWrite, DoublesReadBackBitIdentical) {
    const double table[] = {0.1,
                            0.1 + 0.2,
                            1.0 / 3.0,
                            -0.0,
                            5e-324,
                            2.2250738585072014e-308,
                            1.7976931348623157e308,
                            123456789012345683968.0,
                            9007199254740993.0};
    for (const double value : table) {
        Numbers numbers;
        numbers.D = value;
        Numbers copy;
        ASSERT_TRUE(Json::Read(Json::Write(numbers), copy));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(copy.D), std::bit_cast<std::uint64_t>(value)) << value;
    }
}

TEST(JsonWrite, NonFiniteNumbersBecomeNullAndReadAsMissing) {
    const float floats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float value : floats) {
        Numbers numbers;
        numbers.F = value;
        numbers.D = static_cast<double>(value);
        const std::string text = Json::Write(numbers);
        EXPECT_EQ(text, R"({"F":null,"D":null})");
        Numbers copy{5, 6};
        ASSERT_TRUE(Json::Read(text, copy));
        EXPECT_EQ(copy.F, 5);
        EXPECT_EQ(copy.D, 6);
    }
}

TEST(JsonWrite, StringsAreEscapedAndReadBackUnchanged) {
    const std::string table[] = {
        "",         "quote\" and back\\slash",  "line\nbreak\ttab", std::string("nul\0inside", 10),
        "\x01\x1f", "caf\xc3\xa9 \xe2\x9c\x93",
    };
    for (const std::string& value : table) {
        const std::string text = Json::Write(Text{value});
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        Text copy{"previous"};
        ASSERT_TRUE(Json::Read(text, copy)) << text;
        EXPECT_EQ(copy.Value, value) << text;
    }
    EXPECT_EQ(Json::Write(Text{"a\tb\"c"}), R"({"Value":"a\tb\"c"})");

    // Broken UTF-8 must not make a file we cannot read again: the bad byte becomes U+FFFD.
    const std::string text = Json::Write(Text{"a\xff"
                                              "b"});
    Text copy;
    ASSERT_TRUE(Json::Read(text, copy)) << text;
    EXPECT_EQ(copy.Value, "a\xef\xbf\xbd"
                          "b");
}

// ------------------------------------------------------------------------------------------------
// Reading
// ------------------------------------------------------------------------------------------------

// Each input is read into a default Wall ({1,2,3}, 15, [7]); the result is shown as written.
TEST(JsonRead, MissingMembersKeepValuesAndUnknownOnesAreIgnored) {
    struct Case {
        const char* input;
        const char* written;
    };
    const Case table[] = {
        {"{}", R"({"Position":{"x":1,"y":2,"z":3},"Angle":15,"Ids":[7]})"},
        {R"({"Angle":-2})", R"({"Position":{"x":1,"y":2,"z":3},"Angle":-2,"Ids":[7]})"},
        {R"({"Position":{"y":9}})", R"({"Position":{"x":1,"y":9,"z":3},"Angle":15,"Ids":[7]})"},
        {R"({"Angle":null,"Ids":null,"Position":null})", R"({"Position":{"x":1,"y":2,"z":3},"Angle":15,"Ids":[7]})"},
        // A list is replaced as a whole; a null item is a default item.
        {R"({"Ids":[]})", R"({"Position":{"x":1,"y":2,"z":3},"Angle":15,"Ids":[]})"},
        {R"({"Ids":[4,null,6]})", R"({"Position":{"x":1,"y":2,"z":3},"Angle":15,"Ids":[4,0,6]})"},
        // Unknown members, at any depth and of any type, and names differing only in case.
        {R"({"Ghost":{"deep":[1,{"x":"?"}]},"Position":{"w":4,"x":0},"angle":99,"Angle":2})",
         R"({"Position":{"x":0,"y":2,"z":3},"Angle":2,"Ids":[7]})"},
        // Order and whitespace of the input do not matter.
        {" {\n \"Ids\" : [ 1 ] ,\n\t\"Angle\" : 3 } ", R"({"Position":{"x":1,"y":2,"z":3},"Angle":3,"Ids":[1]})"},
        // Number forms: an integer for a float, whole numbers with a fraction or exponent for ints.
        {R"({"Angle":2,"Ids":[3.0,1e2,-0,-4.0e0]})",
         R"({"Position":{"x":1,"y":2,"z":3},"Angle":2,"Ids":[3,100,0,-4]})"},
        // Just below halfway from the largest float to 2^128: still rounds to the largest float.
        {R"({"Angle":3.40282356e38})", R"({"Position":{"x":1,"y":2,"z":3},"Angle":3.4028235e+38,"Ids":[7]})"},
    };
    ASSERT_EQ(DefaultWall(), table[0].written);
    for (const Case& c : table) {
        Wall wall;
        const Json::Result result = Json::Read(c.input, wall);
        ASSERT_TRUE(result) << c.input << ": " << result.Error();
        EXPECT_EQ(Json::Write(wall), c.written) << c.input;
    }
}

TEST(JsonRead, NestedRecordsAndListsOfRecords) {
    Level level;
    level.Walls.assign(3, Wall{{9, 9, 9}, 50, {1, 2}});
    level.Tint = Color::Red();
    const char* text = R"({
        "Walls": [ {"Ids": [8]}, {"Position": {"z": -1}, "Angle": 0.1}, {} ],
        "Tint": {"g": 0.25},
        "Corners": [9],
        "Range": [4],
        "Masks": [[false, true], [true]]
    })";
    const Json::Result result = Json::Read(text, level);
    ASSERT_TRUE(result) << result.Error();

    // Items of a list start from their own constructed values, not from the items they replace.
    ASSERT_EQ(level.Walls.size(), 3u);
    EXPECT_EQ(Json::Write(level.Walls[0]), R"({"Position":{"x":1,"y":2,"z":3},"Angle":15,"Ids":[8]})");
    EXPECT_EQ(Json::Write(level.Walls[1]), R"({"Position":{"x":1,"y":2,"z":-1},"Angle":0.1,"Ids":[7]})");
    EXPECT_EQ(Json::Write(level.Walls[2]), DefaultWall());
    // A nested value keeps the members the text leaves out.
    EXPECT_EQ(level.Tint, Color(1, 0.25f, 0, 1));
    // Fixed-size lists replace their first items only.
    EXPECT_EQ(level.Corners[0], 9);
    EXPECT_EQ(level.Corners[1], 2);
    EXPECT_EQ(level.Corners[2], 3);
    EXPECT_EQ(level.Range[0], 4.0f);
    EXPECT_EQ(level.Range[1], 2.0f);
    EXPECT_EQ(level.Masks, (std::vector<std::vector<bool>>{{false, true}, {true}}));
    EXPECT_EQ(level.Title, "untitled");
}

// Each bad input is read into a level that already holds values: the read fails with a message
// containing the fragment, throws nothing, and leaves the level exactly as it was, even when
// members before the bad one were fine.
TEST(JsonRead, BadTextOrBadMembersFailWithoutTouchingTheRecord) {
    struct Case {
        std::string input;
        std::string fragment;
    };
    const std::string deep(100000, '[');
    const Case table[] = {
        {"", "parse error at line 1, column 1"},
        {R"({"Width":9)", "parse error at line 1, column 11"},
        {"Width: 9", "parse error"},
        {R"({"Width":9}})", "expected end of input"},
        {"{\"Title\":\"\xff\"}", "ill-formed UTF-8"},
        {deep, "deeper than 512 levels"},
        {deep + std::string(deep.size(), ']'), "deeper than 512 levels"},
        {"{\"Ghost\":" + std::string(512, '[') + std::string(512, ']') + "}", "deeper than 512 levels"},
        {"[1,2]", "expected an object, found array"},
        {"null", "expected an object, found null"},
        {R"({"Title":"read first","Width":"9"})", "Width: expected a number, found string"},
        {R"({"Title":5})", "Title: expected a string, found number"},
        {R"({"Locked":1})", "Locked: expected a boolean, found number"},
        {R"({"Width":2.5})", "Width: expected a whole number, found number"},
        {R"({"Width":3000000000})", "Width: 3000000000 is out of range (-2147483648..2147483647)"},
        {R"({"Best":-1e19})", "Best: -1e+19 is out of range"},
        {R"({"Seed":-1})", "Seed: -1 is out of range (0..4294967295)"},
        {R"({"Kind":256})", "Kind: 256 is out of range (0..255)"},
        {R"({"Scale":1e400})", "number overflow"},
        {R"({"Tint":{"r":1e39}})", "Tint.r: 1e+39 is out of range (a 32-bit float)"},
        {R"({"Tint":{"g":-3.4028235677973366e38}})", "Tint.g: -3.4028235677973366e+38 is out of range"},
        {R"({"Walls":[{"Angle":1},{"Position":{"x":true}}]})", "Walls[1].Position.x: expected a number, found boolean"},
        {R"({"Walls":{}})", "Walls: expected an array, found object"},
        {R"({"Walls":[[]]})", "Walls[0]: expected an object, found array"},
        {R"({"Masks":[[true],[0]]})", "Masks[1][0]: expected a boolean, found number"},
        {R"({"Corners":[1,2,3,4]})", "Corners: expected at most 3 items"},
    };
    Level level;
    level.Width = 5;
    level.Walls = {Wall{}};
    const std::string before = Json::Write(level);
    for (const Case& c : table) {
        const std::string label = c.input.substr(0, 40);
        Json::Result result;
        EXPECT_NO_THROW(result = Json::Read(c.input, level)) << label;
        EXPECT_FALSE(result) << label;
        EXPECT_NE(result.Error().find(c.fragment), std::string::npos) << label << " gave: " << result.Error();
        EXPECT_EQ(Json::Write(level), before) << label;
    }
}

// A lenient read keeps every member it can and names each one it had to leave.
TEST(JsonReadLenient, KeepsTheGoodMembersAndNamesTheBadOnes) {
    Level level;
    std::vector<std::string> problems;
    const std::string text = R"({"Title":5,"Width":9,"Walls":[{"Angle":"x","Ids":[4]},{"Angle":3}],)"
                             R"("Tint":{"r":"red","g":0.5},"Masks":[[true],[0,false]],"Kind":256,"Seed":12})";
    ASSERT_TRUE(Json::ReadLenient(text, level, problems));
    EXPECT_EQ(level.Title, "untitled");
    EXPECT_EQ(level.Width, 9);
    EXPECT_EQ(level.Seed, 12u);
    EXPECT_EQ(level.Kind, Shape::Square);
    ASSERT_EQ(level.Walls.size(), 2u);
    EXPECT_EQ(level.Walls[0].Angle, 15.0f) << "the bad member of an item keeps its value";
    EXPECT_EQ(level.Walls[0].Ids, std::vector<int>{4});
    EXPECT_EQ(level.Walls[1].Angle, 3.0f);
    EXPECT_EQ(level.Tint.r, 1.0f);
    EXPECT_EQ(level.Tint.g, 0.5f);
    EXPECT_EQ(level.Masks, (std::vector<std::vector<bool>>{{true}, {false}})) << "the item that does not fit goes";
    // In the order the fields are declared.
    const std::vector<std::string> named = {"Title: expected a string", "Kind: 256 is out of range",
                                            "Tint.r: expected a number", "Walls[0].Angle: expected a number",
                                            "Masks[1][0]: expected a boolean"};
    ASSERT_EQ(problems.size(), named.size());
    for (size_t i = 0; i < named.size(); ++i)
        EXPECT_TRUE(problems[i].starts_with(named[i])) << problems[i];

    for (const char* notAnObject : {"", "{\"Width\":", "[1]", "null"}) {
        Level untouched;
        untouched.Width = 3;
        problems.clear();
        EXPECT_FALSE(Json::ReadLenient(notAnObject, untouched, problems)) << notAnObject;
        EXPECT_EQ(untouched.Width, 3) << notAnObject;
        EXPECT_TRUE(problems.empty()) << notAnObject;
    }
}

// Nesting up to the limit is read; brackets inside strings do not count.
TEST(JsonRead, NestingUpToTheLimitIsRead) {
    Level level;
    const std::string inString = R"({"Title":")" + std::string(5000, '[') + R"("})";
    EXPECT_TRUE(Json::Read(inString, level));
    EXPECT_EQ(level.Title, std::string(5000, '['));
    const std::string deepest = R"({"Width":4,"Ghost":)" + std::string(511, '[') + std::string(511, ']') + "}";
    EXPECT_TRUE(Json::Read(deepest, level));
    EXPECT_EQ(level.Width, 4);
}

TEST(JsonParse, ChecksWellFormedTextOfAnyValue) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case table[] = {
        {"{}", true},        {"[1, 2.5, \"x\", null]", true},
        {"7", true},         {"  true ", true},
        {"", false},         {"{", false},
        {"{\"a\":}", false}, {"[1,]", false},
        {"'single'", false},
    };
    for (const Case& c : table) {
        const Json::Result result = Json::Parse(c.text);
        EXPECT_EQ(result.Ok(), c.ok) << c.text;
        EXPECT_EQ(result.Error().empty(), c.ok) << c.text;
    }
}

// A settings file may hold a record among other members: parse once, read the part that is a
// record, and build documents that dump the same text Write would.
TEST(JsonDocument, RecordsInsideALargerDocument) {
    Json::Document document;
    ASSERT_TRUE(Json::Parse(R"({"version":2,"wall":{"Angle":0.1,"Ids":[1,2]}})", document));

    Wall wall;
    const Json::Result read = Json::ReadValue(document["wall"], wall);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(wall.Angle, 0.1f);
    EXPECT_EQ(wall.Ids, (std::vector<int>{1, 2}));

    const Json::Result wrong = Json::ReadValue(document["version"], wall);
    EXPECT_FALSE(wrong);
    EXPECT_EQ(wrong.Error(), "expected an object, found number");

    Json::Document written = "to be replaced";
    Json::WriteValue(wall, written);
    EXPECT_EQ(written.dump(), Json::Write(wall)); // same order, and 0.1 rather than 0.10000000149011612
}

// The parser appends members instead of searching all before each one: objects of any size
// keep their order, and a repeated name keeps its first place and takes its last value, in
// small objects and in large ones alike.
TEST(JsonParse, MembersKeepTheirOrderAndARepeatedNameItsLastValue) {
    for (const int members : {3, 40}) {
        std::string text = "{";
        for (int i = members; i > 0; --i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        text += "\"m2\":\"again\",\"m" + std::to_string(members) + "\":[0]}";
        Json::Document document;
        ASSERT_TRUE(Json::Parse(text, document)) << members;
        ASSERT_EQ(document.size(), static_cast<size_t>(members)) << members;
        EXPECT_EQ(document.begin().key(), "m" + std::to_string(members)) << "first place kept";
        EXPECT_EQ(document["m" + std::to_string(members)], nlohmann::ordered_json::parse("[0]")) << members;
        EXPECT_EQ(document["m2"], "again") << members;
        EXPECT_EQ(document["m1"], 1) << members;
        EXPECT_EQ((std::prev(document.end())).key(), "m1") << members;
    }
    Json::Document nested;
    ASSERT_TRUE(Json::Parse(R"({"a":{"b":[{"c":1},{"c":2,"c":3}]},"d":[]})", nested));
    EXPECT_EQ(nested.dump(), R"({"a":{"b":[{"c":1},{"c":3}]},"d":[]})");
}

// Damage() says where and what kind of damage, never the text read; Error() keeps it all.
TEST(JsonRead, DamageNamesThePlaceAndTheKindButNotWhatWasRead) {
    struct Case {
        const char* text;
        const char* damage; // Damage() in full
        const char* secret; // in Error(), never in Damage()
    };
    const Case cases[] = {
        {R"({"Width":3000000000})", "Width: a number out of range (-2147483648..2147483647)", "3000000000"},
        {R"({"Tint":{"r":1e39}})", "Tint.r: a number out of range (a 32-bit float)", "1e+39"},
        {R"({"Title":"private words)",
         "parse error at line 1, column 24: syntax error while parsing value - invalid string: missing closing quote",
         "private words"},
        {R"({"Title":"private \u00zz"})",
         "parse error at line 1, column 23: syntax error while parsing value - invalid string: '\\u' must be followed "
         "by 4 hex digits",
         "private"},
        {R"({"Width":7,"Title"})",
         "parse error at line 1, column 19: syntax error while parsing object separator - unexpected '}'; expected ':'",
         nullptr},
        {R"({"Best":1e400})", "a number at byte 13 is beyond the range of a double", "1e400"},
        {R"({"Width":"seven"})", "Width: expected a number, found string", nullptr},
    };
    for (const Case& c : cases) {
        Level level;
        const Json::Result result = Json::Read(c.text, level);
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.Damage(), c.damage) << c.text;
        if (!c.secret) continue;
        EXPECT_NE(result.Error().find(c.secret), std::string::npos) << result.Error();
        EXPECT_EQ(result.Damage().find(c.secret), std::string::npos) << result.Damage();
    }
}

// A number beyond a double's range refuses the text, or, asked for, reads as the largest double.
TEST(JsonParse, HugeNumbersAreRefusedOrHeldAtTheRangesEnd) {
    const std::string text = R"({"a":1e400,"b":"1e400","c":[-2E+999,0.5],"d":1e-400})";
    Json::Document document;
    EXPECT_FALSE(Json::Parse(text, document));
    ASSERT_TRUE(Json::Parse(text, document, Json::HugeNumbers::HoldAtRangeEnd));
    EXPECT_EQ(document["a"].get<double>(), std::numeric_limits<double>::max());
    EXPECT_EQ(document["b"], "1e400") << "text is left as it is";
    EXPECT_EQ(document["c"][0].get<double>(), -std::numeric_limits<double>::max());
    EXPECT_EQ(document["c"][1].get<double>(), 0.5);
    EXPECT_EQ(document["d"].get<double>(), 0.0);
}

} // namespace
