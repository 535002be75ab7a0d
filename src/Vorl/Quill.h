// The adapter of the display network: a top banner, a bottom banner, one interstitial and one
// rewarded video, each made and remade by this adapter. Settings asset "Quill"
// (Assets/Resources/Quill.json) with the network's unit ids; started once per run by
// Vorl::QuillInitiator. The facade (Vorl::Monetization) is its only caller in the game.
//
// After start there is always one of each ad in flight or ready: a closed banner, interstitial
// or rewarded video is replaced by a freshly requested one. The one exception is an
// interstitial whose load failed: it is not requested again until a shown one closes, so the
// network offers no interstitial for the rest of the run. Banners are hidden when they arrive
// (unless the settings say otherwise) and stay hidden until a Show asks for them.
//
// The network's events reach the handlers below on the main thread. The handles and actions
// are static: there is one display network per process. Lines marked "logged" in the .cpp are
// written only with Monetization's showVorlLog.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "Engine/Ads/DisplayNetwork.h"
#include "Vorl/AdSize.h"
#include "Vorl/AdType.h"
#include "Vorl/ScriptableSingleton.h"

namespace Vorl {

class Quill : public ScriptableSingleton<Quill> {
public:
    static constexpr int adUnitIdLength = 38; // length of a unit id of the display network

    AdSize bannerTopSize = AdSize::SMART_BANNER;
    AdSize bannerBottomSize = AdSize::SMART_BANNER;
    // Unit ids of this build; the IOS ones belong to another platform and are not read here.
    std::string bannerTopAndroid, bannerBottomAndroid, interstitialAndroid, rewardVideoAndroid;
    std::string bannerTopIOS, bannerBottomIOS, interstitialIOS, rewardVideoIOS;
    bool showBannerTopOnLoaded = false;    // keep the top banner visible when it has loaded
    bool showBannerBottomOnLoaded = false; // keep the bottom banner visible when it has loaded
    bool showInstertitialOnLoaded = false; // show the first interstitial as soon as it has loaded (once per run)

    template <class V>
    void Fields(V& v) {
        v("bannerTopSize", bannerTopSize);
        v("bannerBottomSize", bannerBottomSize);
        v("bannerTopAndroid", bannerTopAndroid);
        v("bannerBottomAndroid", bannerBottomAndroid);
        v("interstitialAndroid", interstitialAndroid);
        v("rewardVideoAndroid", rewardVideoAndroid);
        v("bannerTopIOS", bannerTopIOS);
        v("bannerBottomIOS", bannerBottomIOS);
        v("interstitialIOS", interstitialIOS);
        v("rewardVideoIOS", rewardVideoIOS);
        v("showBannerTopOnLoaded", showBannerTopOnLoaded);
        v("showBannerBottomOnLoaded", showBannerBottomOnLoaded);
        v("showInstertitialOnLoaded", showInstertitialOnLoaded);
    }

    // The actions of the rewarded video being shown. Only OnVideoRewarded is ever called by
    // this network; the other two are kept for symmetry with the facade.
    static inline std::function<void()> OnVideoRewarded, OnVideoSkipped, OnVideoCancelled;

    // The network's objects in use; empty until the adapter has started.
    static inline std::shared_ptr<Engine::Ads::IBannerView> bannerTopHandle, bannerBottomHandle;
    static inline std::shared_ptr<Engine::Ads::IInterstitialAd> interstitialHandle;
    static inline std::shared_ptr<Engine::Ads::IRewardedVideoAd> rewardVideoHandle;

    static bool isAndroid() { return true; }
    // The unit ids this build uses.
    const std::string& bannerTop() const { return bannerTopAndroid; }
    const std::string& bannerBottom() const { return bannerBottomAndroid; }
    const std::string& interstitial() const { return interstitialAndroid; }
    const std::string& rewardVideo() const { return rewardVideoAndroid; }
    // True when the id is empty or holds no blank (the settings editor's check).
    static bool Validate(std::string_view adUnitId);
    static constexpr const char* InvalidIdMessage = "Incorect Id, your id can't contains space.";
    // bannerTop for the top position, bannerBottom otherwise.
    const std::string& GetBanner(Engine::Ads::BannerPosition position) const;
    static Engine::Ads::BannerSize GetAdSize(AdSize size);

    // Start: the default line, "Init quill", then OnAdInitialize.
    void OnInitialized() override;
    // Requests the rewarded video, both banners and the interstitial; an error stops the
    // remaining steps with one line.
    void OnAdInitialize();

    // For each type in order: an interstitial is always tried; a banner only while nothing
    // earlier succeeded. True when something was shown.
    static bool Show(std::span<const AdType> types);
    template <class... More>
    requires(std::is_same_v<More, AdType>&&...) static bool Show(AdType first, More... more) {
        const AdType types[] = {first, more...};
        return Show(std::span<const AdType>(types));
    }
    // The same loop hiding banners (an interstitial cannot be hidden).
    static bool Hide(std::span<const AdType> types);
    template <class... More>
    requires(std::is_same_v<More, AdType>&&...) static bool Hide(AdType first, More... more) {
        const AdType types[] = {first, more...};
        return Hide(std::span<const AdType>(types));
    }
    // A banner that exists but has not loaded yet counts as shown (it appears when it loads).
    static bool ShowBanner(std::shared_ptr<Engine::Ads::IBannerView>& banner);
    static bool HideBanner(std::shared_ptr<Engine::Ads::IBannerView>& banner);
    // Shows the loaded rewarded video with these actions; false when none is loaded.
    static bool ShowRewardVideo(std::function<void()> onComplete = {}, std::function<void()> onSkipped = {},
                                std::function<void()> onCancelled = {});

    void CreateBanner(std::shared_ptr<Engine::Ads::IBannerView>& banner, const std::string& uid,
                      Engine::Ads::BannerPosition position, AdSize size);
    void CreateInterstitial();
    void CreateVideoReward();

    // Drops the asset, the handles, the actions and the subscriptions (tests and tools only).
    static void Unload();

private:
    struct Subscriptions;
    static Subscriptions& Subscribed();
};

} // namespace Vorl
