// The game's ad pacing through the game scene, with the simulated networks on the virtual
// clock: interstitials at restarts and next levels, the rewarded skip and its entry, the video
// on return from the background and the banner hiding. The video network is the one that
// fills (its plain video stands in for an interstitial), so each request the game makes shows
// as an overlay; tests close it as a player would.
#include <gtest/gtest.h>

#include <optional>

#include "Engine/Ads/SimulatedAds.h"
#include "Engine/Ads/SimulatedAdsView.h"
#include "Engine/Json.h"
#include "Engine/Time.h"
#include "Flow/RewardBtn.h"
#include "Scenes/GameFixture.h"

namespace {

using D = Direction;
using Engine::Ads::AdSource;
using Engine::Ads::OverlayKind;
using Engine::Ads::Supply;

bool Shown(const Engine::Ref<Engine::SceneObject>& object) { return object && object->ActiveInHierarchy(); }

class AdPacingTest : public GameTest {
protected:
    // Installs the simulated networks before the scene starts its adapters: loads fill at the
    // next step, nothing fails.
    static Engine::Ads::SimulatedAds& Simulate(Supply display, Supply video) {
        Engine::Ads::SimulatedAdsSettings settings;
        settings.randomSeed = 7;
        settings.bannerLoadSeconds = settings.interstitialLoadSeconds = settings.rewardedLoadSeconds = 0.0f;
        settings.placementLoadSeconds = 0.0f;
        auto networks = std::make_unique<Engine::Ads::SimulatedAds>(std::move(settings), display, video);
        Engine::Ads::SimulatedAds& simulated = *networks;
        Engine::Ads::Install(std::move(networks));
        return simulated;
    }
    static Engine::Ads::SimulatedAds& Ads() { return *Engine::Ads::Simulation(false); }
    static std::optional<Engine::Ads::OverlayState> Overlay() { return Ads().Screen().overlay; }

    // Whether the video network's plain video is up (what an interstitial request shows);
    // closes it.
    bool CloseVideo() {
        const auto overlay = Overlay();
        if (!overlay) return false;
        EXPECT_EQ(overlay->source, AdSource::Video);
        EXPECT_EQ(overlay->kind, OverlayKind::Video);
        Ads().Close();
        RunFrames(1);
        return true;
    }
    // One interstitial occasion: a restart during play. Whether it asked for one.
    bool RestartOccasion() {
        Start();
        EXPECT_TRUE(Engine::Button::PressBound("restrtbutton"));
        RunFrames(1);
        return CloseVideo();
    }
    void PlayFor(double seconds) {
        const double until = Engine::Time::ReadRealtime() + seconds;
        while (Engine::Time::ReadRealtime() < until) RunFrames(1);
    }
    // A stay in the background as the runner's `background` gives it, then one frame.
    void Background(double seconds) {
        Engine::Application::SetPaused(true);
        Engine::Time::Virtual()->Advance(seconds);
        Engine::Application::SetPaused(false);
        RunFrames(1);
    }
    // The rewarded skip: the entry is pressed and the video shows.
    void PressSkip() {
        ASSERT_TRUE(Engine::Button::PressBound("SkipLevel"));
        RunFrames(1);
        const auto overlay = Overlay();
        ASSERT_TRUE(overlay);
        ASSERT_EQ(overlay->kind, OverlayKind::RewardedVideo);
    }
    // Waits for the level-complete panel.
    void AwaitPanel() {
        for (int i = 0; i < 300 && !Shown(Manager()->levelcomplteui); ++i) RunFrames(1);
        ASSERT_TRUE(Shown(Manager()->levelcomplteui));
    }
    // Everything a video that was not watched to the end must leave alone.
    static std::string Snapshot() {
        return Engine::Json::Write(*GameData::instance()) +
               " eyeOfFate=" + std::to_string(EyeOfFate::instance()->eyeOfFate) +
               " lastShowAdsTime=" + std::to_string(GameManager::lastShowAdsTime) +
               " adsCount=" + std::to_string(GameManager::adsCount) +
               " levelProgress=" + std::to_string(Manager()->LevelProgress);
    }
};

} // namespace

TEST_F(AdPacingTest, QuickOccasionsAskAtTheSixthAndAfterThirtySecondsAtTheFirst) {
    struct Case {
        double runBefore;        // real seconds of play before the first occasion
        std::vector<bool> asks;  // whether each of seven quick restarts brings an interstitial
        std::vector<int> counts; // adsCount after each
    };
    const std::vector<Case> cases{
        {0.0, {false, false, false, false, false, true, false}, {1, 2, 3, 4, 5, 0, 1}},
        {31.0, {true, false, false, false, false, false, true}, {0, 1, 2, 3, 4, 5, 0}},
    };
    WriteLevel(0, {"P.."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runBefore);
        Unload();
        Engine::Application::ResetForTests();
        Simulate(Supply::NotReady, Supply::Ready);
        Play(0);
        PlayFor(c.runBefore);
        double lastAsked = 0.0;
        for (size_t i = 0; i < c.asks.size(); ++i) {
            const double pressedAt = Engine::Time::ReadRealtime() + 31.0 / 60.0; // after Start()'s frames
            EXPECT_EQ(RestartOccasion(), c.asks[i]) << "occasion " << i + 1;
            EXPECT_EQ(GameManager::adsCount, c.counts[i]) << "occasion " << i + 1;
            if (c.asks[i]) lastAsked = pressedAt;
            EXPECT_NEAR(GameManager::lastShowAdsTime, lastAsked, 1e-6) << "occasion " << i + 1;
        }
    }
}

TEST_F(AdPacingTest, AnOccasion31SecondsAfterTheLastInterstitialAsksWhateverTheCount) {
    Simulate(Supply::NotReady, Supply::Ready);
    WriteLevel(0, {"P.."});
    Play(0);
    for (int i = 0; i < 5; ++i) ASSERT_FALSE(RestartOccasion());
    ASSERT_TRUE(RestartOccasion());
    const double last = GameManager::lastShowAdsTime;
    ASSERT_FALSE(RestartOccasion());
    PlayFor(last + 29.0 - Engine::Time::ReadRealtime());
    EXPECT_FALSE(RestartOccasion()) << "29.5 s after it";
    EXPECT_EQ(GameManager::adsCount, 2);
    PlayFor(last + 31.0 - Engine::Time::ReadRealtime());
    EXPECT_TRUE(RestartOccasion()) << "31.5 s after it, with only two occasions passed over";
    EXPECT_EQ(GameManager::adsCount, 0);
}

TEST_F(AdPacingTest, AWatchedSkipWinsTheLevelAndOwesOneMoreOccasion) {
    Simulate(Supply::NotReady, Supply::Ready);
    WriteLevel(0, {"...", "P.."});
    WriteLevel(1, {"P.."});
    Play(0);
    Start();
    PressSkip();
    ASSERT_TRUE(Ads().Finish());
    RunFrames(1);
    EXPECT_EQ(GameManager::adsCount, -1);
    EXPECT_TRUE(Manager()->isOver);
    AwaitPanel();

    // Next level, then quick restarts: the seventh occasion asks instead of the sixth.
    ASSERT_TRUE(Engine::Button::PressBound("nextbutton"));
    RunFrames(1);
    EXPECT_FALSE(CloseVideo());
    EXPECT_EQ(GameManager::adsCount, 0);
    for (int i = 2; i <= 6; ++i) EXPECT_FALSE(RestartOccasion()) << "occasion " << i;
    EXPECT_TRUE(RestartOccasion()) << "occasion 7";
    EXPECT_LT(Engine::Time::ReadRealtime(), 30.0) << "all within the first 30 s";
}

TEST_F(AdPacingTest, AWatchedSkipAdvancesTheProgressExactlyAsAWinByPlay) {
    Simulate(Supply::NotReady, Supply::Ready);
    WriteLevel(2, {"P.."});
    std::vector<std::string> outcomes;
    for (bool bySkip : {false, true}) {
        SCOPED_TRACE(bySkip);
        // The last level unlocked: this win starts a repeat cycle with a seeded pick.
        GameData& data = *GameData::instance();
        data.currentLevel = 7;
        data.targetLevel = 2;
        data.levelCircle = 0;
        data.unlockedLevel = GameConfig::instance()->data.maxLevel - 1;
        data.repeatAmount = 0;
        EyeOfFate::instance()->eyeOfFate = 7;
        Play(2);
        Start();
        if (bySkip) {
            PressSkip();
            ASSERT_TRUE(Ads().Finish());
            RunFrames(1);
        } else {
            Swipe(D::Right);
        }
        AwaitPanel();
        EXPECT_EQ(Manager()->LevelProgress, 1);
        EXPECT_EQ(data.currentLevel, 8);
        EXPECT_EQ(data.repeatAmount, GameConfig::instance()->data.repeatAmount - 1);
        outcomes.push_back(Engine::Json::Write(data) +
                           " eyeOfFate=" + std::to_string(EyeOfFate::instance()->eyeOfFate));
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
}

TEST_F(AdPacingTest, AVideoNotWatchedToTheEndChangesNothing) {
    Simulate(Supply::NotReady, Supply::Ready);
    WriteLevel(0, {"...", "P.."});
    const std::vector<std::string> outcomes{"skip", "fail", "close", "none ready"};
    for (const std::string& outcome : outcomes) {
        SCOPED_TRACE(outcome);
        Play(0);
        ASSERT_FALSE(RestartOccasion()); // an occasion passed over, so the count is not 0
        Start();
        const std::string before = Snapshot();
        if (outcome == "none ready") {
            Ads().SetVideoSupply(Supply::NotReady);
            RunFrames(1);
            EXPECT_FALSE(Engine::Button::FindBound("SkipLevel")) << "no entry without a video";
            Manager()->SkipLevel();
            RunFrames(1);
            EXPECT_FALSE(Overlay());
        } else {
            PressSkip();
            const bool answered = outcome == "skip" ? Ads().Skip() : outcome == "fail" ? Ads().Fail() : Ads().Close();
            ASSERT_TRUE(answered);
        }
        RunFrames(60);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_FALSE(Manager()->isOver);
        EXPECT_FALSE(Shown(Manager()->levelcomplteui));
        EXPECT_TRUE(Shown(Manager()->restartBtn));
        // The level is still being played.
        Swipe(D::Right);
        EXPECT_EQ(Picture(), Rows({"...", "##P"}));
        Ads().SetVideoSupply(Supply::Ready);
    }
}

TEST_F(AdPacingTest, OnlyAStayOfMoreThanNinetySecondsAsksForAVideoOnReturn) {
    Simulate(Supply::NotReady, Supply::Ready);
    WriteLevel(0, {"P.."});
    Play(0);
    struct Stay {
        double playBefore, away;
        bool video;
    };
    // In this order: a short stay after long play is measured from the pause; exactly 90 s is
    // not more than 90; 90.5 s is; a short stay right after a long one earns nothing.
    const std::vector<Stay> stays{{100.0, 10.0, false}, {1.0, 90.0, false}, {1.0, 90.5, true}, {1.0, 10.0, false}};
    for (const Stay& stay : stays) {
        SCOPED_TRACE(stay.away);
        PlayFor(stay.playBefore);
        const float spacingBefore = AdAssignment::lastAdsTime;
        Background(stay.away);
        EXPECT_EQ(CloseVideo(), stay.video);
        EXPECT_EQ(AdAssignment::lastAdsTime != spacingBefore, stay.video) << "AdAssignment was asked";
    }
}

TEST_F(AdPacingTest, TheSkipEntryShowsOnlyWhileThePlayerSteersWithAVideoReady) {
    Simulate(Supply::NotReady, Supply::Ready);
    WriteLevel(0, {"P.."});
    Play(0);
    const RewardBtn* entry = Engine::FindObjectOfType<RewardBtn>();
    ASSERT_NE(entry, nullptr);
    auto skipShown = [&] { return Shown(entry->target) && Engine::Button::FindBound("SkipLevel") != nullptr; };
    RunFrames(30);
    EXPECT_FALSE(skipShown()) << "waiting for the start touch";
    ASSERT_TRUE(Engine::Button::PressBound("StartGame"));
    RunFrames(1);
    EXPECT_TRUE(skipShown()) << "one frame after the start";
    Ads().SetVideoSupply(Supply::NotReady);
    RunFrames(1);
    EXPECT_FALSE(skipShown()) << "no video ready";
    Ads().SetVideoSupply(Supply::Ready);
    RunFrames(2);
    EXPECT_TRUE(skipShown());
    // From the frame after the win sequence has taken the input away, the entry is gone.
    Stroke({40, 0});
    int framesWinning = 0, framesShownWhileWinning = 0;
    for (int i = 0; i < 300 && !Shown(Manager()->levelcomplteui); ++i) {
        const bool ended = Manager()->IsGameEnded;
        RunFrames(1);
        framesWinning += ended;
        framesShownWhileWinning += ended && skipShown();
    }
    EXPECT_GT(framesWinning, 60);
    EXPECT_EQ(framesShownWhileWinning, 0);
    EXPECT_FALSE(skipShown()) << "the level-complete panel";
}

TEST_F(AdPacingTest, BannersAreHiddenEveryThreeRealSecondsTwentyTimes) {
    Simulate(Supply::Ready, Supply::NotReady);
    WriteLevel(0, {"P.."});
    Play(0);
    auto showBanner = [&] {
        Vorl::Monetization::instance()->Show(Vorl::AdType::BANNER_BOTTOM);
        RunFrames(2);
        return Ads().Screen().bottom.Shown();
    };
    RunFrames(5);
    ASSERT_TRUE(showBanner());
    Manager()->HideBannerAds();
    const double start = Engine::Time::ReadRealtime();
    Engine::Time::timeScale = 0.0f; // the routine waits in real time
    for (int hide = 1; hide <= GameManager::BannerHideCount + 1; ++hide) {
        SCOPED_TRACE(hide);
        PlayFor(start + GameManager::BannerHidePeriod * hide - 0.1 - Engine::Time::ReadRealtime());
        EXPECT_TRUE(Ads().Screen().bottom.Shown()) << "a moment before";
        PlayFor(0.2);
        EXPECT_EQ(Ads().Screen().bottom.Shown(), hide > GameManager::BannerHideCount);
        if (hide <= GameManager::BannerHideCount) { ASSERT_TRUE(showBanner()); }
    }
}

TEST_F(AdPacingTest, AnAdvertisementInFrontTakesEveryTapAndItsCloseButtonClosesIt) {
    // Real touches, as a finger gives them: a tap on the restart button, a swipe and a tap on
    // the close button while a video covers the game.
    Simulate(Supply::NotReady, Supply::Ready);
    WriteLevel(0, {"....", "P..."});
    Play(0);
    Start();
    const Engine::Button* restart = Engine::Button::FindBound("restrtbutton");
    ASSERT_NE(restart, nullptr);
    const Engine::Vector2 restartAt = restart->ScreenRect().Center();
    auto tap = [&](Engine::Vector2 at) {
        Engine::Input::QueueTouchDown(0, at);
        RunFrames(1);
        Engine::Input::QueueTouchUp(0, at);
        RunFrames(1);
    };
    ASSERT_TRUE(Vorl::Monetization::instance()->ShowVideo());
    RunFrames(1);
    ASSERT_TRUE(Overlay());
    const std::string before = Picture();

    Swipe(D::Right);
    EXPECT_EQ(Picture(), before) << "the swipe under the video neither steered nor painted";
    EXPECT_EQ(PieceAt(), Engine::Vector2(0, 0));
    tap(restartAt);
    EXPECT_TRUE(Shown(Manager()->restartBtn)) << "the restart button beneath did not take the tap";
    EXPECT_FALSE(Controller()->IsInputDisabled) << "the level was not rebuilt";

    const Engine::Button* close = Engine::Button::FindBound(Engine::Ads::SimulatedAdsView::CloseHandler);
    ASSERT_NE(close, nullptr);
    tap(close->ScreenRect().Center());
    EXPECT_FALSE(Overlay()) << "the close button closed the video";
    RunFrames(1);

    Swipe(D::Right);
    EXPECT_EQ(PieceAt(), Engine::Vector2(3, 0)) << "with the video gone, swipes steer again";
}

TEST_F(AdPacingTest, TheBottomBannerTheMenusPlayButtonShowsIsHiddenOnceTheAttemptStarts) {
    Simulate(Supply::Ready, Supply::NotReady);
    WriteLevel(0, {"P.."});
    Play(0);
    RunFrames(5);
    // What the menu's play button asked for on the way to the game.
    Vorl::Monetization::instance()->Show(Vorl::AdType::BANNER_BOTTOM);
    RunFrames(2);
    ASSERT_TRUE(Ads().Screen().bottom.Shown());
    RunFrames(30);
    ASSERT_TRUE(Ads().Screen().bottom.Shown()) << "nothing hides it before the attempt";
    Start();
    PlayFor(GameManager::BannerHidePeriod + 0.2);
    EXPECT_FALSE(Ads().Screen().bottom.Shown());
}
