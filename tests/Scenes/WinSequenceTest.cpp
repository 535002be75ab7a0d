// The win sequence and the feedback around a slide, through the game scene.
#include <gtest/gtest.h>

#include "Engine/Platform/Haptics.h"
#include "Engine/Platform/RecordingHaptics.h"
#include "Engine/UI/Text.h"
#include "Scenes/GameFixture.h"

namespace {

const std::vector<Engine::HapticPattern>& Played() {
    return static_cast<Engine::RecordingHaptics&>(Engine::Haptics::Current()).Played();
}

} // namespace

TEST_F(GameTest, TheWinShowsTheNumberOfTheLevelWonAndCountsItWhenThePanelComesUp) {
    WriteLevel(3, {"P.."});
    GameData::instance()->currentLevel = 4;
    Play(3);
    EXPECT_EQ(Board()->leveltext->text, "LEVEL 5");
    Start();
    Stroke({40, 0});
    for (int i = 0; i < 60 && !Manager()->IsGameEnded; ++i) RunFrames(1);
    ASSERT_TRUE(Manager()->isOver);
    EXPECT_EQ(Board()->leveltext->text, "LEVEL 5");
    EXPECT_EQ(GameData::instance()->currentLevel, 4) << "counted only when the panel shows";
    EXPECT_FALSE(Manager()->restartBtn->ActiveSelf());
    RunFrames(70);
    EXPECT_NEAR(Piece()->Transform().Position().z, -1.0f + 2.0f, 1e-4f) << "the piece sinks two units";
    EXPECT_FALSE(Manager()->levelcomplteui->ActiveSelf()) << "drawCellDuration more before the panel";
    RunFrames(30);
    EXPECT_TRUE(Manager()->levelcomplteui->ActiveSelf());
    EXPECT_EQ(GameData::instance()->currentLevel, 5);
    EXPECT_EQ(GameData::instance()->targetLevel, 1) << "the progression picked the next level";

    // A second report of a full board in the same level changes nothing.
    Manager()->GameWin();
    RunFrames(120);
    EXPECT_EQ(GameData::instance()->currentLevel, 5);
    EXPECT_EQ(Manager()->LevelProgress, 1);
}

TEST_F(GameTest, SlidesEndWithALightTapAndWinsWithAVibrationOnlyWhileHapticsAreOn) {
    for (bool haptic : {true, false}) {
        WriteLevel(0, {"....", "P..."});
        GameData::instance()->isHaptic = haptic;
        Play(0);
        static_cast<Engine::RecordingHaptics&>(Engine::Haptics::Current()).ClearPlayed();
        Start();
        Swipe(Direction::Right);
        Swipe(Direction::Top);
        Swipe(Direction::Left);
        RunFrames(120);
        ASSERT_TRUE(Manager()->isOver);
        const auto& played = Played();
        if (!haptic) {
            EXPECT_TRUE(played.empty());
            continue;
        }
        const auto taps = std::count(played.begin(), played.end(), Engine::HapticPattern::LightImpact);
        const auto wins = std::count(played.begin(), played.end(), Engine::HapticPattern::DefaultVibration);
        EXPECT_GE(taps, 2);
        EXPECT_EQ(wins, 1);
    }
}
