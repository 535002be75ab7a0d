/*
 * Stands in for both networks with objects that do little more than log the operation when
 * placeholder logging is on. The display objects raise no events and report nothing as loaded, so
 * a caller waiting for a load hears neither success nor failure. The video side logs nothing, but
 * answers a Show that carries a callback with a posted Failed result.
 */
#include "Engine/Ads/PlaceholderAds.h"

#include "Engine/Ads/MainThreadQueue.h"
#include "Engine/Log.h"

namespace Engine::Ads {
namespace {

void Say(const char* operation) {
    if (PlaceholderLogging()) Log::Info(std::string("Dummy ") + operation);
}

class PlaceholderBanner final : public IBannerView {
public:
    void Load(const AdRequest&) override { Say("LoadBanner"); }
    void Show() override { Say("ShowBanner"); }
    void Hide() override { Say("HideBanner"); }
    void Destroy() override { Say("DestroyBanner"); }
};

class PlaceholderInterstitial final : public IInterstitialAd {
public:
    void Load(const AdRequest&) override { Say("LoadInterstitial"); }
    bool IsLoaded() const override {
        // A query counts as an operation too, so a caller that polls gets one line per poll while
        // logging is on.
        Say("IsInterstitialLoaded");
        return false;
    }
    void Show() override { Say("ShowInterstitial"); }
    void Destroy() override { Say("DestroyInterstitial"); }
    std::string ToString() const override { return "PlaceholderInterstitial"; }
};

class PlaceholderRewarded final : public IRewardedVideoAd {
public:
    void Load(const AdRequest&, const std::string&) override { Say("LoadRewardedVideo"); }
    bool IsLoaded() const override {
        Say("IsRewardedVideoLoaded");
        return false;
    }
    void Show() override { Say("ShowRewardedVideo"); }
};

class PlaceholderDisplay final : public IDisplayNetwork {
public:
    std::shared_ptr<IBannerView> CreateBanner(const std::string&, BannerSize, BannerPosition) override {
        Say("CreateBanner");
        return std::make_shared<PlaceholderBanner>();
    }
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string&) override {
        Say("CreateInterstitial");
        return std::make_shared<PlaceholderInterstitial>();
    }
    std::shared_ptr<IRewardedVideoAd> RewardedVideo() override {
        // Made on the first call and kept, so the creation line is logged once per network object.
        if (!_rewarded) {
            Say("CreateRewardedVideo");
            _rewarded = std::make_shared<PlaceholderRewarded>();
        }
        return _rewarded;
    }

private:
    std::shared_ptr<PlaceholderRewarded> _rewarded;
};

class PlaceholderVideo final : public IVideoNetwork {
public:
    bool IsReady(const std::string&) const override { return false; }
    void Show() override {}
    void Show(const std::string&, std::function<void(ShowResult)> onResult) override {
        // Posted rather than called here, so the handler runs from the frame step after Show has
        // returned. The call keeps its own copy of the callback, because the parameter is gone by
        // then.
        if (onResult) MainThreadQueue::Post([onResult] { onResult(ShowResult::Failed); });
    }
};

} // namespace

PlaceholderAds::PlaceholderAds()
    : _display(std::make_unique<PlaceholderDisplay>()), _video(std::make_unique<PlaceholderVideo>()) {}
PlaceholderAds::~PlaceholderAds() = default;
IDisplayNetwork& PlaceholderAds::Display() { return *_display; }
IVideoNetwork& PlaceholderAds::Video() { return *_video; }

} // namespace Engine::Ads
