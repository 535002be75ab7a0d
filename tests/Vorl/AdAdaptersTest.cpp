// The display adapter's life with its network (start, arrivals, replacements, a failed load,
// an error during start, the placeholder client's lines) and the initiators in a small scene.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Engine/Ads/PlaceholderAds.h"
#include "Engine/Find.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Vorl/AdFixture.h"
#include "Vorl/QuillInitiator.h"
#include "Vorl/ReelAdsInitiator.h"
#include "Vorl/String.h"

using Engine::Ads::BannerPosition;
using Engine::Ads::BannerSize;
using Vorl::AdType;
using Vorl::Quill;
using Vorl::String;

namespace {

// Drives the display adapter Quill against simulated ad networks and judges it by its exact log
// lines, the simulated screen and the handles it holds. A test installs networks with a chosen
// supply, starts the adapter and then runs frames, because arrivals, replacements and rewards come
// through as frames are stepped. The adapter's state is static, so tests that repeat the start
// must reset the networks and unload the assets themselves. Further tests use a network that
// throws when asked for a banner, the placeholder client, and scenes that hold the initiators.
class AdAdaptersTest : public AdTest {};

TEST_F(AdAdaptersTest, StartRequestsOneOfEachAndBannersHideWhenTheyArriveUnlessKept) {
    struct Case {
        const char* asset;
        bool topShown, bottomShown;
        BannerSize topSize, bottomSize;
    };
    // The size numbers are read from the asset: 0 gives Banner, 3 Leaderboard and 4
    // MediumRectangle, while 9 and an absent value both give SmartBanner. A missing show flag
    // means the banner is hidden on arrival.
    const Case cases[] = {
        {R"({"bannerTopSize":3,"bannerBottomSize":0})", false, false, BannerSize::Leaderboard, BannerSize::Banner},
        {R"({"showBannerBottomOnLoaded":true,"bannerBottomSize":9})", false, true, BannerSize::SmartBanner,
         BannerSize::SmartBanner},
        {R"({"showBannerTopOnLoaded":true,"bannerTopSize":4})", true, false, BannerSize::MediumRectangle,
         BannerSize::SmartBanner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        Engine::Ads::Reset();
        // Without the unload, the next Init would do nothing, as the end of this loop shows, and
        // the newly written asset would go unread.
        Quill::Unload();
        logLines.clear();
        WriteAsset("Quill", c.asset);
        // Holding back the supply keeps arrival lines out of the log, so the start's own lines can
        // be compared as a complete list.
        Engine::Ads::SimulatedAds& ads = Simulate(Supply::NotReady, Supply::NotReady);
        Quill::Init();
        // Comparing the whole list also fixes the order: the rewarded video first, then both
        // banners, then the interstitial. The test with the broken banners relies on this order.
        EXPECT_EQ(logLines,
                  (std::vector<std::string>{String::blue("----------Quill---------- Initialized"), "Init quill",
                                            String::red("Request VIDEO REWARD!"), String::red("Request BANNER"),
                                            String::red("Request BANNER"), String::red("Request INTERSTITIAL!")}));
        // Time alone must not complete a load while the supply is held back.
        RunSeconds(5.0);
        EXPECT_EQ(ads.Screen().top.phase, Engine::Ads::BannerStripState::Phase::Loading);
        logLines.clear();

        ads.SetDisplaySupply(Supply::Ready);
        // The load times from Quick are zero, so one frame is enough once the supply is ready.
        RunFrames(1);
        EXPECT_EQ(Lines("BANNER_TOP was loaded"), 1);
        EXPECT_EQ(Lines("BANNER_BOTTOM was loaded"), 1);
        EXPECT_EQ(Lines("Reward video ads LOADED!"), 1);
        EXPECT_EQ(Lines("INTERTSTITIAL was loaded"), 1);
        const Engine::Ads::ScreenState screen = ads.Screen();
        EXPECT_EQ(screen.top.Shown(), c.topShown);
        EXPECT_EQ(screen.bottom.Shown(), c.bottomShown);
        EXPECT_EQ(screen.top.size, c.topSize);
        EXPECT_EQ(screen.bottom.size, c.bottomSize);
        EXPECT_FALSE(screen.overlay) << "nothing is shown by the start itself";

        logLines.clear();
        Quill::Init();
        EXPECT_TRUE(logLines.empty()) << "the adapter starts once per run";
    }
}

TEST_F(AdAdaptersTest, ClosedAdsAreReplacedByFreshRequestsWithOneSetOfHandlers) {
    Engine::Ads::SimulatedAds& ads = Simulate(Supply::Ready, Supply::NotReady);
    StartQuill();

    // A banner the player followed: destroyed and made again, hidden again on arrival, with
    // one handler per view (a second round logs one arrival, not two).
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Banners are hidden when they arrive, so this one has to be shown before it can be
        // pressed.
        Quill::ShowBanner(Quill::bannerBottomHandle);
        const auto followed = Quill::bannerBottomHandle;
        ASSERT_TRUE(ads.PressBanner(BannerPosition::Bottom));
        // Cleared after the press and before the frames, so the lines counted below come from the
        // replacement alone.
        logLines.clear();
        RunFrames(2);
        EXPECT_NE(Quill::bannerBottomHandle, followed);
        EXPECT_EQ(Lines(String::red("Request BANNER")), 1);
        EXPECT_EQ(Lines("BANNER_BOTTOM was loaded"), 1);
        // Only the pressed banner is replaced; the top one keeps its view and logs no new arrival.
        EXPECT_EQ(Lines("BANNER_TOP was loaded"), 0);
        EXPECT_FALSE(ads.Screen().bottom.Shown());
    }

    // A shown interstitial that closes: a new one is requested and loads.
    const auto firstInterstitial = Quill::interstitialHandle;
    ASSERT_TRUE(Quill::Show(AdType::INTERSTITIAL));
    RunFrames(1);
    ads.Close();
    // The new request is counted after this point, which shows that it is made while frames run
    // and not inside Close.
    logLines.clear();
    RunFrames(2);
    EXPECT_NE(Quill::interstitialHandle, firstInterstitial);
    EXPECT_EQ(Lines(String::red("Request INTERSTITIAL!")), 1);
    EXPECT_EQ(Lines("INTERTSTITIAL was loaded"), 1);
    EXPECT_TRUE(Quill::interstitialHandle->IsLoaded());

    // The shared rewarded video: reloaded after each showing, its action called once per reward.
    int rewards = 0;
    for (int round = 0; round < 2; ++round) {
        // Each round passes its own action. If the first stayed registered, round two would call
        // both and the total would be 3 instead of 2.
        ASSERT_TRUE(Quill::ShowRewardVideo([&] { ++rewards; }));
        RunFrames(1);
        ads.Finish();
        // The reward line is expected after this clear, so the reward reaches the adapter during
        // the next frames.
        logLines.clear();
        RunFrames(2);
        EXPECT_EQ(Lines("Reward user: 1"), 1);
        EXPECT_EQ(Lines("No need subscribe new event for Reward Video Ads"), 1);
        EXPECT_EQ(Lines("Reward video ads LOADED!"), 1);
    }
    EXPECT_EQ(rewards, 2);
}

TEST_F(AdAdaptersTest, AFailedInterstitialLoadIsReportedAndNotRequestedAgain) {
    Engine::Ads::SimulatedAdsSettings settings = Quick();
    // A fill of zero makes every interstitial load fail. The supply has to be Settings here, so
    // that the fill decides instead of a forced ready or not ready state.
    settings.interstitialFill = 0.0f;
    Simulate(Supply::Settings, Supply::NotReady, settings);
    StartQuill();
    EXPECT_EQ(CountLog("Failed to load interstitital, reason: No fill"), 1);
    RunSeconds(120.0);
    // The log has not been cleared since the start, so the one line is the start's own request and
    // two minutes of frames added no retry.
    EXPECT_EQ(Lines(String::red("Request INTERSTITIAL!")), 1);
    logLines.clear();
    EXPECT_FALSE(Quill::Show(AdType::INTERSTITIAL));
    // The unit id in this line comes from the asset the fixture wrote. Show must log this one line
    // and nothing else.
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"INTERSTITIAL wasn't loaded.SimulatedInterstitial(unit-interstitial)"}));
}

TEST_F(AdAdaptersTest, ShowInterstitialOnLoadedShowsOnlyTheFirstOfTheRun) {
    WriteAsset("Quill", R"({"showInstertitialOnLoaded":true})");
    Engine::Ads::SimulatedAds& ads = Simulate(Supply::Ready, Supply::NotReady);
    StartQuill();
    ASSERT_TRUE(ads.Screen().overlay);
    EXPECT_EQ(ads.Screen().overlay->kind, Engine::Ads::OverlayKind::Interstitial);
    // The flag is switched off in the loaded settings after the first showing, which is what keeps
    // the replacement from opening by itself.
    EXPECT_FALSE(Quill::instance()->showInstertitialOnLoaded);
    ads.Close();
    RunFrames(3);
    EXPECT_TRUE(Quill::interstitialHandle->IsLoaded()) << "the replacement loaded";
    EXPECT_FALSE(ads.Screen().overlay) << "and waits to be asked for";
}

// Display networks that fail at one step of the adapter's start.
class BrokenBanners final : public Engine::Ads::AdNetworks, Engine::Ads::IDisplayNetwork {
public:
    explicit BrokenBanners(std::unique_ptr<Engine::Ads::SimulatedAds> inner) : _inner(std::move(inner)) {}
    // Returning itself routes the adapter's display requests through the overrides below, while
    // videos and time go to the inner networks. The private base converts here because this is a
    // member of the class.
    IDisplayNetwork& Display() override { return *this; }
    Engine::Ads::IVideoNetwork& Video() override { return _inner->Video(); }
    // The inner networks must still be stepped, or the rewarded video requested before the error
    // would never load.
    void Step(double now) override { _inner->Step(now); }
    std::shared_ptr<Engine::Ads::IBannerView> CreateBanner(const std::string&, BannerSize, BannerPosition) override {
        // The text of this exception must reappear at the end of the adapter's error line.
        throw std::runtime_error("no banner slots");
    }
    std::shared_ptr<Engine::Ads::IInterstitialAd> CreateInterstitial(const std::string& id) override {
        return _inner->Display().CreateInterstitial(id);
    }
    std::shared_ptr<Engine::Ads::IRewardedVideoAd> RewardedVideo() override {
        return _inner->Display().RewardedVideo();
    }

private:
    std::unique_ptr<Engine::Ads::SimulatedAds> _inner;
};

TEST_F(AdAdaptersTest, AnErrorDuringStartIsLoggedAndSkipsTheRemainingSteps) {
    Engine::Ads::Install(std::make_unique<BrokenBanners>(
        std::make_unique<Engine::Ads::SimulatedAds>(Quick(), Supply::Ready, Supply::NotReady)));
    // Init has to catch the error itself, since an exception leaving it would end the test here.
    StartQuill();
    EXPECT_EQ(Lines("[Quill] Some error occured: no banner slots"), 1);
    // The rewarded video is requested before the banners, so it exists and loads; the interstitial
    // comes after them and is never reached.
    EXPECT_TRUE(Quill::rewardVideoHandle && Quill::rewardVideoHandle->IsLoaded()) << "the step before the error ran";
    EXPECT_FALSE(Quill::interstitialHandle) << "the steps after it did not";
    EXPECT_EQ(Lines(String::red("Request INTERSTITIAL!")), 0);
}

TEST_F(AdAdaptersTest, ThePlaceholderClientSpeaksOnlyWithShowDummyClient) {
    for (bool dummyLines : {false, true}) {
        SCOPED_TRACE(dummyLines);
        Engine::Ads::Reset();
        Quill::Unload();
        // The showDummyClient flag lives in this asset, so the old copy must go before the second
        // pass can see the rewritten file.
        Vorl::Monetization::Unload();
        WriteAsset("Monetization", dummyLines ? R"({"showDummyClient":true})" : "{}");
        Engine::Ads::Install(std::make_unique<Engine::Ads::PlaceholderAds>());
        logLines.clear();
        StartQuill();
        // One line for each of the two banners, against a single interstitial.
        EXPECT_EQ(Lines("Dummy CreateBanner"), dummyLines ? 2 : 0);
        EXPECT_EQ(Lines("Dummy LoadInterstitial"), dummyLines ? 1 : 0);
        // Nothing ever loads: only a banner's show is "done" (it waits for an ad that never comes).
        EXPECT_FALSE(Vorl::Monetization::instance()->Show(AdType::INTERSTITIAL));
        // Showing a banner succeeds without a loaded ad, unlike the interstitial above.
        EXPECT_TRUE(Vorl::Monetization::instance()->Show(AdType::BANNER_BOTTOM));
        EXPECT_FALSE(Vorl::Monetization::instance()->isRewardVideoAvaiable());
        EXPECT_EQ(Lines("Dummy ShowBanner"), dummyLines ? 1 : 0);
    }
}

// Initiators placed in a scene of their own, as the first scene of a run would hold them.
TEST_F(AdAdaptersTest, InitiatorsStartEachAdapterOnceAndSurviveSceneLoads) {
    Simulate(Supply::Ready, Supply::Ready);
    // Both scenes use the same builder, so loading the second one brings a duplicate of each
    // initiator, as returning to a first scene would.
    auto placeInitiators = [] {
        Engine::SceneObject::Create("Quill Initiator")->AddComponent<Vorl::QuillInitiator>();
        Engine::SceneObject::Create("Reel Initiator")->AddComponent<Vorl::ReelAdsInitiator>();
    };
    Engine::SceneManager::Register("AdsFirst", placeInitiators);
    Engine::SceneManager::Register("AdsSecond", placeInitiators);
    Engine::SceneManager::LoadSceneNow("AdsFirst");
    EXPECT_FALSE(Quill::interstitialHandle) << "nothing starts before the first frame";
    RunFrames(1);
    EXPECT_TRUE(Quill::interstitialHandle) << "started before the first frame step";
    Vorl::QuillInitiator* first = Vorl::QuillInitiator::instance.Get();
    ASSERT_NE(first, nullptr);

    // This load is requested rather than done at once, so the frames after it cover the load, the
    // duplicates' waking and their removal.
    Engine::SceneManager::LoadScene("AdsSecond");
    RunFrames(3);
    EXPECT_EQ(Vorl::QuillInitiator::instance.Get(), first) << "the first initiator survived the load";
    EXPECT_EQ(Engine::FindObjectsOfType<Vorl::QuillInitiator>().size(), 1u) << "the copy destroyed itself";
    EXPECT_EQ(Engine::FindObjectsOfType<Vorl::ReelAdsInitiator>().size(), 1u);
    // The log is never cleared in this test, so a count of one covers both scenes.
    EXPECT_EQ(Lines(String::blue("----------Quill---------- Initialized")), 1);
    EXPECT_EQ(Lines(String::blue("----------ReelAds---------- Initialized")), 1);
    EXPECT_EQ(Lines("Init quill"), 1);
}

} // namespace
