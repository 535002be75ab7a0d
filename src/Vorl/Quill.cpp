// The display adapter. Sections: [SECTION] Settings helpers, [SECTION] Event handlers,
// [SECTION] Start and requests, [SECTION] Show and hide.
#include "Vorl/Quill.h"

#include <exception>

#include "Engine/Ads/AdServices.h"
#include "Engine/Log.h"
#include "Vorl/Monetization.h"
#include "Vorl/String.h"

namespace Vorl {

using Engine::Ads::BannerPosition;

// The ids of the handlers subscribed to the objects in use, for unsubscribing them.
struct Quill::Subscriptions {
    // Each id is overwritten when its ad is remade, so it has to be used for unsubscribing before
    // that. The rewarded video has no ids here, because its handlers stay subscribed across
    // requests.
    int topLoaded = 0, topClosed = 0;
    int bottomLoaded = 0, bottomClosed = 0;
    int interstitialLoaded = 0, interstitialClosed = 0, interstitialFailed = 0;
};

// The one set of ids, built on first use and returned by reference so that the Create methods
// write into it and the closed handlers, which hold no adapter object, read it back.
Quill::Subscriptions& Quill::Subscribed() {
    static Subscriptions subscriptions;
    return subscriptions;
}

namespace {

void Logged(std::string_view text) { Monetization::LogInfo(text); }
void LoggedWarning(std::string_view text) { Monetization::LogWarning(text); }

// Returns the static slot itself, not a copy, so a caller can put a new view into it. A position
// other than Top means the bottom one.
std::shared_ptr<Engine::Ads::IBannerView>& HandleAt(BannerPosition position) {
    return position == BannerPosition::Top ? Quill::bannerTopHandle : Quill::bannerBottomHandle;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// [SECTION] Settings helpers
// ------------------------------------------------------------------------------------------------

bool Quill::Validate(std::string_view adUnitId) {
    // Compares against the six ASCII blanks directly, so the result does not depend on the locale.
    // "ab cd" fails at its third character; an empty id never enters the loop and passes. The
    // length is not checked.
    for (char c : adUnitId)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return false;
    return true;
}

const std::string& Quill::GetBanner(BannerPosition position) const {
    return position == BannerPosition::Top ? bannerTop() : bannerBottom();
}

Engine::Ads::BannerSize Quill::GetAdSize(AdSize size) {
    using Engine::Ads::BannerSize;
    switch (size) {
    case AdSize::BANNER: return BannerSize::Banner;
    case AdSize::SMART_BANNER: return BannerSize::SmartBanner;
    case AdSize::IAB_BANNER: return BannerSize::IabBanner;
    case AdSize::LEADERBOARD: return BannerSize::Leaderboard;
    case AdSize::MEDIUM_RECTANGLE: return BannerSize::MediumRectangle;
    }
    // Reached when the value matches no case above, for example a number cast to AdSize that names
    // none of the sizes.
    return BannerSize::SmartBanner;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Event handlers
// ------------------------------------------------------------------------------------------------
// Called by the network on the main thread.

namespace {

// Runs for each view that loads, replacements included, and reads the settings each time, so a
// changed flag applies from the next load.
void HandleBannerLoaded(BannerPosition position) {
    const bool top = position == BannerPosition::Top;
    Logged(top ? "BANNER_TOP was loaded" : "BANNER_BOTTOM was loaded");
    const Quill& settings = *Quill::instance();
    const bool keepShown = top ? settings.showBannerTopOnLoaded : settings.showBannerBottomOnLoaded;
    // The slot can be empty, since Unload resets it; then only the log line is written.
    if (auto& banner = HandleAt(position); banner && !keepShown) banner->Hide();
}

void HandleInterstitialLoaded() {
    auto& interstitial = Quill::interstitialHandle;
    // Leaves before the log line too, so the line below means that an interstitial was really
    // ready.
    if (!interstitial || !interstitial->IsLoaded()) return;
    if (Quill& settings = *Quill::instance(); settings.showInstertitialOnLoaded) {
        interstitial->Show();
        // Cleared in the settings object in memory, so the replacement requested after this one
        // closes waits for a call to Show.
        settings.showInstertitialOnLoaded = false;
    }
    Logged("INTERTSTITIAL was loaded");
}

void HandleInterstitialFailedToLoad(const std::string& message) {
    // Not retried: the next interstitial is requested when a shown one closes.
    Engine::Log::Warning("Failed to load interstitital, reason: " + message);
}

void HandleRewardVideoLoaded() { Logged("Reward video ads LOADED!"); }

// The action takes no argument: the amount goes only to the log. The action stays set afterwards,
// until the next ShowRewardVideo or Unload replaces it.
void HandleUserRewarded(const Engine::Ads::Reward& reward) {
    Logged("Reward user: " + String::format("{0}", reward.amount));
    if (Quill::OnVideoRewarded) Quill::OnVideoRewarded();
}

} // namespace

// ------------------------------------------------------------------------------------------------
// [SECTION] Start and requests
// ------------------------------------------------------------------------------------------------

void Quill::OnInitialized() {
    ScriptableSingleton<Quill>::OnInitialized();
    // The lambda looks the flag up when it is called, not here, so it does not freeze the value
    // the setting has at start.
    Engine::Ads::SetPlaceholderLogging([] { return Monetization::instance()->showDummyClient; });
    Engine::Log::Info("Init quill");
    OnAdInitialize();
}

// The steps run in order and share one try block: if the top banner throws, the rewarded video
// requested before it stays in use, while the bottom banner and the interstitial are not
// requested.
void Quill::OnAdInitialize() {
    try {
        CreateVideoReward();
        CreateBanner(bannerTopHandle, bannerTop(), BannerPosition::Top, bannerTopSize);
        CreateBanner(bannerBottomHandle, bannerBottom(), BannerPosition::Bottom, bannerBottomSize);
        CreateInterstitial();
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("[Quill] Some error occured: ") + error.what());
    }
}

// Serves both the first request and each later one: the closed handler calls it again to load the
// next video.
void Quill::CreateVideoReward() {
    const Engine::Ads::AdRequest request;
    // Has to be read before the next line fills the handle; afterwards it would be true even on
    // the first call and no handler would be subscribed.
    const bool subscribed = rewardVideoHandle != nullptr;
    rewardVideoHandle = Engine::Ads::Display().RewardedVideo();
    // Relies on RewardedVideo() handing out the same object each time, so the first subscriptions
    // still hold. Subscribing again on each request would run the reward action twice after the
    // second request, three times after the third.
    if (!subscribed) {
        // A closed video (watched or not) is replaced by a new request.
        rewardVideoHandle->onClosed.Subscribe([] { Quill::instance()->CreateVideoReward(); });
        rewardVideoHandle->onRewarded.Subscribe(HandleUserRewarded);
        rewardVideoHandle->onLoaded.Subscribe(HandleRewardVideoLoaded);
    } else {
        Logged("No need subscribe new event for Reward Video Ads");
    }
    // Loading comes after the subscriptions, so an event raised during the call already finds its
    // handlers.
    rewardVideoHandle->Load(request, rewardVideo());
    Logged(String::red("Request VIDEO REWARD!"));
}

// Fills the given slot with a new view, subscribes to it and starts its load. The closed handler
// comes back here with the same slot, so each view sets up its own replacement.
void Quill::CreateBanner(std::shared_ptr<Engine::Ads::IBannerView>& banner, const std::string& uid,
                         BannerPosition position, AdSize size) {
    const Engine::Ads::AdRequest request;
    banner = Engine::Ads::Display().CreateBanner(uid, GetAdSize(size), position);
    Subscriptions& ids = Subscribed();
    // References into the shared ids, so the two assignments below store into the top or bottom
    // pair without further branching.
    int& loaded = position == BannerPosition::Top ? ids.topLoaded : ids.bottomLoaded;
    int& closed = position == BannerPosition::Top ? ids.topClosed : ids.bottomClosed;
    // Captures only the position and looks the slot up again when the event comes, so it works on
    // the view then in use and keeps no reference to this call's parameters.
    closed = banner->onClosed.Subscribe([position] {
        // The player came back from the banner's page: this view is done, make a new one.
        auto& handle = HandleAt(position);
        if (!handle) return;
        Subscriptions& subscribed = Subscribed();
        // Both ids must be used before CreateBanner runs below, since it overwrites them with
        // those of the new view.
        handle->onClosed.Unsubscribe(position == BannerPosition::Top ? subscribed.topClosed : subscribed.bottomClosed);
        handle->onLoaded.Unsubscribe(position == BannerPosition::Top ? subscribed.topLoaded : subscribed.bottomLoaded);
        handle->Destroy();
        Quill& settings = *Quill::instance();
        settings.CreateBanner(handle, settings.GetBanner(position), position,
                              position == BannerPosition::Top ? settings.bannerTopSize : settings.bannerBottomSize);
    });
    loaded = banner->onLoaded.Subscribe([position] { HandleBannerLoaded(position); });
    banner->Load(request);
    Logged(String::red("Request BANNER"));
}

void Quill::CreateInterstitial() {
    // Drops an interstitial still held from an earlier call. After a close the slot is already
    // empty, so this does nothing.
    if (interstitialHandle) interstitialHandle->Destroy();
    const Engine::Ads::AdRequest request;
    interstitialHandle = Engine::Ads::Display().CreateInterstitial(interstitial());
    Subscriptions& ids = Subscribed();
    ids.interstitialClosed = interstitialHandle->onClosed.Subscribe([] {
        auto& handle = Quill::interstitialHandle;
        if (!handle) return;
        Subscriptions& subscribed = Subscribed();
        handle->onClosed.Unsubscribe(subscribed.interstitialClosed);
        handle->onLoaded.Unsubscribe(subscribed.interstitialLoaded);
        handle->onFailedToLoad.Unsubscribe(subscribed.interstitialFailed);
        handle->Destroy();
        // Emptying the slot keeps the check at the top of CreateInterstitial from destroying the
        // same object a second time.
        handle.reset();
        Quill::instance()->CreateInterstitial();
    });
    ids.interstitialLoaded = interstitialHandle->onLoaded.Subscribe(HandleInterstitialLoaded);
    ids.interstitialFailed = interstitialHandle->onFailedToLoad.Subscribe(HandleInterstitialFailedToLoad);
    interstitialHandle->Load(request);
    Logged(String::red("Request INTERSTITIAL!"));
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Show and hide
// ------------------------------------------------------------------------------------------------

bool Quill::Show(std::span<const AdType> types) {
    bool result = false;
    for (AdType type : types) {
        switch (type) {
        case AdType::INTERSTITIAL:
            if (interstitialHandle && interstitialHandle->IsLoaded()) {
                result = true;
                interstitialHandle->Show();
                Logged(String::color("SHOW INTERSTITIAL", "FF0000"));
            } else {
                Logged(std::string("INTERSTITIAL wasn't loaded.") +
                       (interstitialHandle ? interstitialHandle->ToString() : std::string()));
            }
            break;
        case AdType::BANNER_BOTTOM:
            if (!result) result = ShowBanner(bannerBottomHandle);
            break;
        case AdType::BANNER_TOP:
            if (!result) result = ShowBanner(bannerTopHandle);
            break;
        }
    }
    return result;
}

// One call hides at most one banner: for BANNER_TOP, BANNER_BOTTOM the bottom one is touched only
// if the top slot is empty. An interstitial in the list adds a warning and leaves the result as it
// was.
bool Quill::Hide(std::span<const AdType> types) {
    bool result = false;
    for (AdType type : types) {
        switch (type) {
        case AdType::INTERSTITIAL: LoggedWarning("Can't hide INTERSTITIAL"); break;
        case AdType::BANNER_BOTTOM:
            if (!result) result = HideBanner(bannerBottomHandle);
            break;
        case AdType::BANNER_TOP:
            if (!result) result = HideBanner(bannerTopHandle);
            break;
        }
    }
    return result;
}

bool Quill::ShowBanner(std::shared_ptr<Engine::Ads::IBannerView>& banner) {
    if (!banner) {
        LoggedWarning("BANNER wasn't loaded!\n Show failed.");
        return false;
    }
    banner->Show();
    // The banner is told apart by the address of its slot, so callers must pass the static handle
    // itself; a copy of the top handle would be logged as BOTTOM.
    Logged(String::color(String::format("SHOW BANNER_{0}", &banner == &bannerTopHandle ? "TOP" : "BOTTOM"), "FF0000"));
    return true;
}

bool Quill::HideBanner(std::shared_ptr<Engine::Ads::IBannerView>& banner) {
    if (!banner) {
        LoggedWarning("BANNER wasn't loaded!\n Hide failed.");
        return false;
    }
    banner->Hide();
    // The game hides its banners every few seconds for a minute: the two lines are made once.
    static const std::string hiddenTop = String::color(String::format("HIDE BANNER_{0}", "TOP"), "FF0000");
    static const std::string hiddenBottom = String::color(String::format("HIDE BANNER_{0}", "BOTTOM"), "FF0000");
    Logged(&banner == &bannerTopHandle ? hiddenTop : hiddenBottom);
    return true;
}

bool Quill::ShowRewardVideo(std::function<void()> onComplete, std::function<void()> onSkipped,
                            std::function<void()> onCancelled) {
    // Tested before the actions are stored, so a refused call leaves those of an earlier video in
    // place.
    if (!rewardVideoHandle || !rewardVideoHandle->IsLoaded()) return false;
    // All three are replaced, even by empty ones, so no action of an earlier video survives. They
    // are set before Show so that the reward handler finds them.
    OnVideoRewarded = std::move(onComplete);
    OnVideoSkipped = std::move(onSkipped);
    OnVideoCancelled = std::move(onCancelled);
    rewardVideoHandle->Show();
    return true;
}

void Quill::Unload() {
    bannerTopHandle.reset();
    bannerBottomHandle.reset();
    interstitialHandle.reset();
    rewardVideoHandle.reset();
    OnVideoRewarded = OnVideoSkipped = OnVideoCancelled = nullptr;
    // An id means something only to the object that issued it, so the ids go together with the
    // handles.
    Subscribed() = Subscriptions{};
    ScriptableSingleton<Quill>::Unload();
}

} // namespace Vorl
