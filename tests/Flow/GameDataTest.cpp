// The saved progress record on disk: a fresh install, and progress carried to the next run.
#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Flow/GameData.h"
#include "Vorl/RecordFixture.h"

namespace {
class GameDataTest : public RecordTest {};
// The whole file as text, so the order of the keys is checked along with the values. isHaptic is
// the one setting that starts as true.
const std::string Defaults = R"({"currentLevel":0,"targetLevel":0,"levelCircle":0,"unlockedLevel":0,)"
                             R"("repeatAmount":0,"isRequestRated":false,"isHaptic":true})";
} // namespace

TEST_F(GameDataTest, AFreshInstallWritesTheDefaultsOnFirstUse) {
    UseDevice(Vorl::LogType::Info);
    // Nothing is written before the first call of instance(), which creates the file.
    EXPECT_FALSE(Exists("(GameData).ea"));
    const GameData& data = *GameData::instance();
    EXPECT_EQ(ReadData("(GameData).ea"), Defaults);
    EXPECT_TRUE(data.isHaptic);
    // The message spans two lines, the second being the path. It needs the Info level chosen
    // above, and one match shows the file was opened once.
    EXPECT_EQ(CountLog("File Openned.\n" + PathOf("(GameData).ea").string()), 1);
}

TEST_F(GameDataTest, ProgressIsWrittenAtQuitAndReadByTheNextRunInBothFormats) {
    for (const bool encrypt : {false, true}) {
        // Each format starts from an empty folder, otherwise the second pass could read the first
        // one's file.
        std::filesystem::remove_all(dataFolder);
        UseDevice(Vorl::LogType::Error, Vorl::SaveEvent::OnQuit, encrypt);
        GameData& data = *GameData::instance();
        data.currentLevel = 23;
        data.targetLevel = 4;
        data.unlockedLevel = 21;
        data.repeatAmount = 2;
        data.isHaptic = false;
        // With SaveEvent::OnQuit the changed values reach the disk here.
        Engine::Application::Quit();

        Engine::Application::ResetForTests();
        // Drops the record in memory, so the next instance() has to read the file. Without it the
        // test would only see its own values again.
        GameData::Unload();
        const GameData& next = *GameData::instance();
        EXPECT_EQ(next.currentLevel, 23) << encrypt;
        EXPECT_EQ(next.targetLevel, 4) << encrypt;
        EXPECT_EQ(next.unlockedLevel, 21) << encrypt;
        EXPECT_EQ(next.repeatAmount, 2) << encrypt;
        EXPECT_FALSE(next.isHaptic) << encrypt;
        EXPECT_FALSE(LogContains("Can't deserialize")) << encrypt;
        Engine::Application::ResetForTests();
        GameData::Unload();
    }
}

// A hand-edited or damaged record with counters below 0 is read field by field: each such
// counter as 0, everything else as saved.
TEST_F(GameDataTest, CountersBelowZeroAreReadAsZeroAndTheRestAsSaved) {
    UseDevice(Vorl::LogType::Error);
    // isHaptic is false here although its default is true, so reading it back as false shows that
    // the saved record was used and not replaced by the defaults. Of the counters, -4, -1 and -7
    // become 0 and both 12s stay.
    WriteData("(GameData).ea", R"({"currentLevel":-4,"targetLevel":12,"levelCircle":-1,"unlockedLevel":12,)"
                               R"("repeatAmount":-7,"isRequestRated":false,"isHaptic":false})");
    const GameData& data = *GameData::instance();
    EXPECT_EQ(data.currentLevel, 0);
    EXPECT_EQ(data.targetLevel, 12);
    EXPECT_EQ(data.levelCircle, 0);
    EXPECT_EQ(data.unlockedLevel, 12);
    EXPECT_EQ(data.repeatAmount, 0);
    EXPECT_FALSE(data.isHaptic);
    EXPECT_TRUE(LogContains("GameData.currentLevel is below 0"));
    EXPECT_FALSE(LogContains("-4")) << "the saved value stays out of the log";
}
