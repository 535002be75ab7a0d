// The typed preference store: reads that store their default, keys across sections, the
// section operations with a key stored twice, and the record's file.
#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Vorl/Prefs.h"
#include "Vorl/RecordFixture.h"

using Vorl::LogType;
using Vorl::Prefs;

namespace {
class PrefsTest : public RecordTest {};
} // namespace

TEST_F(PrefsTest, AFirstReadStoresTheReadersDefaultAndLogsOnlyWithInfo) {
    for (const bool info : {false, true}) {
        Prefs::Unload();
        std::filesystem::remove_all(dataFolder);
        UseDevice(info ? LogType::Info : LogType::Error);
        logLines.clear();
        EXPECT_EQ(Prefs::GetInt("a", 5), 5);
        EXPECT_EQ(Prefs::GetInt("a", 9), 5);
        Prefs::SetBool("b", true);
        Prefs::SetString("s", "text");
        EXPECT_EQ(Prefs::GetFloat("f", 0.5f), 0.5f);
        EXPECT_EQ(Prefs::GetString("s", "other"), "text");
        const Prefs& prefs = *Prefs::instance();
        EXPECT_EQ(prefs.Int.Keys, std::vector<std::string>{"a"});
        EXPECT_EQ(prefs.Int.Values, std::vector<int32_t>{5});
        EXPECT_EQ(prefs.Bool.Keys, std::vector<std::string>{"b"});
        EXPECT_EQ(prefs.Bool.Values, std::vector<bool>{true});
        EXPECT_EQ(CountLog("[Prefs]Created key [a]"), info ? 1 : 0);
        EXPECT_EQ(CountLog("[Prefs]Created key [b]"), info ? 1 : 0);
    }
}

TEST_F(PrefsTest, AKeyMayLiveInSeveralSectionsAndDeleteKeyRemovesItFromAll) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "one");
    Prefs::instance()->Color.InitKey("k", Engine::Color::Red());
    Prefs::instance()->Float3.InitKey("other", Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(Prefs::HasKey("k"));
    EXPECT_FALSE(Prefs::HasKey("K")) << "keys compare exactly";
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(Prefs::HasKey("other"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("other"));
    EXPECT_EQ(Engine::Json::Write(*Prefs::instance()),
              R"({"Int":{"Keys":[],"Values":[]},"String":{"Keys":[],"Values":[]},"Float":{"Keys":[],"Values":[]},)"
              R"("Bool":{"Keys":[],"Values":[]},"Rotation":{"Keys":[],"Values":[]},"Float2":{"Keys":[],"Values":[]},)"
              R"("Float3":{"Keys":[],"Values":[]},"Sprite":{"Keys":[],"Values":[]},"Color":{"Keys":[],"Values":[]},)"
              R"("ByteColor":{"Keys":[],"Values":[]}})");
}

TEST(PrefsSection, AKeyStoredTwiceIsReadFromTheFirstDeletedFromTheLastAndWrittenInAll) {
    Vorl::PrefsType::IntPrefs section;
    section.Keys = {"k", "x", "k"};
    section.Values = {1, 2, 3};
    EXPECT_EQ(section["k"], 1);
    section.Set("k", 9);
    EXPECT_EQ(section.Values, (std::vector<int32_t>{9, 2, 9}));
    section.Set("absent", 4);
    EXPECT_FALSE(section.HasKey("absent")) << "a write does not add";
    section.Delete("k");
    EXPECT_EQ(section.Keys, (std::vector<std::string>{"k", "x"}));
    EXPECT_EQ(section.Values, (std::vector<int32_t>{9, 2}));
    section.Delete("absent");
    EXPECT_EQ(section.Keys.size(), 2u);
    EXPECT_THROW(section["absent"], std::out_of_range);
}

TEST_F(PrefsTest, TheStoreIsASavedRecordWrittenAtQuitAndReadNextRun) {
    Prefs::SetInt("coins", 40);
    Prefs& prefs = *Prefs::instance();
    prefs.Rotation.InitKey("turn", Engine::Quaternion(1, 0, 0, 0));
    prefs.Float2.InitKey("at", Engine::Vector2(0.5f, -2));
    prefs.Sprite.InitKey("badge", "Sprites/star");
    prefs.ByteColor.InitKey("tint", Engine::Color32{255, 128, 0, 255});
    Engine::Application::Quit();
    const std::string file = ReadData("(Vorl.Prefs).ea");
    EXPECT_NE(file.find(R"("Rotation":{"Keys":["turn"],"Values":[{"x":0,"y":0,"z":0,"w":1}]})"), std::string::npos)
        << file;
    EXPECT_NE(file.find(R"("ByteColor":{"Keys":["tint"],"Values":[{"r":255,"g":128,"b":0,"a":255}]})"),
              std::string::npos)
        << file;

    Engine::Application::ResetForTests();
    Prefs::Unload();
    EXPECT_EQ(Prefs::GetInt("coins", 0), 40);
    EXPECT_EQ(Prefs::instance()->Float2["at"], Engine::Vector2(0.5f, -2));
    EXPECT_EQ(Prefs::instance()->Sprite["badge"], "Sprites/star");
    EXPECT_EQ(Prefs::instance()->ByteColor["tint"], (Engine::Color32{255, 128, 0, 255}));
}
