// The typed preference store: reads that store their default, keys across sections, the
// section operations with a key stored twice, and the record's file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Application.h"
#include "Vorl/Prefs.h"
#include "Vorl/RecordFixture.h"

using Vorl::LogType;
using Vorl::Prefs;

namespace {
// Adds nothing to RecordTest; it gives these tests their own suite name along with the empty data
// folder and unloaded records.
class PrefsTest : public RecordTest {};
} // namespace

TEST_F(PrefsTest, AFirstReadStoresTheReadersDefaultAndLogsOnlyWithInfo) {
    for (const bool info : {false, true}) {
        // Both the store in memory and its folder must go before the second pass. Otherwise the
        // keys of the first pass would still be there, no key would be created and the log count
        // for Info would be 0.
        Prefs::Unload();
        std::filesystem::remove_all(dataFolder);
        UseDevice(info ? LogType::Info : LogType::Error);
        logLines.clear();
        EXPECT_EQ(Prefs::GetInt("a", 5), 5);
        // The first read stored 5, so the 9 offered here is ignored. A default counts only while
        // the key is absent.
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
        // The log was cleared at the start of this pass, so 1 means that two reads of the key
        // created it once.
        EXPECT_EQ(CountLog("[Prefs]Created key [a]"), info ? 1 : 0);
        EXPECT_EQ(CountLog("[Prefs]Created key [b]"), info ? 1 : 0);
    }
}

TEST_F(PrefsTest, AKeyMayLiveInSeveralSectionsAndDeleteKeyRemovesItFromAll) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "one");
    // Sections without a static setter used here are filled through the instance. The key now
    // stands in Int, String and Color, and one DeleteKey call has to clear all three.
    Prefs::instance()->Color.InitKey("k", Engine::Color::Red());
    Prefs::instance()->Float3.InitKey("other", Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(Prefs::HasKey("k"));
    EXPECT_FALSE(Prefs::HasKey("K")) << "keys compare exactly";
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(Prefs::HasKey("other"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("other"));
    // Clearing the store leaves its ten sections in place. The text compared is exact, so it also
    // pins the order of the sections and the Keys and Values pair inside each one.
    EXPECT_EQ(Engine::Json::Write(*Prefs::instance()),
              R"({"Int":{"Keys":[],"Values":[]},"String":{"Keys":[],"Values":[]},"Float":{"Keys":[],"Values":[]},)"
              R"("Bool":{"Keys":[],"Values":[]},"Rotation":{"Keys":[],"Values":[]},"Float2":{"Keys":[],"Values":[]},)"
              R"("Float3":{"Keys":[],"Values":[]},"Sprite":{"Keys":[],"Values":[]},"Color":{"Keys":[],"Values":[]},)"
              R"("ByteColor":{"Keys":[],"Values":[]}})");
}

TEST(PrefsSection, AKeyStoredTwiceIsReadFromTheFirstDeletedFromTheLastAndWrittenInAll) {
    // A bare section needs no store or data folder, hence TEST without the fixture. Keys and
    // Values are parallel lists: the value of a key sits at the same index, so here "k" has 1 at
    // index 0 and 3 at index 2.
    Vorl::PrefsType::IntPrefs section;
    section.Keys = {"k", "x", "k"};
    section.Values = {1, 2, 3};
    EXPECT_EQ(section["k"], 1);
    section.Set("k", 9);
    EXPECT_EQ(section.Values, (std::vector<int32_t>{9, 2, 9}));
    section.Set("absent", 4);
    EXPECT_FALSE(section.HasKey("absent")) << "a write does not add";
    // The last match, index 2, goes from both lists together, which keeps them parallel. The first
    // "k" with its 9 remains, so one Delete does not make a doubled key disappear.
    section.Delete("k");
    EXPECT_EQ(section.Keys, (std::vector<std::string>{"k", "x"}));
    EXPECT_EQ(section.Values, (std::vector<int32_t>{9, 2}));
    section.Delete("absent");
    EXPECT_EQ(section.Keys.size(), 2u);
    // Deleting or setting an absent key does nothing, but indexing with one throws, so a caller
    // that is not sure must ask HasKey first.
    EXPECT_THROW(section["absent"], std::out_of_range);
}

TEST_F(PrefsTest, TheStoreIsASavedRecordWrittenAtQuitAndReadNextRun) {
    Prefs::SetInt("coins", 40);
    Prefs& prefs = *Prefs::instance();
    // The constructor takes w first: (1, 0, 0, 0) is the identity rotation, and the file lists it
    // as x 0, y 0, z 0, w 1.
    prefs.Rotation.InitKey("turn", Engine::Quaternion(1, 0, 0, 0));
    prefs.Float2.InitKey("at", Engine::Vector2(0.5f, -2));
    prefs.Sprite.InitKey("badge", "Sprites/star");
    prefs.ByteColor.InitKey("tint", Engine::Color32{255, 128, 0, 255});
    // The Device keeps its constructed defaults here, and with them quitting writes the record as
    // plain JSON text, which the searches below depend on.
    Engine::Application::Quit();
    const std::string file = ReadData("(Vorl.Prefs).ea");
    EXPECT_NE(file.find(R"("Rotation":{"Keys":["turn"],"Values":[{"x":0,"y":0,"z":0,"w":1}]})"), std::string::npos)
        << file;
    EXPECT_NE(file.find(R"("ByteColor":{"Keys":["tint"],"Values":[{"r":255,"g":128,"b":0,"a":255}]})"),
              std::string::npos)
        << file;

    Engine::Application::ResetForTests();
    // Without unloading, the reads below would be answered from memory and prove nothing about the
    // file. The folder stays, unlike in the first test.
    Prefs::Unload();
    // The default differs from the stored 40, so a value lost on the way would show up as 0.
    EXPECT_EQ(Prefs::GetInt("coins", 0), 40);
    EXPECT_EQ(Prefs::instance()->Float2["at"], Engine::Vector2(0.5f, -2));
    EXPECT_EQ(Prefs::instance()->Sprite["badge"], "Sprites/star");
    EXPECT_EQ(Prefs::instance()->ByteColor["tint"], (Engine::Color32{255, 128, 0, 255}));
}

// What the store accepts comes back after a save exactly as it was set; what the file cannot
// hold (NaN, infinity, text that is not UTF-8) is refused when it is set, and nothing changes.
TEST_F(PrefsTest, EveryValueSetComesBackAfterASaveOrIsRefusedWhenSet) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The smallest positive float is a denormal. It comes back as zero if the text holds too few
    // digits or the reader flushes it.
    Prefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    Prefs::SetFloat("big", std::numeric_limits<float>::max());
    Prefs::SetFloat("minus zero", -0.0f);
    Prefs::SetString("text", "caf\xc3\xa9 \xf0\x9f\x8e\xa8");
    Prefs::SetFloat("nan", nan);
    Prefs::SetFloat("inf", inf);
    Prefs::SetFloat("big", -inf); // a refused value leaves the stored one
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, the b would become part of the escape.
    Prefs::SetString("broken", "a\xff" "b");
    Prefs::SetInt("key \xc3", 1);
    // A read of an absent key stores its default, and this default is NaN, so the read itself
    // causes one more refusal.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", nan))) << "the reader still gets its default";
    Prefs& prefs = *Prefs::instance();
    prefs.Float3.InitKey("at", Engine::Vector3(1, nan, 0));
    prefs.Color.InitKey("tint", Engine::Color{0.5f, 0.5f, 0.5f, 1});
    prefs.Color.Set("tint", Engine::Color{inf, 0, 0, 1});
    // The eight refusals are "nan", "inf", the second "big", "broken", the malformed key, the read
    // with a NaN default, the Float3 with one NaN component, and the Color with an infinite red.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) { return line.starts_with("[Prefs]Refused"); }),
              8);
    Engine::Application::Quit();

    Engine::Application::ResetForTests();
    Prefs::Unload();
    EXPECT_EQ(Prefs::GetFloat("tiny", 1), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Prefs::GetFloat("big", 1), std::numeric_limits<float>::max());
    // -0.0f compares equal to 0.0f, so an equality check would pass with the sign lost; signbit
    // tells them apart.
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("minus zero", 1)));
    EXPECT_EQ(Prefs::GetString("text"), "caf\xc3\xa9 \xf0\x9f\x8e\xa8");
    for (const char* refused : {"nan", "inf", "broken", "at"}) EXPECT_FALSE(Prefs::HasKey(refused)) << refused;
    EXPECT_EQ(Prefs::instance()->Int.Keys.size(), 0u) << "the key that is not UTF-8";
    EXPECT_EQ(Prefs::instance()->Color["tint"].r, 0.5f);
}
