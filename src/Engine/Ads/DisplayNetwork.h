// The display ad network as the game's platform sees it: banners at the top or bottom of the
// screen, interstitials and one rewarded video shared by the whole process. This is the small
// surface the toolkit's adapter (Vorl::Quill) relies on; an implementation is installed through
// AdServices.h (the simulated network on the desktop and in headless runs, the placeholder
// client in a build without a network).
//
// Objects are made by the network and held by the adapter through shared_ptr. Their events are
// raised on the main thread from the ad services' frame step, never inside one of the calls
// below. After Destroy() an object is inert: its calls do nothing and it raises no more events.
#pragma once

#include <memory>
#include <string>

#include "Engine/Ads/AdEvent.h"

namespace Engine::Ads {

enum class BannerPosition { Top, Bottom };

// The banner size presets of the network.
enum class BannerSize { Banner, SmartBanner, IabBanner, Leaderboard, MediumRectangle };

// "top" / "bottom"; "Banner", "SmartBanner", ... (log lines and state dumps).
const char* ToString(BannerPosition position);
const char* ToString(BannerSize size);

// An ad request. The game asks without targeting, so it carries nothing.
struct AdRequest {};

// What a watched rewarded video earns, as the network reports it.
struct Reward {
    std::string type;
    double amount = 0.0;
};

class IBannerView {
public:
    virtual ~IBannerView() = default;

    // Raised when an ad has been loaded into the view; a view that is not hidden then shows it.
    Event<> onLoaded;
    // Raised when the player comes back after following the banner.
    Event<> onClosed;

    virtual void Load(const AdRequest& request) = 0;
    // A view shows its ad once it has one; Show before the load completes is remembered.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;

    Event<> onLoaded;
    Event<> onClosed;
    // The network's reason, e.g. "No fill".
    Event<std::string> onFailedToLoad;

    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad full screen; an interstitial is shown once. Does nothing unless loaded.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    // A short text naming the ad, for log lines.
    virtual std::string ToString() const = 0;
};

class IRewardedVideoAd {
public:
    virtual ~IRewardedVideoAd() = default;

    Event<> onLoaded;
    // Raised when the video goes away, whether or not it was watched to the end.
    Event<> onClosed;
    // Raised when the video was watched to the end, before onClosed.
    Event<Reward> onRewarded;

    virtual void Load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video full screen. Does nothing unless loaded.
    virtual void Show() = 0;
};

class IDisplayNetwork {
public:
    virtual ~IDisplayNetwork() = default;

    virtual std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                      BannerPosition position) = 0;
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // The one rewarded-video object of the process: every call returns the same object.
    virtual std::shared_ptr<IRewardedVideoAd> RewardedVideo() = 0;
};

} // namespace Engine::Ads
