// The facade's trial loops. Each loop walks its list of networks in order and stops at the
// first network that succeeds; a network value it does not know is passed over.
#include "Vorl/Monetization.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Vorl/Quill.h"
#include "Vorl/ReelAds.h"

namespace Vorl {

std::string Monetization::ToString(AdNetwork network) {
    switch (network) {
    case AdNetwork::Reel: return "Reel";
    case AdNetwork::Quill: return "Quill";
    }
    return std::to_string(static_cast<int>(network));
}

// The caller builds the text before the switch is tested, so a line made by joining strings costs
// its allocation even when logging is off.
void Monetization::LogInfo(std::string_view text) {
    if (instance()->showVorlLog) Engine::Log::Info(text);
}

void Monetization::LogWarning(std::string_view text) {
    if (instance()->showVorlLog) Engine::Log::Warning(text);
}

// Order in networks decides the outcome, and each network's rewarded fallback is tried before the
// next network gets a turn. With Reel first, an interstitial request can therefore end in Reel's
// rewarded video although Quill has an interstitial ready.
bool Monetization::Show(std::span<const AdType> types) {
    const bool wantsInterstitial = std::find(types.begin(), types.end(), AdType::INTERSTITIAL) != types.end();
    for (AdNetwork network : networks) {
        bool shown = false;
        switch (network) {
        case AdNetwork::Reel:
            // The video network has no banners: it only stands in for an interstitial.
            if (wantsInterstitial) shown = ReelAds::ShowVideo() || ReelAds::ShowRewardVideo();
            break;
        // Quill receives the whole list of types, and its rewarded video follows when none of them
        // could be shown.
        case AdNetwork::Quill: shown = Quill::Show(types) || Quill::ShowRewardVideo(); break;
        }
        if (shown) {
            LogInfo("Call [Show(params AdType[] types)] successful with network: " + ToString(network));
            return true;
        }
    }
    LogInfo("No network match with result: Show(params AdType[] types)");
    return false;
}

// Only a Quill entry in networks can hide anything; without one the call just logs that nothing
// matched.
void Monetization::Hide(std::span<const AdType> types) {
    for (AdNetwork network : networks) {
        if (network == AdNetwork::Quill && Quill::Hide(types)) {
            // The game hides its banners every few seconds for a minute: the line is made once.
            static const std::string hidden =
                "Call [Hide(params AdType[] types)] successful with network: " + ToString(AdNetwork::Quill);
            LogInfo(hidden);
            return;
        }
    }
    LogInfo("No network match with result: [Hide(params AdType[] types)]");
}

bool Monetization::ShowVideo() {
    for (AdNetwork network : networks) {
        bool shown = false;
        switch (network) {
        case AdNetwork::Reel: shown = ReelAds::ShowVideo(); break;
        case AdNetwork::Quill: shown = Quill::Show(AdType::INTERSTITIAL); break;
        }
        if (shown) {
            LogInfo("Call [ShowVideo()] successful with network: " + ToString(network));
            return true;
        }
    }
    LogInfo("No network match with result: [ShowVideo()]");
    return false;
}

bool Monetization::ShowRewardVideo(std::function<void()> onCompleted, std::function<void()> onSkipped,
                                   std::function<void()> onCancelled) {
    // Walks rewardedNetWorks, so rewarded videos can have a different order from the other ads.
    for (AdNetwork network : rewardedNetWorks) {
        bool shown = false;
        switch (network) {
        // The callbacks are passed on without std::move, because a network that shows nothing must
        // leave them intact for the next one.
        case AdNetwork::Reel: shown = ReelAds::ShowRewardVideo(onCompleted, onSkipped, onCancelled); break;
        case AdNetwork::Quill: shown = Quill::ShowRewardVideo(onCompleted, onSkipped, onCancelled); break;
        }
        if (shown) {
            LogInfo("Call [ShowRewardVideo()] successful with network: " + ToString(network));
            return true;
        }
    }
    LogInfo("No network match with result: [ShowRewardVideo()]");
    return false;
}

// False does not mean that Show will fail, since Show may still fall back to a rewarded video,
// which is not asked about here.
bool Monetization::isInterstitialAvaiable() const {
    for (AdNetwork network : networks) {
        if (network == AdNetwork::Reel && ReelAds::isVideoAvaiable()) return true;
        // The handle may be empty, so it is tested before IsLoaded is called on it.
        if (network == AdNetwork::Quill && Quill::interstitialHandle && Quill::interstitialHandle->IsLoaded())
            return true;
    }
    return false;
}

bool Monetization::isRewardVideoAvaiable() const {
    for (AdNetwork network : rewardedNetWorks) {
        if (network == AdNetwork::Reel && ReelAds::isRewardVideoAvaiable()) return true;
        if (network == AdNetwork::Quill && Quill::rewardVideoHandle && Quill::rewardVideoHandle->IsLoaded())
            return true;
    }
    return false;
}

} // namespace Vorl
