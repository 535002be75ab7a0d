// The adapter of the video network: a plain video placement and a rewarded video placement.
// The network starts by itself; this adapter only asks whether a placement is ready and shows
// it. Settings asset "ReelAds" (no settings of its own); started once per run by
// Vorl::ReelAdsInitiator, which writes only the settings' start line. Main thread only.
#pragma once

#include <functional>

#include "Vorl/ScriptableSingleton.h"

namespace Vorl {

class ReelAds : public ScriptableSingleton<ReelAds> {
public:
    static constexpr const char* rewardPlacementId = "rewardedVideo";
    static constexpr const char* videoPlacementId = "video";

    template <class V>
    void Fields(V&) {}

    static bool isVideoAvaiable();
    static bool isRewardVideoAvaiable();
    // Shows the network's default placement when the plain video is ready; otherwise says so
    // (always) and answers false.
    static bool ShowVideo();
    // Shows the rewarded placement when it is ready; its outcome calls onFinished, onFailed or
    // onSkipped (each only if set) on the main thread. False when it is not ready.
    static bool ShowRewardVideo(std::function<void()> onFinished = {}, std::function<void()> onFailed = {},
                                std::function<void()> onSkipped = {});
};

} // namespace Vorl
