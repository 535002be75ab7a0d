/*
 * Holds back three kinds of ad request by one shared time stamp, so a restart by one of them
 * delays the others too.
 */
#include "Flow/AdAssignment.h"

#include "Engine/Time.h"
#include "Vorl/Monetization.h"
#include "Vorl/Quill.h"
#include "Vorl/ReelAds.h"

namespace {
// Real seconds since start-up, read now: this also runs from the resume callback, before the
// next frame has updated Time::realtimeSinceStartup.
double Now() { return Engine::Time::ReadRealtime(); }
} // namespace

// A stamp of 42 opens the gate at 72 exactly.
bool AdAssignment::SpacingHasPassed() { return Now() >= static_cast<double>(lastAdsTime) + adsFreq(); }

void AdAssignment::TryShowAds() {
    if (!SpacingHasPassed()) return;
    Data& data = *Data::instance();
    // The stamp stays as it was, so the next call can ask without a further wait.
    if (!data.firstRequestSkipped) {
        data.firstRequestSkipped = true;
        return;
    }
    Vorl::Monetization::instance()->Show(Vorl::AdType::INTERSTITIAL);
    lastAdsTime = static_cast<float>(Now());
}

void AdAssignment::ForceShowAds() {
    if (!SpacingHasPassed()) return;
    // The rewarded video is tried only if the plain one returns false; if both do, the next call
    // may retry at once.
    if (Vorl::ReelAds::ShowVideo() || Vorl::ReelAds::ShowRewardVideo()) lastAdsTime = static_cast<float>(Now());
}

void AdAssignment::ShowReelAds() {
    if (!SpacingHasPassed()) return;
    (void)(Vorl::ReelAds::ShowVideo() || Vorl::ReelAds::ShowRewardVideo() ||
           Vorl::Quill::Show(Vorl::AdType::INTERSTITIAL) || Vorl::Quill::ShowRewardVideo());
    lastAdsTime = static_cast<float>(Now());
}
