// The advertising facade: the one place the game asks for ads. It holds two ordered lists of
// ad networks and tries them in order until one shows what was asked for (or answers a
// question about availability). The networks are reached through their adapters, Vorl::ReelAds
// (the video network) and Vorl::Quill (the display network); the adapters are started by their
// initiators, nothing starts the facade. Settings asset "Monetization"
// (Assets/Resources/Monetization.json). Main thread only.
//
//     Vorl::Monetization::instance()->Show(Vorl::AdType::INTERSTITIAL);
//     Vorl::Monetization::instance()->ShowRewardVideo([] { /* watched to the end */ });
//
// When the ad asked for is not available, a network's rewarded video is shown in its place,
// without callbacks (for the display network this also happens for a banner request).
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Vorl/AdType.h"
#include "Vorl/ScriptableSingleton.h"

namespace Vorl {

class Monetization : public ScriptableSingleton<Monetization> {
public:
    enum class AdNetwork { Reel = 0, Quill = 1 };
    // "Reel" / "Quill" (the facade's log lines); another value gives its number.
    static std::string ToString(AdNetwork network);

    bool showVorlLog = false;     // the diagnostic lines of the facade and both adapters
    bool showDummyClient = false; // the "Dummy ..." lines of the display network's placeholder client
    std::vector<AdNetwork> networks{AdNetwork::Reel, AdNetwork::Quill}; // Show, Hide, ShowVideo, isInterstitialAvaiable
    std::vector<AdNetwork> rewardedNetWorks{AdNetwork::Reel,
                                            AdNetwork::Quill}; // ShowRewardVideo, isRewardVideoAvaiable

    template <class V>
    void Fields(V& v) {
        v("showVorlLog", showVorlLog);
        v("showDummyClient", showDummyClient);
        v("networks", networks);
        v("rewardedNetWorks", rewardedNetWorks);
    }

    // Shows the first of `types` that a network can show (see the trial order in the .cpp).
    // True when something was shown.
    bool Show(std::span<const AdType> types);
    template <class... More>
    requires(std::is_same_v<More, AdType>&&...) bool Show(AdType first, More... more) {
        const AdType types[] = {first, more...};
        return Show(std::span<const AdType>(types));
    }
    // Hides banners among `types` (the display network only).
    void Hide(std::span<const AdType> types);
    template <class... More>
    requires(std::is_same_v<More, AdType>&&...) void Hide(AdType first, More... more) {
        const AdType types[] = {first, more...};
        Hide(std::span<const AdType>(types));
    }
    // A full-screen video (the video network's plain video or the display network's
    // interstitial). True when one is shown.
    bool ShowVideo();
    // A rewarded video. Each action may be empty and runs on the main thread when the outcome
    // arrives. Through the video network a finished video calls onCompleted, a failed one
    // onSkipped and one the player skipped onCancelled; through the display network only
    // onCompleted is ever called. True when a video is shown.
    bool ShowRewardVideo(std::function<void()> onCompleted = {}, std::function<void()> onSkipped = {},
                         std::function<void()> onCancelled = {});

    bool isInterstitialAvaiable() const;
    bool isRewardVideoAvaiable() const;

    // The diagnostic lines of the facade and its adapters: written only with showVorlLog.
    static void LogInfo(std::string_view text);
    static void LogWarning(std::string_view text);
};

} // namespace Vorl
