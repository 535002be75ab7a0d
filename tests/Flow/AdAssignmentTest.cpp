// AdAssignment: the 30-second spacing on real time, the once-only pass over the first eligible
// request after an install (saved), and the fall-through of the video on return.
#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/SceneObject.h"
#include "Vorl/AdFixture.h"

using Engine::Ads::SimulatedAdsSettings;

namespace {

// The saved record's file name, used to check the exact text left on disk after quitting.
const std::string RecordFile = "(AdAssignment+Data).ea";

class AdAssignmentTest : public AdTest {
protected:
    // Real time since start-up is now `seconds` (no frames run, as during a stay away).
    static void At(double seconds) { PassTime(seconds - Engine::Time::ReadRealtime()); }
    // Joins source, kind and name of the front overlay, so "video video video" is the video source
    // showing a video of the placement "video", and one comparison checks all three.
    static std::string Showing() {
        const auto front = overlay();
        return front ? std::string(ToString(front->source)) + " " + ToString(front->kind) + " " + front->name
                     : "nothing";
    }
    static bool flag() { return AdAssignment::Data::instance()->firstRequestSkipped; }
    // Overlays can lie on each other, so it closes until Close reports nothing left, with a frame
    // after each.
    void CloseOverlays() {
        while (simulation().Close()) RunFrames(1);
        RunFrames(2);
    }
};

TEST_F(AdAssignmentTest, NothingShowsThroughItDuringTheFirst30Seconds) {
    Simulate(Supply::Ready, Supply::Ready);
    StartQuill();
    // All three entry points share the spacing. The time must stay 0 after each call, since a
    // blocked request that restarted the spacing would push the next one further away.
    for (void (*call)() : {&AdAssignment::ShowAds, &AdAssignment::ForceShowAds, &AdAssignment::ShowReelAds}) {
        At(29.9);
        call();
        EXPECT_EQ(Showing(), "nothing");
        EXPECT_EQ(AdAssignment::lastAdsTime, 0.0f);
    }
    EXPECT_FALSE(flag()) << "a request before the spacing has passed is not the first eligible one";
}

TEST_F(AdAssignmentTest, TheFirstEligibleRequestAfterAFreshInstallIsPassedOverOnce) {
    Simulate(Supply::Ready, Supply::Ready);
    StartQuill();
    At(31.0);
    AdAssignment::ShowAds();
    EXPECT_EQ(Showing(), "nothing");
    EXPECT_TRUE(flag());
    EXPECT_EQ(AdAssignment::lastAdsTime, 0.0f) << "passing over is not a request";

    AdAssignment::ShowAds();
    EXPECT_EQ(Showing(), "video video video") << "the facade's first network";
    EXPECT_FLOAT_EQ(AdAssignment::lastAdsTime, 31.0f);
    CloseOverlays();

    // Counted from the request at 31.0: 60.9 is 29.9 seconds later and blocked, 61.1 is 30.1
    // seconds later and lets the request through.
    At(60.9);
    AdAssignment::ShowAds();
    EXPECT_EQ(Showing(), "nothing");
    At(61.1);
    AdAssignment::ShowAds();
    EXPECT_EQ(Showing(), "video video video");

    // A request that finds nothing still restarts the spacing.
    CloseOverlays();
    simulation().SetVideoSupply(Supply::NotReady);
    simulation().SetDisplaySupply(Supply::NotReady);
    // 38.9 seconds after the last request, so the spacing is met and only the missing supply keeps
    // the screen empty.
    At(100.0);
    AdAssignment::ShowAds();
    EXPECT_EQ(Showing(), "nothing");
    EXPECT_FLOAT_EQ(AdAssignment::lastAdsTime, 100.0f);
}

TEST_F(AdAssignmentTest, ThePassedOverFlagIsSavedAndReadByTheNextRun) {
    Simulate(Supply::Ready, Supply::Ready);
    At(31.0);
    AdAssignment::ShowAds();
    Engine::Application::Quit();
    EXPECT_EQ(ReadData(RecordFile), R"({"firstRequestSkipped":true})");

    // The next run: the first eligible request shows at once.
    AdAssignment::Data::Unload();
    // Unload drops only the record. The static time is reset by hand to stand for a new process,
    // and real time is still past 31, so the request is eligible at once.
    AdAssignment::lastAdsTime = 0.0f;
    AdAssignment::ShowAds();
    EXPECT_EQ(Showing(), "video video video");
}

TEST_F(AdAssignmentTest, ShowReelAdsFallsThroughFourChoicesAndBypassesTheFacadeLists) {
    // Without a "video" placement the video network can offer only its rewarded one, which forces
    // the second choice. The zero interstitial fill below forces the fourth.
    SimulatedAdsSettings rewardedOnly = Quick();
    rewardedOnly.placements = {"rewardedVideo"};
    rewardedOnly.defaultPlacement = "rewardedVideo";
    SimulatedAdsSettings failingInterstitial = Quick();
    failingInterstitial.interstitialFill = 0.0f;
    struct Case {
        Supply display, video;
        SimulatedAdsSettings settings;
        std::string showing;
    };
    const Case cases[] = {
        {Supply::Ready, Supply::Ready, Quick(), "video video video"},
        {Supply::Ready, Supply::Ready, rewardedOnly, "video video rewardedVideo"},
        {Supply::Ready, Supply::NotReady, Quick(), "display interstitial unit-interstitial"},
        {Supply::Settings, Supply::NotReady, failingInterstitial, "display rewardedVideo unit-reward"},
        {Supply::NotReady, Supply::NotReady, Quick(), "nothing"},
    };
    double now = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showing);
        // Each case needs its own supply, so the simulation and Quill are dropped first. Real time
        // and lastAdsTime carry over, which is why `now` grows by 31 per case: 31, 62, 93, 124,
        // 155.
        Engine::Ads::Reset();
        Vorl::Quill::Unload();
        Simulate(c.display, c.video, c.settings);
        StartQuill();
        // With both lists empty, whatever shows cannot have come through them.
        facade().networks = facade().rewardedNetWorks = {};
        now += 31.0;
        At(now);
        AdAssignment::ShowReelAds();
        EXPECT_EQ(Showing(), c.showing);
        EXPECT_FLOAT_EQ(AdAssignment::lastAdsTime, static_cast<float>(now)) << "restarted whatever was shown";
        EXPECT_FALSE(flag()) << "the once-only pass belongs to ShowAds";
    }
}

TEST_F(AdAssignmentTest, ShowReelAdsThatFoundNothingStillBlocksTheNext30Seconds) {
    Engine::Ads::SimulatedAds& ads = Simulate(Supply::NotReady, Supply::NotReady);
    StartQuill();
    At(31.0);
    AdAssignment::ShowReelAds();
    ads.SetVideoSupply(Supply::Ready);
    RunFrames(1);
    At(60.9);
    AdAssignment::ShowReelAds();
    EXPECT_EQ(Showing(), "nothing");
    At(61.1);
    AdAssignment::ShowReelAds();
    EXPECT_EQ(Showing(), "video video video");
}

TEST_F(AdAssignmentTest, ForceShowAdsUsesOnlyTheVideoNetworkAndRestartsOnlyOnSuccess) {
    Engine::Ads::SimulatedAds& ads = Simulate(Supply::Ready, Supply::NotReady);
    StartQuill();
    At(31.0);
    AdAssignment::ForceShowAds();
    EXPECT_EQ(Showing(), "nothing") << "the display network's interstitial is not asked";
    EXPECT_EQ(AdAssignment::lastAdsTime, 0.0f);
    ads.SetVideoSupply(Supply::Ready);
    RunFrames(1);
    // Only 9 seconds after the failed call at 31.0. Had that failure restarted the spacing, this
    // request would be blocked.
    At(40.0);
    AdAssignment::ForceShowAds();
    EXPECT_EQ(Showing(), "video video video");
    EXPECT_FLOAT_EQ(AdAssignment::lastAdsTime, 40.0f);
}

// The return from the background asks from inside the resume callback, before the next frame:
// the spacing must be measured on the time of the return, not on the last frame's.
struct AskOnReturn : Engine::Component {
    void OnApplicationPause(bool paused) override {
        if (!paused) AdAssignment::ShowReelAds();
    }
};

TEST_F(AdAssignmentTest, TheSpacingReadsRealTimeAtTheMomentOfTheCall) {
    Simulate(Supply::Ready, Supply::Ready);
    StartQuill();
    Engine::SceneObject::Create("returning")->AddComponent<AskOnReturn>();
    RunFrames(1);
    Engine::Application::SetPaused(true);
    // No frame runs between this and the resume, so the last frame's time is still far below 30
    // and a spacing measured on it would block the request.
    PassTime(40.0);
    Engine::Application::SetPaused(false);
    EXPECT_EQ(Showing(), "video video video");
    EXPECT_GT(AdAssignment::lastAdsTime, 40.0f);
}

} // namespace
