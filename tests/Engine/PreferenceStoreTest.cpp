// The engine's key-value store: typed reads, command-line overrides and its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>

#include "Engine/Paths.h"
#include "Engine/PreferenceStore.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {
class PreferenceStoreTest : public EngineTest {
protected:
    std::filesystem::path folder;
    void SetUp() override {
        EngineTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("slidepaint-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Paths::SetPersistentDataPath(folder);
        PreferenceStore::ClearOverrides();
        PreferenceStore::Load();
    }
    void TearDown() override {
        PreferenceStore::ClearOverrides();
        PreferenceStore::DeleteAll();
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
};
} // namespace

TEST_F(PreferenceStoreTest, OverridesParseByShapeAndLieOverStoredValuesWithoutBeingSaved) {
    PreferenceStore::SetInt("player_speed", 4);
    ASSERT_TRUE(PreferenceStore::SetOverride("player_speed=7"));
    ASSERT_TRUE(PreferenceStore::SetOverride("speed_outside_max_time=2.5"));
    ASSERT_TRUE(PreferenceStore::SetOverride("color_mode=dark=ish"));
    EXPECT_FALSE(PreferenceStore::SetOverride("=3"));
    EXPECT_FALSE(PreferenceStore::SetOverride("novalue"));

    EXPECT_EQ(PreferenceStore::GetInt("player_speed"), 7);
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("player_speed"), 7.0f) << "an int reads as a float";
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("speed_outside_max_time"), 2.5f);
    EXPECT_EQ(PreferenceStore::GetInt("speed_outside_max_time", -1), -1) << "a float is not an int";
    EXPECT_EQ(PreferenceStore::GetString("color_mode"), "dark=ish");

    PreferenceStore::Save();
    PreferenceStore::ClearOverrides();
    PreferenceStore::Load();
    EXPECT_EQ(PreferenceStore::GetInt("player_speed"), 4);
    EXPECT_FALSE(PreferenceStore::HasKey("color_mode"));
}

TEST_F(PreferenceStoreTest, UnreadableFileIsReportedAndGivesDefaults) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "prefs.json") << "{\"LevelProgress\": 3,";
    PreferenceStore::Load();
    EXPECT_EQ(PreferenceStore::GetInt("LevelProgress", 11), 11);
    EXPECT_TRUE(LogContains("prefs.json could not be read"));
}

// Numbers beyond what a preference holds are kept at the nearest end of the range, never
// wrapped around or turned into null; other kinds of value are left out. Each is named by its
// key and what is wrong, never by the value read; the other values are read.
TEST_F(PreferenceStoreTest, ValuesOutOfRangeAreHeldAtTheEndAndOtherKindsLeftOut) {
    struct Case {
        const char* json;     // the value of key "k"
        const char* expected; // the value in the file after a save; nullptr: left out
        const char* line;     // part of the logged line; nullptr: nothing logged
    };
    const Case cases[] = {
        {"99999999999", "2147483647", "\"k\" is beyond the range of a whole-number preference; using 2147483647."},
        {"-99999999999", "-2147483648", "\"k\" is beyond the range of a whole-number preference; using -2147483648."},
        {"18446744073709551615", "2147483647", "beyond the range of a whole-number preference"},
        {"1e39", "3.4028234663852886e+38", "\"k\" is beyond the range of a number preference"},
        {"-1e39", "-3.4028234663852886e+38", "beyond the range of a number preference"},
        {"1e400", "3.4028234663852886e+38", "\"k\" is beyond the range of a number preference"},
        {"-1e400", "-3.4028234663852886e+38", "beyond the range of a number preference"},
        {"1e-400", "0.0", nullptr},
        {"2147483647", "2147483647", nullptr},
        {"0.5", "0.5", nullptr},
        {"true", nullptr, "\"k\" holds boolean, which is not a number or a text"},
        {"[1]", nullptr, "\"k\" holds array"},
        {"null", nullptr, "\"k\" holds null"},
    };
    for (const Case& c : cases) {
        logLines.clear();
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "prefs.json") << "{\"k\":" << c.json << ",\"other\":\"kept\"}";
        PreferenceStore::Load();
        EXPECT_EQ(PreferenceStore::GetString("other"), "kept") << c.json;
        if (c.line) EXPECT_TRUE(LogContains(c.line)) << c.json << ": " << (logLines.empty() ? "" : logLines[0]);
        else
            EXPECT_TRUE(logLines.empty()) << c.json << ": " << logLines[0];
        // The digits read (after any sign) stay out of the log.
        const std::string digits = c.expected ? std::string(c.json).substr(1) : "\n";
        for (const std::string& line : logLines) EXPECT_EQ(line.find(digits), std::string::npos) << line;
        PreferenceStore::Save();
        std::ifstream saved(folder / "prefs.json");
        const std::string text((std::istreambuf_iterator<char>(saved)), {});
        if (c.expected) EXPECT_EQ(text, std::string("{\"k\":") + c.expected + ",\"other\":\"kept\"}") << c.json;
        else
            EXPECT_EQ(text, "{\"other\":\"kept\"}") << c.json;
    }
}

// The replacement file is flushed and renamed into place; none is left behind, and one left by
// a process that died mid-save is cleared at the next start.
TEST_F(PreferenceStoreTest, SavesLeaveNoTemporaryFileBehind) {
    auto others = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.path().filename() != "prefs.json";
        return count;
    };
    PreferenceStore::SetInt("LevelProgress", 4);
    PreferenceStore::Save();
    EXPECT_EQ(others(), 0);
    std::ofstream(folder / "prefs.json.tmp-AbC123") << "{\"LevelPro";
    PreferenceStore::Load();
    EXPECT_EQ(PreferenceStore::GetInt("LevelProgress"), 4);
    EXPECT_EQ(others(), 0);
    // A folder where the file should be: the save fails, says so, and leaves nothing behind.
    std::filesystem::remove(folder / "prefs.json");
    std::filesystem::create_directories(folder / "prefs.json" / "inside");
    logLines.clear();
    PreferenceStore::Save();
    EXPECT_TRUE(LogContains("Could not write the preference file"));
    EXPECT_EQ(others(), 0);
}

// A preference file that cannot be read may be whole: it is moved aside and the run's
// preferences are saved in its place.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsKeptAside) {
    std::filesystem::create_directories(folder / "prefs.json" / "inside");
    PreferenceStore::Load();
    EXPECT_TRUE(LogContains("prefs.json could not be read (a folder is in its place); kept it as"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "prefs.json.unreadable" / "inside"));
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::Save();
    PreferenceStore::Load();
    EXPECT_EQ(PreferenceStore::GetInt("a"), 1);
}

// What the store accepts comes back from its file as it was set; a NaN or infinite number, or a
// key or text that is not UTF-8, is refused when it is set (and would otherwise break the save).
TEST_F(PreferenceStoreTest, EveryValueSetComesBackAfterASaveOrIsRefusedWhenSet) {
    PreferenceStore::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    PreferenceStore::SetFloat("third", 1.0f / 3.0f);
    PreferenceStore::SetString("text", "caf\xc3\xa9");
    PreferenceStore::SetInt("low", INT_MIN);
    PreferenceStore::SetFloat("third", std::numeric_limits<float>::quiet_NaN());
    PreferenceStore::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PreferenceStore::SetString("broken", "\xc0\xaf");
    PreferenceStore::SetInt("\xed\xa0\x80", 1);
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) { return line.find("was not set") != std::string::npos; }),
              4);
    PreferenceStore::Save();
    PreferenceStore::Load();
    EXPECT_EQ(PreferenceStore::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PreferenceStore::GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(PreferenceStore::GetString("text"), "caf\xc3\xa9");
    EXPECT_EQ(PreferenceStore::GetInt("low"), INT_MIN);
    for (const char* refused : {"inf", "broken", "\xed\xa0\x80"}) EXPECT_FALSE(PreferenceStore::HasKey(refused));
}
