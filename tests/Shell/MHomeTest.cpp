// The menu's handlers: where each one goes, what it does to the time scale, the banner, the
// haptic tap and the interstitial pace on the way, and the banner-hiding routine.
#include <gtest/gtest.h>

#include <functional>

#include "Engine/Find.h"
#include "Engine/Platform/Haptics.h"
#include "Engine/Platform/RecordingHaptics.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Flow/GameManager.h"
#include "Shell/MHome.h"
#include "Vorl/AdFixture.h"
#include "Vorl/HapticsManager.h"

namespace {

using Engine::SceneManager;

class MHomeTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        // The target scenes build nothing, so the name of the active scene alone tells where a
        // handler went.
        for (const char* name : {"Other", "GameConfig", "MHome"}) SceneManager::Register(name, [] {});
        SceneManager::Register("Menu", [] {
            Engine::SceneObject::Create("HapticsManager")->AddComponent<Vorl::HapticsManager>();
            Engine::SceneObject::Create("Home")->AddComponent<MHome>();
        });
        SceneManager::LoadSceneNow("Menu");
        RunFrames(1);
        home = Engine::FindObjectOfType<MHome>();
        ASSERT_NE(home, nullptr);
        logLines.clear();
    }

    static Engine::RecordingHaptics& haptics() {
        // A cast to a reference throws if another haptics implementation is installed, which fails
        // the test instead of reading the wrong object.
        return dynamic_cast<Engine::RecordingHaptics&>(Engine::Haptics::Current());
    }
    int FacadeLines(const std::string& call) const {
        int count = 0;
        // Adds one for each line that contains the text, however often it occurs in that line.
        for (const std::string& line : logLines) count += line.find(call) != std::string::npos;
        return count;
    }
    void RunRealSeconds(double seconds) {
        const double until = Engine::Time::realtimeSinceStartup + seconds;
        while (Engine::Time::realtimeSinceStartup + 1e-9 < until) RunFrames(1);
    }

    MHome* home = nullptr;
};

TEST_F(MHomeTest, EachHandlerGoesWhereItSaysAndOnlyTheSceneChangesResetTheTimeScale) {
    struct Case {
        const char* handler;
        std::function<void(MHome&)> press;
        const char* scene;
        // Starting from 0 tells a handler that resets the scale (1) from one that leaves it alone
        // (still 0).
        float timeScale; // after a pause had set it to 0
        bool bannerAndTap;
    };
    const Case cases[] = {
        {"LoadScene", [](MHome& h) { h.LoadScene("Other"); }, "Other", 1.0f, true},
        {"LoadSceneSafe", [](MHome& h) { h.LoadSceneSafe("Other"); }, "Other", 0.0f, false},
        {"LoadLevel", [](MHome& h) { h.LoadLevel(); }, "GameConfig", 0.0f, true},
        {"LoadHome", [](MHome& h) { h.LoadHome(); }, "MHome", 1.0f, false},
    };
    for (const Case& c : cases) {
        // The loop variable is a reference into the array, so comparing addresses finds the first
        // case.
        if (&c != &cases[0]) { // each case from a fresh start, as the fixture gives the first
            TearDown();
            SetUp();
        }
        haptics().ClearPlayed();
        Engine::Time::timeScale = 0.0f;
        c.press(*home);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale, c.timeScale) << c.handler;
        EXPECT_EQ(FacadeLines("Show(params AdType[] types)"), c.bannerAndTap ? 1 : 0) << c.handler;
        EXPECT_EQ(haptics().Played().size(), c.bannerAndTap ? 1u : 0u) << c.handler;
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "Menu") << c.handler << ": the change waits for the frame's end";
        RunFrames(1);
        EXPECT_EQ(SceneManager::ActiveScene().Name(), c.scene) << c.handler;
        Engine::Time::timeScale = 1.0f;
    }
}

TEST_F(MHomeTest, WithoutAHapticsManagerTheHandlersStillGo) {
    Engine::Destroy(&Vorl::HapticsManager::instance->Object());
    // The manager's reference is checked only after a frame has run since the request to destroy
    // its object.
    RunFrames(1);
    ASSERT_FALSE(Vorl::HapticsManager::instance);
    home->LoadLevel();
    RunFrames(1);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "GameConfig");
}

TEST_F(MHomeTest, PlayRestartsTheGamesInterstitialPace) {
    // Puts the clock at 12 s or more, so the 1.0 set below cannot pass for the current time.
    RunRealSeconds(12.0);
    GameManager::lastShowAdsTime = 1.0;
    GameManager::adsCount = 4;
    home->LoadLevel();
    EXPECT_NEAR(GameManager::lastShowAdsTime, Engine::Time::ReadRealtime(), 1e-6);
    EXPECT_EQ(GameManager::adsCount, 0);
    // These are static fields that outlive the scene, so the time is put back for later tests; the
    // count is already 0.
    GameManager::lastShowAdsTime = 0.0;
}

// Each routine hides once every 3 s, twenty times: 20 x 3 s = 60 s, and two routines give 40. The
// checks fall at 2.9, 3.1, 6.1, 60.1 and 70.1 s, just off the steps, so that frame rounding cannot
// change a count.
TEST_F(MHomeTest, TwoPressesOfHideBannerAdsHideFortyTimesOverAMinuteOfRealTime) {
    Engine::Time::timeScale = 0.0f; // the routine waits in real time
    home->HideBannerAds();
    home->HideBannerAds();
    const std::string hide = "[Hide(params AdType[] types)]";
    RunRealSeconds(2.9);
    EXPECT_EQ(FacadeLines(hide), 0);
    RunRealSeconds(0.2);
    EXPECT_EQ(FacadeLines(hide), 2) << "one from each routine at 3 s";
    RunRealSeconds(3.0);
    EXPECT_EQ(FacadeLines(hide), 4);
    RunRealSeconds(54.0); // 60.1 s
    EXPECT_EQ(FacadeLines(hide), 40);
    RunRealSeconds(10.0);
    EXPECT_EQ(FacadeLines(hide), 40) << "each routine ends after its twentieth hide";
}

TEST_F(MHomeTest, LeavingTheMenuEndsTheBannerHiding) {
    home->HideBannerAds();
    RunRealSeconds(6.1);
    const std::string hide = "[Hide(params AdType[] types)]";
    EXPECT_EQ(FacadeLines(hide), 2);
    // Two hides are done at 6.1 s and eighteen would be left; a routine that survived the change
    // would add them within the next 60 s.
    SceneManager::LoadSceneNow("Other");
    RunRealSeconds(60.0);
    EXPECT_EQ(FacadeLines(hide), 2);
}

} // namespace
