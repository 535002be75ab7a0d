// The ad networks as platform services: the simulated display and video networks (loads,
// strips, overlays, the phone's pause, the player's answers, supply), the placeholder client,
// the choice of the default pair and the hand-over of callbacks to the main thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Engine/Ads/AdServices.h"
#include "Engine/Ads/MainThreadQueue.h"
#include "Engine/Ads/PlaceholderAds.h"
#include "Engine/Ads/SimulatedAds.h"
#include "Engine/Ads/SimulatedAdsView.h"
#include "Engine/Find.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"
#include "EngineFixture.h"

using namespace Engine;
using namespace Engine::Ads;

namespace {

// Records the application's pause and resume, and whatever the test adds, in one list.
struct Timeline : Component {
    // Points at the fixture's list and has to be set before the first pause or resume, since the
    // hook uses it unchecked.
    std::vector<std::string>* entries = nullptr;
    void OnApplicationPause(bool paused) override { entries->push_back(paused ? "pause" : "resume"); }
};

class SimulatedAdsTest : public EngineTest {
protected:
    // The engine comes first because the timeline object needs a world to live in. The object
    // listens from then on, so pauses and the events a test adds share one order.
    void SetUp() override {
        EngineTest::SetUp();
        Ads::Reset();
        SceneObject::Create("timeline")->AddComponent<Timeline>()->entries = &timeline;
    }
    void TearDown() override {
        Ads::Reset();
        EngineTest::TearDown();
    }

    // Short, round times make the sums in the tests easy to follow. The load delays matter only
    // under Supply::Settings; with Supply::Ready a load is done by the next frame. An interstitial
    // stays up for 5 seconds and a video for 10.
    static SimulatedAdsSettings Settings() {
        SimulatedAdsSettings settings;
        settings.randomSeed = 3;
        settings.bannerLoadSeconds = 1.0f;
        settings.interstitialLoadSeconds = 2.0f;
        settings.rewardedLoadSeconds = 3.0f;
        settings.placementLoadSeconds = 2.0f;
        settings.interstitialSeconds = 5.0f;
        settings.videoSeconds = 10.0f;
        return settings;
    }
    SimulatedAds& Install(Supply display, Supply video, SimulatedAdsSettings settings = Settings()) {
        auto networks = std::make_unique<SimulatedAds>(std::move(settings), display, video);
        // The reference is taken before ownership moves to the ad services. It is good only until
        // the networks are replaced or reset.
        SimulatedAds& simulated = *networks;
        Ads::Install(std::move(networks));
        Ads::Networks(); // makes the frame step's object
        return simulated;
    }
    // Turns seconds into frames at 60 a second, rounded up, so 0.9 s gives 54 frames. The small
    // amount taken off keeps a product that lands just above a whole number from costing an extra
    // frame.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6))); }

    // Needs Supply::Ready, as it allows the load a single frame. The close event goes into the
    // shared timeline, so a test can see whether it came before or after the resume.
    std::shared_ptr<IInterstitialAd> LoadedInterstitial() {
        auto ad = Display().CreateInterstitial("unit-i");
        ad->onClosed.Subscribe([this] { timeline.push_back("closed"); });
        ad->Load({});
        RunFrames(1);
        // EXPECT and not ASSERT, since a failed ASSERT returns without a value and so cannot be
        // used in a function that returns one.
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }

    std::vector<std::string> timeline;
};

TEST_F(SimulatedAdsTest, BannersLoadAfterTheirDelayAndShowAsAStripUnlessHidden) {
    SimulatedAds& ads = Install(Supply::Settings, Supply::Settings);
    int topLoads = 0, bottomLoads = 0;
    auto top = Display().CreateBanner("unit-top", BannerSize::Leaderboard, BannerPosition::Top);
    auto bottom = Display().CreateBanner("unit-bottom", BannerSize::Banner, BannerPosition::Bottom);
    top->onLoaded.Subscribe([&] { ++topLoads; });
    bottom->onLoaded.Subscribe([&] { ++bottomLoads; });
    EXPECT_EQ(ads.Screen().top.phase, BannerStripState::Phase::None) << "made but not asked to load";
    top->Load({});
    // Hiding before the load is remembered: the banner still loads and reports, but does not
    // appear.
    bottom->Hide();
    bottom->Load({});

    // The delay is 1 second, or 60 frames. This stops at frame 54, and the next step goes on to
    // frame 66.
    RunSeconds(0.9);
    EXPECT_EQ(ads.Screen().top.phase, BannerStripState::Phase::Loading);
    EXPECT_EQ(topLoads, 0);
    RunSeconds(0.2);
    EXPECT_EQ(topLoads, 1);
    EXPECT_EQ(bottomLoads, 1);
    ScreenState screen = ads.Screen();
    EXPECT_TRUE(screen.top.Shown()) << "a loaded banner shows by itself";
    EXPECT_EQ(screen.top.size, BannerSize::Leaderboard);
    EXPECT_FALSE(screen.bottom.Shown()) << "hidden before it loaded";
    EXPECT_EQ(screen.bottom.phase, BannerStripState::Phase::Loaded);

    bottom->Show();
    top->Hide();
    // The earlier state is a copy and does not follow the banners, so it is read again after they
    // change.
    screen = ads.Screen();
    EXPECT_TRUE(screen.bottom.Shown());
    EXPECT_FALSE(screen.top.Shown());

    // A destroyed view leaves the screen and raises nothing more, even with a load in flight.
    bottom->Load({});
    // Destroyed right after a new load was asked for. The 2 seconds that follow are twice the load
    // delay, yet the count stays at 1.
    bottom->Destroy();
    RunSeconds(2.0);
    EXPECT_EQ(ads.Screen().bottom.phase, BannerStripState::Phase::None);
    EXPECT_EQ(bottomLoads, 1);
    EXPECT_FALSE(ads.PressBanner(BannerPosition::Bottom));
    EXPECT_FALSE(ads.PressBanner(BannerPosition::Top)) << "the top banner is hidden";
    top->Show();
    int topCloses = 0;
    top->onClosed.Subscribe([&] { ++topCloses; });
    // Pressing works only on a strip that can be seen, which is why the top banner was shown again
    // first. The press itself reports success at once; the close event follows a frame later.
    EXPECT_TRUE(ads.PressBanner(BannerPosition::Top));
    EXPECT_EQ(topCloses, 0) << "events arrive from the frame step, not inside the call";
    RunFrames(1);
    EXPECT_EQ(topCloses, 1);
}

// Checks the order a game depends on: it is running again by the time the close event arrives, so
// a handler may act on a live game.
TEST_F(SimulatedAdsTest, AnOverlayPausesTheGameAndTheResumeComesBeforeItsEvents) {
    SimulatedAds& ads = Install(Supply::Ready, Supply::Ready);
    auto interstitial = LoadedInterstitial();
    interstitial->Show();
    EXPECT_FALSE(interstitial->IsLoaded()) << "an interstitial is shown once";
    EXPECT_TRUE(timeline.empty()) << "the pause comes with the next frame, not inside Show";
    RunFrames(1);
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause"}));
    EXPECT_TRUE(Application::IsPaused());
    auto overlay = ads.Screen().overlay;
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->source, AdSource::Display);
    EXPECT_EQ(overlay->kind, OverlayKind::Interstitial);
    EXPECT_EQ(overlay->name, "unit-i");
    EXPECT_TRUE(overlay->closable);

    RunSeconds(3.0);
    // 3 of the 5 seconds are gone. The tolerance allows for about three frames.
    EXPECT_NEAR(ads.Screen().overlay->secondsLeft, 2.0f, 0.05f);
    // Brings the time shown to 5.1 seconds, just past the end of the countdown.
    RunSeconds(2.1);
    EXPECT_FALSE(ads.Screen().overlay) << "the countdown ended";
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause", "resume", "closed"}));
    EXPECT_FALSE(Application::IsPaused());

    // The close control ends it early, the same way.
    timeline.clear();
    auto second = LoadedInterstitial();
    second->Show();
    RunFrames(1);
    // A refused answer leaves the overlay up, as the successful close on the next line shows.
    EXPECT_FALSE(ads.Finish()) << "an interstitial is not a video";
    EXPECT_TRUE(ads.Close());
    RunFrames(1);
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause", "resume", "closed"}));
    EXPECT_FALSE(ads.Close()) << "nothing left to close";
}

// Two overlays asked for between the same two frames: the first goes to the front and the second
// waits. The game stays paused across the change, so the timeline has one pause and one resume.
TEST_F(SimulatedAdsTest, OverlaysWaitTheirTurnUnderOnePause) {
    SimulatedAds& ads = Install(Supply::Ready, Supply::Ready);
    RunFrames(1);
    auto interstitial = LoadedInterstitial();
    std::vector<ShowResult> results;
    interstitial->Show();
    Video().Show("rewardedVideo", [&](ShowResult result) { results.push_back(result); });
    RunFrames(1);
    EXPECT_EQ(ads.Screen().waitingOverlays, 1);
    EXPECT_TRUE(ads.Close());
    // One frame both delivers the close of the first overlay and brings the waiting one to the
    // front.
    RunFrames(1);
    ASSERT_TRUE(ads.Screen().overlay);
    EXPECT_EQ(ads.Screen().overlay->kind, OverlayKind::RewardedVideo);
    // The tolerance is just over one frame of 1/60 s, so time spent waiting would show up as a
    // difference.
    EXPECT_NEAR(ads.Screen().overlay->secondsLeft, 10.0f, 0.02f) << "its countdown starts when it comes to the front";
    // The first ad reports its close while the game is still paused, because another overlay took
    // its place.
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause", "closed"}));
    EXPECT_TRUE(ads.Finish());
    RunFrames(1);
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause", "closed", "resume"}));
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished}));
}

// While an overlay is up the networks insist on the pause, but they end only a pause they began
// themselves.
TEST_F(SimulatedAdsTest, AResumeFromElsewhereWhileAnOverlayShowsIsTakenBack) {
    SimulatedAds& ads = Install(Supply::Ready, Supply::Ready);
    auto interstitial = LoadedInterstitial();
    interstitial->Show();
    RunFrames(1);
    // This adds "resume" to the timeline, and the next frame step answers with a second "pause".
    // Closing the overlay then adds the last "resume" and "closed".
    Application::SetPaused(false); // a stay in the background ends under the overlay
    RunFrames(1);
    EXPECT_TRUE(Application::IsPaused());
    ads.Close();
    RunFrames(1);
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause", "resume", "pause", "resume", "closed"}));

    // Already paused when the overlay comes: that pause is not ours to end.
    timeline.clear();
    auto second = LoadedInterstitial();
    Application::SetPaused(true);
    second->Show();
    RunFrames(1);
    ads.Close();
    RunFrames(1);
    // The one "pause" in the list below came from the test's own call. The overlay added none and
    // so takes none away.
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause", "closed"}));
}

// How a video ends, for each network, and what each network then reports.
TEST_F(SimulatedAdsTest, VideoOutcomesReachBothNetworksAsTheirOwnEvents) {
    // The first four are answers given through the simulation. RunOut lets the countdown end, and
    // FailsOnItsOwn sets the fail chance to 1 and gives no answer.
    enum class Answer { Finish, Skip, Close, Fail, RunOut, FailsOnItsOwn };
    struct Case {
        Answer answer;
        ShowResult videoResult;
        bool rewarded; // display network: a reward before the close
    };
    // Running out counts as watched to the end, so it earns the same as Finish. Closing a video
    // early counts as a skip.
    const Case cases[] = {
        {Answer::Finish, ShowResult::Finished, true}, {Answer::RunOut, ShowResult::Finished, true},
        {Answer::Skip, ShowResult::Skipped, false},   {Answer::Close, ShowResult::Skipped, false},
        {Answer::Fail, ShowResult::Failed, false},    {Answer::FailsOnItsOwn, ShowResult::Failed, false},
    };
    for (const Case& c : cases) {
        // Six endings on two networks make twelve passes. Each installs new networks, so handlers
        // that refer to the last pass's local list belong to objects that have gone quiet.
        for (AdSource source : {AdSource::Display, AdSource::Video}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.answer)) + " on " + ToString(source));
            SimulatedAdsSettings settings = Settings();
            if (c.answer == Answer::FailsOnItsOwn) settings.videoFailChance = 1.0f;
            SimulatedAds& ads = Install(Supply::Ready, Supply::Ready, settings);
            std::vector<std::string> events;
            auto rewarded = Display().RewardedVideo();
            rewarded->onRewarded.Subscribe([&](const Reward& reward) {
                events.push_back("rewarded " + reward.type + " " + std::to_string(static_cast<int>(reward.amount)));
            });
            rewarded->onClosed.Subscribe([&] { events.push_back("closed"); });
            // Loaded in the video network's passes too. Its subscribers write to the same list, so
            // a display event raised by a video placement would break the comparison at the end.
            rewarded->Load({}, "unit-r");
            RunFrames(1);

            if (source == AdSource::Display) {
                ASSERT_TRUE(rewarded->IsLoaded());
                rewarded->Show();
            } else {
                ASSERT_TRUE(Video().IsReady("rewardedVideo"));
                Video().Show("rewardedVideo", [&](ShowResult result) { events.push_back(ToString(result)); });
                EXPECT_FALSE(Video().IsReady("rewardedVideo")) << "a placement is not ready while it shows";
            }
            // The overlay comes up in this frame; before it there is nothing to answer.
            RunFrames(1);
            switch (c.answer) {
            case Answer::Finish: EXPECT_TRUE(ads.Finish()); break;
            case Answer::Skip: EXPECT_TRUE(ads.Skip()); break;
            case Answer::Close: EXPECT_TRUE(ads.Close()); break;
            case Answer::Fail: EXPECT_TRUE(ads.Fail()); break;
            // 600 frames cover the 10 seconds, and the frame after the switch delivers the
            // outcome.
            case Answer::RunOut: RunSeconds(10.0); break;
            case Answer::FailsOnItsOwn: break;
            }
            RunFrames(1);
            EXPECT_FALSE(ads.Screen().overlay);
            EXPECT_FALSE(Application::IsPaused());
            std::vector<std::string> expected;
            if (source == AdSource::Display) {
                // The reward must come before the close, and only for a video seen to its end.
                // Type and amount are the defaults, as Settings() does not set them.
                if (c.rewarded) expected.push_back("rewarded coins 1");
                expected.push_back("closed");
                EXPECT_FALSE(rewarded->IsLoaded()) << "a shown video must be loaded again";
            } else {
                expected.push_back(ToString(c.videoResult));
                // The networks differ here: a placement fills itself again by the next frame,
                // while a rewarded video of the display network waits for another Load.
                EXPECT_TRUE(Video().IsReady("rewardedVideo")) << "the placement is ready again";
            }
            // The full list is compared, so an event delivered twice fails as much as a missing
            // one.
            EXPECT_EQ(events, expected);
        }
    }
}

TEST_F(SimulatedAdsTest, SupplyHoldsReleasesAndWithdrawsAds) {
    SimulatedAds& ads = Install(Supply::NotReady, Supply::NotReady);
    int loads = 0;
    auto interstitial = Display().CreateInterstitial("unit-i");
    interstitial->onLoaded.Subscribe([&] { ++loads; });
    interstitial->Load({});
    auto banner = Display().CreateBanner("unit-b", BannerSize::SmartBanner, BannerPosition::Bottom);
    banner->Load({});
    // Thirty times the 2 second delay of an interstitial, so the supply and not the clock is what
    // holds the load back.
    RunSeconds(60.0);
    EXPECT_FALSE(interstitial->IsLoaded()) << "nothing loads while not ready, however long";
    EXPECT_FALSE(Video().IsReady("video"));
    EXPECT_EQ(ads.DisplayAds().interstitial, "loading");

    // The waiting loads are kept, not dropped, so one frame after the switch they complete without
    // another Load call.
    ads.SetDisplaySupply(Supply::Ready);
    ads.SetVideoSupply(Supply::Ready);
    RunFrames(1);
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ads.Screen().bottom.Shown());
    EXPECT_TRUE(Video().IsReady("video"));
    EXPECT_FALSE(Video().IsReady("elsewhere")) << "an unknown placement is never ready";

    // Withdrawal takes effect inside the call: the checks below run without a frame in between,
    // unlike the release above.
    ads.SetDisplaySupply(Supply::NotReady);
    ads.SetVideoSupply(Supply::NotReady);
    EXPECT_FALSE(interstitial->IsLoaded()) << "loaded ads go back to waiting for fill";
    EXPECT_FALSE(ads.Screen().bottom.Shown());
    EXPECT_FALSE(Video().IsReady("video"));

    // Back to the settings: pending loads take their delay from now.
    ads.SetDisplaySupply(Supply::Settings);
    // The interstitial delay is 2 seconds, counted from the switch. At 1.9 it is still waiting and
    // at 2.1 it has loaded.
    RunSeconds(1.9);
    EXPECT_FALSE(interstitial->IsLoaded());
    RunSeconds(0.2);
    EXPECT_TRUE(interstitial->IsLoaded());
    // The withdrawn ad went back to loading by itself, so onLoaded is raised a second time for the
    // one Load call.
    EXPECT_EQ(loads, 2);
}

TEST_F(SimulatedAdsTest, MissedFillFailsInterstitialsLeavesRewardedUnloadedAndRetriesBanners) {
    SimulatedAdsSettings settings = Settings();
    // A fill of 0 makes each load attempt miss, so what remains to see is how each kind of ad
    // deals with it.
    settings.interstitialFill = settings.rewardedFill = settings.bannerFill = settings.placementFill = 0.0f;
    SimulatedAds& ads = Install(Supply::Settings, Supply::Settings, settings);
    std::vector<std::string> failures;
    auto interstitial = Display().CreateInterstitial("unit-i");
    interstitial->onFailedToLoad.Subscribe([&](const std::string& reason) { failures.push_back(reason); });
    interstitial->Load({});
    Display().RewardedVideo()->Load({}, "unit-r");
    auto banner = Display().CreateBanner("unit-b", BannerSize::SmartBanner, BannerPosition::Top);
    banner->Load({});
    // Ten times the banner's 1 second delay, which leaves room for repeated tries and would show a
    // second failure report if there were one.
    RunSeconds(10.0);
    EXPECT_EQ(failures, (std::vector<std::string>{"No fill"})) << "reported once, not retried by the network";
    EXPECT_EQ(ads.DisplayAds().interstitial, "failed");
    // The rewarded video goes back to idle, where the interstitial is marked as failed.
    EXPECT_EQ(ads.DisplayAds().rewardedVideo, "idle");
    EXPECT_EQ(ads.Screen().top.phase, BannerStripState::Phase::Loading) << "a banner keeps trying";
    EXPECT_FALSE(Video().IsReady("video"));

    // Fill returns: the banner and the placements come; the failed ads stay as they are.
    ads.SetDisplaySupply(Supply::Ready);
    ads.SetVideoSupply(Supply::Ready);
    RunFrames(1);
    EXPECT_TRUE(ads.Screen().top.Shown());
    EXPECT_TRUE(Video().IsReady("video"));
    // Better supply helps only what is still trying. An ad whose load has ended gets no new
    // attempt from it.
    EXPECT_EQ(ads.DisplayAds().interstitial, "failed");
    EXPECT_FALSE(Display().RewardedVideo()->IsLoaded());
}

TEST_F(SimulatedAdsTest, AVideoShownWhileNotReadyFailsAtOnceWithoutAnOverlay) {
    SimulatedAds& ads = Install(Supply::NotReady, Supply::NotReady);
    std::vector<ShowResult> results;
    Video().Show("rewardedVideo", [&](ShowResult result) { results.push_back(result); });
    // Shown without a placement or a callback, so there is nobody to tell about the failure.
    Video().Show();
    Display().RewardedVideo()->Show();
    // Even an immediate failure waits for the frame step, so a callback does not run inside the
    // call that caused it.
    EXPECT_TRUE(results.empty());
    RunFrames(1);
    // One result for three shows: only the first one passed a callback.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));
    EXPECT_FALSE(ads.Screen().overlay);
    EXPECT_TRUE(timeline.empty()) << "no pause";
}

TEST_F(SimulatedAdsTest, ReplacingTheNetworksMidOverlayLetsGoOfThePauseAndSilencesOldObjects) {
    Install(Supply::Ready, Supply::Ready);
    auto interstitial = LoadedInterstitial();
    interstitial->Show();
    RunFrames(1);
    ASSERT_TRUE(Application::IsPaused());
    // Replaces the networks while their overlay is up. The pause they held is let go inside this
    // call, with no frame needed.
    Install(Supply::Ready, Supply::Ready);
    EXPECT_FALSE(Application::IsPaused());
    // Longer than the 5 seconds the overlay had left at most, so a close event from the old
    // countdown would have arrived by now.
    RunSeconds(6.0);
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause", "resume"})) << "the old interstitial never reports";
    // The test still owns the old object, so calls on it must stay harmless after the networks
    // that made it are gone.
    interstitial->Load({});
    RunFrames(1);
    EXPECT_FALSE(interstitial->IsLoaded()) << "objects of networks that are gone stay quiet";
}

TEST_F(SimulatedAdsTest, PlaceholderNeverLoadsAndNamesItsOperationsOnlyWhenAsked) {
    Ads::Install(std::make_unique<PlaceholderAds>());
    bool logging = false;
    // The client asks this function as operations happen, so changing the flag later takes effect
    // without installing anything again.
    Ads::SetPlaceholderLogging([&] { return logging; });
    int events = 0;
    auto banner = Display().CreateBanner("unit-b", BannerSize::SmartBanner, BannerPosition::Top);
    banner->onLoaded.Subscribe([&] { ++events; });
    banner->Load({});
    // The banner was made and loaded with logging off, which is why the list below has no lines
    // for either.
    EXPECT_TRUE(logLines.empty());

    logging = true;
    auto interstitial = Display().CreateInterstitial("unit-i");
    interstitial->onLoaded.Subscribe([&] { ++events; });
    interstitial->onFailedToLoad.Subscribe([&](const std::string&) { ++events; });
    interstitial->Load({});
    auto rewarded = Display().RewardedVideo();
    rewarded->Load({}, "unit-r");
    // 1800 frames, far beyond the load times used for the simulation, and still no load and no
    // failure is reported.
    RunSeconds(30.0);
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(rewarded->IsLoaded());
    interstitial->Show();
    banner->Show();
    EXPECT_EQ(events, 0);
    // One line for each operation since the flag was set, in call order. The two IsLoaded checks
    // above count as operations too, so adding or moving a call there changes this list.
    EXPECT_EQ(logLines, (std::vector<std::string>{"Dummy CreateInterstitial", "Dummy LoadInterstitial",
                                                  "Dummy CreateRewardedVideo", "Dummy LoadRewardedVideo",
                                                  "Dummy IsInterstitialLoaded", "Dummy IsRewardedVideoLoaded",
                                                  "Dummy ShowInterstitial", "Dummy ShowBanner"}));

    std::vector<ShowResult> results;
    EXPECT_FALSE(Video().IsReady("video"));
    Video().Show("rewardedVideo", [&](ShowResult result) { results.push_back(result); });
    RunFrames(1);
    // A caller waiting for the outcome of a video is still answered, so the game does not hang on
    // it.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));
    EXPECT_FALSE(Application::IsPaused());
}

TEST_F(SimulatedAdsTest, TheDefaultPairFollowsTheSettingsAssetAndHeadlessRunsStartNotReady) {
    // The resources root, the headless flag and the window choice outlive this test, so they are
    // kept or reset at its end.
    const auto previousRoot = Resources::Root();
    const auto folder = std::filesystem::temp_directory_path() / ("slidepaint-simads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Resources::SetRoot(folder);
    // A window (not headless) gets the placeholder client unless it asks for the simulation.
    struct Case {
        const char* asset; // nullptr: no asset
        bool headless;
        bool windowAsks;
        bool simulated;
        Supply supply;
        float bannerLoadSeconds;
    };
    // An asset that turns the simulation off wins in both kinds of run. Otherwise a headless run
    // simulates with nothing ready, and a window simulates only when asked, with the supply left
    // to the settings. No asset, or a value of the wrong type, leaves the default load time of 1
    // second.
    const Case cases[] = {
        {R"({"bannerLoadSeconds":4})", true, false, true, Supply::NotReady, 4.0f},
        {R"({"bannerLoadSeconds":4})", false, false, false, Supply::Settings, 0.0f},
        {R"({"bannerLoadSeconds":4})", false, true, true, Supply::Settings, 4.0f},
        {R"({"simulate":false})", false, true, false, Supply::Settings, 0.0f},
        {R"({"simulate":false})", true, false, false, Supply::Settings, 0.0f},
        {nullptr, false, true, true, Supply::Settings, 1.0f},
        {R"({"bannerLoadSeconds":"soon"})", false, true, true, Supply::Settings, 1.0f},
    };
    const bool wasHeadless = Application::isHeadless;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset ? c.asset : "no asset");
        // Without this, the case with no asset would read the file of the case before it.
        std::filesystem::remove(folder / "SimulatedAds.json");
        if (c.asset) std::ofstream(folder / "SimulatedAds.json") << c.asset;
        Application::isHeadless = c.headless;
        SetSimulatedInWindow(c.windowAsks);
        std::unique_ptr<AdNetworks> networks = MakeDefaultNetworks();
        // The cast gives null for other networks, which is how the placeholder is recognised.
        auto* simulated = dynamic_cast<SimulatedAds*>(networks.get());
        ASSERT_EQ(simulated != nullptr, c.simulated);
        // The supply and load time columns mean nothing for the placeholder, so its rows hold
        // fillers there.
        if (!simulated) continue;
        EXPECT_EQ(simulated->DisplaySupply(), c.supply);
        EXPECT_EQ(simulated->VideoSupply(), c.supply);
        EXPECT_EQ(simulated->Settings().bannerLoadSeconds, c.bannerLoadSeconds);
    }
    Application::isHeadless = wasHeadless;
    SetSimulatedInWindow(false);
    EXPECT_TRUE(LogContains("\"SimulatedAds\": bannerLoadSeconds: expected a number")) << "bad data is named";
    Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(folder);
}

TEST_F(SimulatedAdsTest, PostedCallsRunOnTheMainThreadInOrderAtTheFrameStep) {
    Install(Supply::NotReady, Supply::NotReady);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // The worker only posts; it does not touch the two lists itself. The posted calls fill them
    // later on the main thread, so they need no lock.
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            MainThreadQueue::Post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
                // A call posted while delivering waits for the next frame.
                if (i == 0) MainThreadQueue::Post([&] { order.push_back(10); });
            });
    });
    // After the join the three calls are surely queued, so the empty list below shows that posting
    // does not run them.
    worker.join();
    EXPECT_TRUE(order.empty());
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (std::thread::id id : threads) EXPECT_EQ(id, mainThread);
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 10}));
}

TEST_F(SimulatedAdsTest, TheFrameStepSurvivesSceneLoadsAndAClearedWorld) {
    SimulatedAds& ads = Install(Supply::Ready, Supply::Ready);
    SceneManager::Register("Other", [] {});
    // The scene change must not take the step's object with it. Nothing asks for the networks'
    // object to be made again before the next load is due except the ordinary call to Display().
    SceneManager::LoadSceneNow("Other");
    auto interstitial = Display().CreateInterstitial("unit-i");
    interstitial->Load({});
    RunFrames(1);
    EXPECT_TRUE(interstitial->IsLoaded()) << "the step ran after the scene load";
    // A cleared world does remove the step's object. The loaded interstitial belongs to the
    // networks and not to the world, so it can still be shown afterwards.
    World::Clear();
    Display(); // the next use makes the step's object again
    interstitial->Show();
    RunFrames(1);
    EXPECT_TRUE(ads.Screen().overlay);
    EXPECT_TRUE(Application::IsPaused());
}

// The screen built from interface pieces: what it shows follows the simulation each frame, and
// its controls answer it the way the player's taps would.
TEST_F(SimulatedAdsTest, TheScreenViewMirrorsTheSimulationAndItsControlsAnswerIt) {
    Install(Supply::Ready, Supply::Ready);
    // Nothing here creates the view: it comes with the networks' own object, which Install has
    // made.
    auto* view = FindObjectOfType<SimulatedAdsView>();
    ASSERT_NE(view, nullptr);
    auto banner = Display().CreateBanner("unit-top", BannerSize::Leaderboard, BannerPosition::Top);
    int bannerCloses = 0;
    banner->onClosed.Subscribe([&] { ++bannerCloses; });
    banner->Load({});
    auto interstitial = LoadedInterstitial();
    // The frame run while loading the interstitial also loaded the banner and refreshed the view.
    // The argument picks the strip: true for the top, false for the bottom.
    EXPECT_TRUE(view->BannerShown(true));
    EXPECT_FALSE(view->BannerShown(false));
    EXPECT_FALSE(view->OverlayShown());

    interstitial->Show();
    RunFrames(1);
    ASSERT_TRUE(view->OverlayShown());
    EXPECT_EQ(view->Title()->text, "Simulated interstitial");
    EXPECT_EQ(view->Countdown()->text, "Closes in 5 s");
    RunSeconds(2.0);
    // 5 seconds less the 2 that have just run.
    EXPECT_EQ(view->Countdown()->text, "Closes in 3 s");

    // Finds the control by the name of its handler and presses it, so the binding is tested along
    // with the answer. It returns false when no such control can be pressed.
    EXPECT_TRUE(Button::PressBound(SimulatedAdsView::CloseHandler));
    RunFrames(1);
    EXPECT_FALSE(view->OverlayShown());
    EXPECT_EQ(timeline, (std::vector<std::string>{"pause", "resume", "closed"}));
    EXPECT_FALSE(Button::PressBound(SimulatedAdsView::CloseHandler)) << "no close control without an overlay";

    EXPECT_TRUE(Button::PressBound(SimulatedAdsView::BannerTopHandler));
    RunFrames(1);
    EXPECT_EQ(bannerCloses, 1);
    banner->Hide();
    RunFrames(1);
    // The view copies the simulation in the frame step, so the hidden strip disappears only after
    // a frame.
    EXPECT_FALSE(view->BannerShown(true));

    // Other networks: the view shows nothing.
    banner->Show();
    RunFrames(1);
    // The strip has to be visible again first, or the last check would pass without the view
    // having done anything.
    ASSERT_TRUE(view->BannerShown(true));
    // The view outlives the networks it was showing, so it has to look at what is installed now
    // and clear itself when that is not the simulation.
    Ads::Install(std::make_unique<PlaceholderAds>());
    RunFrames(1);
    EXPECT_FALSE(view->BannerShown(true));
}

} // namespace
