// The ad facade over the simulated networks: which network serves each request, the stand-in
// rewarded video, banner hiding, availability, the outcome actions of a rewarded video, and
// the facade's log lines.
#include <gtest/gtest.h>

#include "Vorl/AdFixture.h"
#include "Vorl/String.h"

using Engine::Ads::AdSource;
using Engine::Ads::OverlayKind;
using Engine::Ads::SimulatedAdsSettings;
using Network = Vorl::Monetization::AdNetwork;
using Vorl::AdType;

namespace {

class MonetizationTest : public AdTest {
protected:
    // A fresh run: networks, adapters and captured lines as at start-up, then the display
    // adapter started.
    void Start(Supply display, Supply video, SimulatedAdsSettings settings = Quick()) {
        Engine::Ads::Reset();
        Vorl::Quill::Unload();
        Vorl::Monetization::Unload();
        Simulate(display, video, std::move(settings));
        StartQuill();
        logLines.clear();
    }
    // The display network's interstitial fails to load; its rewarded video and banners load.
    static SimulatedAdsSettings FailingInterstitial() {
        SimulatedAdsSettings settings = Quick();
        settings.interstitialFill = 0.0f;
        return settings;
    }
    // The video network has only its rewarded placement (the plain video is never ready).
    static SimulatedAdsSettings RewardedPlacementOnly() {
        SimulatedAdsSettings settings = Quick();
        settings.placements = {"rewardedVideo"};
        settings.defaultPlacement = "rewardedVideo";
        return settings;
    }
    // What is in front after the frame that shows it: "display interstitial", "video
    // rewardedVideo", ... or "nothing".
    std::string Showing() {
        RunFrames(1);
        const auto front = overlay();
        return front ? std::string(ToString(front->source)) + " " + ToString(front->kind) : "nothing";
    }
};

const std::string NotAvailable = Vorl::String::color("VIDEO is not avaiable!", "00FFFF");

TEST_F(MonetizationTest, ShowTriesTheNetworksInOrderAndFallsBackToARewardedVideo) {
    struct Case {
        const char* what;
        Supply display, video;
        SimulatedAdsSettings settings;
        std::vector<Network> networks;
        std::vector<AdType> types;
        bool result;
        std::string showing;
        const char* line;       // the facade's line
        bool videoNetworkAsked; // its "not available" line appears
    };
    const std::string reel = "Call [Show(params AdType[] types)] successful with network: Reel";
    const std::string quill = "Call [Show(params AdType[] types)] successful with network: Quill";
    const std::string none = "No network match with result: Show(params AdType[] types)";
    const std::vector<Network> both{Network::Reel, Network::Quill};
    // One case a row reads better as a table.
    // clang-format off
    const Case cases[] = {
        {"video network ready", Supply::Ready, Supply::Ready, Quick(), both, {AdType::INTERSTITIAL}, true,
         "video video", reel.c_str(), false},
        {"only its rewarded placement", Supply::Ready, Supply::Ready, RewardedPlacementOnly(), both,
         {AdType::INTERSTITIAL}, true, "video video", reel.c_str(), true},
        {"display interstitial", Supply::Ready, Supply::NotReady, Quick(), both, {AdType::INTERSTITIAL}, true,
         "display interstitial", quill.c_str(), true},
        {"display rewarded in place of a failed interstitial", Supply::Settings, Supply::NotReady,
         FailingInterstitial(), both, {AdType::INTERSTITIAL}, true, "display rewardedVideo", quill.c_str(), true},
        {"nothing anywhere", Supply::NotReady, Supply::NotReady, Quick(), both, {AdType::INTERSTITIAL}, false,
         "nothing", none.c_str(), true},
        {"display first by the list", Supply::Ready, Supply::Ready, Quick(), {Network::Quill, Network::Reel},
         {AdType::INTERSTITIAL}, true, "display interstitial", quill.c_str(), false},
        {"no networks listed", Supply::Ready, Supply::Ready, Quick(), {}, {AdType::INTERSTITIAL}, false, "nothing",
         none.c_str(), false},
        {"a banner never asks the video network", Supply::Ready, Supply::NotReady, Quick(), both,
         {AdType::BANNER_BOTTOM}, true, "nothing", quill.c_str(), false},
        {"an interstitial before a banner wins", Supply::Ready, Supply::NotReady, Quick(), {Network::Quill},
         {AdType::BANNER_BOTTOM, AdType::INTERSTITIAL}, true, "display interstitial", quill.c_str(), false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.display, c.video, c.settings);
        facade().networks = c.networks;
        EXPECT_EQ(facade().Show(std::span<const AdType>(c.types)), c.result);
        EXPECT_EQ(Lines(c.line), 1);
        EXPECT_EQ(Lines(NotAvailable), c.videoNetworkAsked ? 1 : 0);
        EXPECT_EQ(Showing(), c.showing);
    }
}

TEST_F(MonetizationTest, ABannerRequestShowsTheBannerOrElseTheRewardedVideo) {
    Start(Supply::Ready, Supply::Ready);
    EXPECT_FALSE(simulation().Screen().bottom.Shown()) << "banners are hidden when they arrive";
    EXPECT_TRUE(facade().Show(AdType::BANNER_BOTTOM));
    EXPECT_EQ(Showing(), "nothing");
    EXPECT_TRUE(simulation().Screen().bottom.Shown());
    EXPECT_FALSE(simulation().Screen().top.Shown());
    EXPECT_TRUE(Vorl::ReelAds::isVideoAvaiable()) << "the video network was not used";
    EXPECT_EQ(Lines(Vorl::String::color("SHOW BANNER_BOTTOM", "FF0000")), 1);

    // Without a bottom banner the display network's rewarded video stands in, without actions.
    Vorl::Quill::bannerBottomHandle.reset();
    logLines.clear();
    EXPECT_TRUE(facade().Show(AdType::BANNER_BOTTOM));
    EXPECT_EQ(Lines("BANNER wasn't loaded!\n Show failed."), 1);
    EXPECT_EQ(Showing(), "display rewardedVideo");
    EXPECT_TRUE(simulation().Finish());
    RunFrames(1);
    EXPECT_EQ(Lines("Reward user: 1"), 1) << "the network still rewards; no game action was bound";
}

TEST_F(MonetizationTest, HideHidesTheFirstBannerItCanAndOnlyThroughTheDisplayNetwork) {
    Start(Supply::Ready, Supply::Ready);
    auto shown = [&] {
        const auto screen = simulation().Screen();
        return std::make_pair(screen.bottom.Shown(), screen.top.Shown());
    };
    facade().Show(AdType::BANNER_TOP);
    facade().Show(AdType::BANNER_BOTTOM);
    ASSERT_EQ(shown(), std::make_pair(true, true));
    logLines.clear();

    facade().Hide(AdType::BANNER_BOTTOM, AdType::BANNER_TOP);
    EXPECT_EQ(shown(), std::make_pair(false, true)) << "only the bottom banner, when there is one";
    EXPECT_EQ(Lines(Vorl::String::color("HIDE BANNER_BOTTOM", "FF0000")), 1);
    EXPECT_EQ(Lines("Call [Hide(params AdType[] types)] successful with network: Quill"), 1);

    Vorl::Quill::bannerBottomHandle.reset();
    facade().Hide(AdType::BANNER_BOTTOM, AdType::BANNER_TOP);
    EXPECT_EQ(shown().second, false) << "without a bottom banner the top one is hidden";
    EXPECT_EQ(Lines("BANNER wasn't loaded!\n Hide failed."), 1);

    facade().Show(AdType::BANNER_TOP);
    logLines.clear();
    facade().Hide(AdType::INTERSTITIAL);
    EXPECT_EQ(Lines("Can't hide INTERSTITIAL"), 1);
    EXPECT_EQ(Lines("No network match with result: [Hide(params AdType[] types)]"), 1);
    facade().networks = {Network::Reel};
    facade().Hide(AdType::BANNER_TOP);
    EXPECT_EQ(shown().second, true) << "the video network has no banners";
    EXPECT_EQ(Lines("No network match with result: [Hide(params AdType[] types)]"), 2);
}

TEST_F(MonetizationTest, ShowVideoWantsAVideoOrAnInterstitialNeverARewardedVideo) {
    struct Case {
        const char* what;
        Supply display, video;
        SimulatedAdsSettings settings;
        bool result;
        std::string showing;
        const char* line;
    };
    const Case cases[] = {
        {"video network", Supply::Ready, Supply::Ready, Quick(), true, "video video",
         "Call [ShowVideo()] successful with network: Reel"},
        {"display interstitial", Supply::Ready, Supply::NotReady, Quick(), true, "display interstitial",
         "Call [ShowVideo()] successful with network: Quill"},
        {"only a rewarded video", Supply::Settings, Supply::NotReady, FailingInterstitial(), false, "nothing",
         "No network match with result: [ShowVideo()]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.display, c.video, c.settings);
        EXPECT_EQ(facade().ShowVideo(), c.result);
        EXPECT_EQ(Lines(c.line), 1);
        EXPECT_EQ(Showing(), c.showing);
    }
}

// The actions handed to ShowRewardVideo: exactly the one the outcome names, at the frame step,
// and none for a skipped or cancelled video on the display network.
TEST_F(MonetizationTest, ARewardedVideoCallsTheActionItsOutcomeNames) {
    enum class Answer { Finish, Skip, Close, Fail };
    struct Case {
        Network network;
        Answer answer;
        const char* called; // "" for none
    };
    const Case cases[] = {
        {Network::Reel, Answer::Finish, "completed"},  {Network::Reel, Answer::Fail, "skipped"},
        {Network::Reel, Answer::Skip, "cancelled"},    {Network::Reel, Answer::Close, "cancelled"},
        {Network::Quill, Answer::Finish, "completed"}, {Network::Quill, Answer::Skip, ""},
        {Network::Quill, Answer::Close, ""},           {Network::Quill, Answer::Fail, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vorl::Monetization::ToString(c.network) + " " + std::to_string(static_cast<int>(c.answer)));
        Start(Supply::Ready, Supply::Ready);
        facade().rewardedNetWorks = {c.network};
        std::vector<std::string> called;
        ASSERT_TRUE(facade().ShowRewardVideo([&] { called.push_back("completed"); },
                                             [&] { called.push_back("skipped"); },
                                             [&] { called.push_back("cancelled"); }));
        EXPECT_EQ(Lines("Call [ShowRewardVideo()] successful with network: " + Vorl::Monetization::ToString(c.network)),
                  1);
        EXPECT_EQ(Showing(), c.network == Network::Reel ? "video rewardedVideo" : "display rewardedVideo");
        switch (c.answer) {
        case Answer::Finish: simulation().Finish(); break;
        case Answer::Skip: simulation().Skip(); break;
        case Answer::Close: simulation().Close(); break;
        case Answer::Fail: simulation().Fail(); break;
        }
        EXPECT_TRUE(called.empty()) << "nothing runs inside the answer";
        RunFrames(1);
        EXPECT_EQ(called,
                  std::string(c.called).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.called});
        RunSeconds(10.0);
        EXPECT_EQ(called.size(), std::string(c.called).empty() ? 0u : 1u) << "no second call later";
    }

    // Nothing ready: false, and no action ever runs.
    Start(Supply::NotReady, Supply::NotReady);
    bool any = false;
    EXPECT_FALSE(facade().ShowRewardVideo([&] { any = true; }, [&] { any = true; }, [&] { any = true; }));
    RunSeconds(1.0);
    EXPECT_FALSE(any);
    EXPECT_EQ(Lines(Vorl::String::color("VIDEO Rewarded is not avaiable!", "00FFFF")), 1);
    EXPECT_EQ(Lines("No network match with result: [ShowRewardVideo()]"), 1);
}

TEST_F(MonetizationTest, AvailabilityFollowsEachListAndWhatIsLoaded) {
    struct Case {
        const char* what;
        Supply display, video;
        SimulatedAdsSettings settings;
        std::vector<Network> list;
        bool interstitial, rewarded;
    };
    const std::vector<Network> both{Network::Reel, Network::Quill};
    const Case cases[] = {
        {"all ready", Supply::Ready, Supply::Ready, Quick(), both, true, true},
        {"display only", Supply::Ready, Supply::NotReady, Quick(), both, true, true},
        {"video only", Supply::NotReady, Supply::Ready, Quick(), both, true, true},
        {"video only, display listed", Supply::NotReady, Supply::Ready, Quick(), {Network::Quill}, false, false},
        {"failed interstitial", Supply::Settings, Supply::NotReady, FailingInterstitial(), both, false, true},
        {"nothing", Supply::NotReady, Supply::NotReady, Quick(), both, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.display, c.video, c.settings);
        facade().networks = facade().rewardedNetWorks = c.list;
        EXPECT_EQ(facade().isInterstitialAvaiable(), c.interstitial);
        EXPECT_EQ(facade().isRewardVideoAvaiable(), c.rewarded);
    }
    // The lists are independent.
    Start(Supply::NotReady, Supply::Ready);
    facade().networks = {Network::Quill};
    EXPECT_FALSE(facade().isInterstitialAvaiable());
    EXPECT_TRUE(facade().isRewardVideoAvaiable());
}

TEST_F(MonetizationTest, WithoutTheLogSwitchOnlyTheAlwaysWrittenLinesRemain) {
    WriteAsset("Monetization", R"({"showVorlLog":false})");
    Start(Supply::NotReady, Supply::NotReady);
    EXPECT_FALSE(facade().Show(AdType::INTERSTITIAL));
    EXPECT_TRUE(facade().Show(AdType::BANNER_BOTTOM)) << "a banner still waiting for its ad counts as shown";
    facade().Hide(AdType::INTERSTITIAL);
    EXPECT_FALSE(facade().ShowRewardVideo());
    EXPECT_EQ(logLines, (std::vector<std::string>{NotAvailable})) << "the video network's line is always written";

    // The adapter's start lines: the always-written ones only.
    Engine::Ads::Reset();
    Vorl::Quill::Unload();
    logLines.clear();
    Simulate(Supply::Settings, Supply::NotReady, FailingInterstitial());
    StartQuill();
    EXPECT_EQ(logLines, (std::vector<std::string>{Vorl::String::blue("----------Quill---------- Initialized"),
                                                  "Init quill", "Failed to load interstitital, reason: No fill"}));
}

} // namespace
