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

TEST_F(GameTest, TheWinShowsTheNumberOfTheLevelWonAndCountsItAsSoonAsItIsReached) {
    WriteLevel(3, {"P.."});
    GameData::instance()->currentLevel = 4;
    Play(3);
    EXPECT_EQ(Board()->leveltext->text, "LEVEL 5");
    Start();
    Stroke({40, 0});
    for (int i = 0; i < 60 && !Manager()->IsGameEnded; ++i) RunFrames(1);
    ASSERT_TRUE(Manager()->isOver);
    EXPECT_EQ(Board()->leveltext->text, "LEVEL 5");
    EXPECT_EQ(GameData::instance()->currentLevel, 5) << "counted before the confetti";
    EXPECT_EQ(GameData::instance()->targetLevel, 1) << "the progression picked the next level";
    EXPECT_FALSE(Manager()->restartBtn->ActiveSelf());
    RunFrames(70);
    EXPECT_NEAR(Piece()->Transform().Position().z, -1.0f + 2.0f, 1e-4f) << "the piece sinks two units";
    EXPECT_FALSE(Manager()->levelcomplteui->ActiveSelf()) << "drawCellDuration more before the panel";
    RunFrames(30);
    EXPECT_TRUE(Manager()->levelcomplteui->ActiveSelf());
    EXPECT_EQ(GameData::instance()->currentLevel, 5) << "counted once";

    // A second report of a full board in the same level changes nothing.
    Manager()->GameWin();
    RunFrames(120);
    EXPECT_EQ(GameData::instance()->currentLevel, 5);
    EXPECT_EQ(Manager()->LevelProgress, 1);
}

// MENU stays live through the confetti; leaving then (or watching a rewarded skip and leaving)
// keeps the win: the saved level, the win counter and the next level chosen.
TEST_F(GameTest, AWinLeftDuringItsSequenceStillCounts) {
    for (const bool rewardedSkip : {false, true}) {
        SCOPED_TRACE(rewardedSkip ? "rewarded skip" : "board filled");
        Unload();
        std::filesystem::remove_all(folder / "data"); // each case from a fresh save: a win is written at once
        WriteLevel(3, {"P.."});
        GameData::instance()->currentLevel = 4;
        const int wins = EyeOfFate::instance()->eyeOfFate;
        Play(3);
        Start();
        if (rewardedSkip) Manager()->GameWin(); // what the watched video's reward calls
        else
            Stroke({40, 0});
        for (int i = 0; i < 60 && !Manager()->IsGameEnded; ++i) RunFrames(1);
        ASSERT_TRUE(Manager()->IsGameEnded);
        ASSERT_FALSE(Manager()->levelcomplteui->ActiveSelf()) << "still in the confetti";
        ASSERT_TRUE(Engine::Button::PressBound("LoadHome"));
        RunFrames(3);
        ASSERT_EQ(Engine::SceneManager::ActiveScene().Name(), "MHome");
        EXPECT_EQ(GameData::instance()->currentLevel, 5);
        EXPECT_EQ(GameData::instance()->targetLevel, 1);
        EXPECT_EQ(GameData::instance()->unlockedLevel, 1);
        EXPECT_EQ(EyeOfFate::instance()->eyeOfFate, wins + 1);
    }
}

// Taps on the spot where NEXT comes up do not skip the level-complete panel: its buttons take
// touches only a moment after it shows.
TEST_F(GameTest, TheLevelCompletePanelTakesTouchesOnlyAMomentAfterItShows) {
    WriteLevel(3, {"P.."});
    Play(3);
    Start();
    Stroke({40, 0});
    for (int i = 0; i < 300 && !Manager()->levelcomplteui->ActiveSelf(); ++i) RunFrames(1);
    ASSERT_TRUE(Manager()->levelcomplteui->ActiveSelf());
    Engine::Button* next = Engine::Button::FindBound("nextbutton");
    ASSERT_NE(next, nullptr);
    const Engine::Vector2 at = next->ScreenRect().Center();
    const auto tap = [&] {
        Engine::Input::QueueTouchDown(0, at);
        RunFrames(1);
        Engine::Input::QueueTouchUp(0, at);
        RunFrames(2);
    };
    tap();
    EXPECT_TRUE(Manager()->levelcomplteui->ActiveSelf()) << "a tap as the panel comes up is not NEXT";
    RunFrames(static_cast<int>(GameManager::PanelSettleSeconds * 60) + 2);
    tap();
    EXPECT_FALSE(Manager()->levelcomplteui->ActiveSelf()) << "NEXT answers once the panel has settled";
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
