// The engine's key-value store: typed reads, command-line overrides and its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "Engine/Paths.h"
#include "Engine/PreferenceStore.h"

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
