/*
 * Asks the video network whether a placement is ready before showing it, and reports a refusal by
 * a log line and false. For the rewarded placement, the network's result is passed on to one of
 * the caller's three actions.
 */
#include "Vorl/ReelAds.h"

#include "Engine/Ads/AdServices.h"
#include "Engine/Log.h"
#include "Vorl/Monetization.h"
#include "Vorl/String.h"

namespace Vorl {

bool ReelAds::isVideoAvaiable() { return Engine::Ads::Video().IsReady(videoPlacementId); }

bool ReelAds::isRewardVideoAvaiable() { return Engine::Ads::Video().IsReady(rewardPlacementId); }

bool ReelAds::ShowVideo() {
    if (!isVideoAvaiable()) {
        Engine::Log::Info(String::color("VIDEO is not avaiable!", "00FFFF"));
        return false;
    }
    Engine::Ads::Video().Show();
    return true;
}

bool ReelAds::ShowRewardVideo(std::function<void()> onFinished, std::function<void()> onFailed,
                              std::function<void()> onSkipped) {
    if (!isRewardVideoAvaiable()) {
        Monetization::LogInfo(String::color("VIDEO Rewarded is not avaiable!", "00FFFF"));
        return false;
    }
    // The actions are captured by value, so they outlive this call if the result arrives later.
    // Each is tested first because calling an empty std::function throws.
    Engine::Ads::Video().Show(rewardPlacementId, [onFinished, onFailed, onSkipped](Engine::Ads::ShowResult result) {
        using Engine::Ads::ShowResult;
        switch (result) {
        case ShowResult::Finished:
            if (onFinished) onFinished();
            break;
        case ShowResult::Failed:
            if (onFailed) onFailed();
            break;
        case ShowResult::Skipped:
            if (onSkipped) onSkipped();
            break;
        }
    });
    // Means that the video was requested, not that it was watched.
    return true;
}

} // namespace Vorl
