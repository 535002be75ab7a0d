// The settings of the simulated ad networks (settings asset "SimulatedAds",
// Assets/Resources/SimulatedAds.json): which networks a run gets, how quickly and how often
// ads load, how long they show and how often a video fails, so that every path of the game's
// ad code can be reached on the desktop. Times are real seconds; chances are 0..1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Ads {

struct SimulatedAdsSettings {
    bool simulate = true;    // false: the placeholder client, as in a build without a network
    uint32_t randomSeed = 0; // fill and failure draws; 0 draws a seed per run

    // Display network. A banner load without fill tries again after the same delay; an
    // interstitial load without fill fails with "No fill"; a rewarded video load without fill
    // leaves the video unloaded until it is loaded again.
    float bannerLoadSeconds = 1.0f;
    float bannerFill = 1.0f;
    float interstitialLoadSeconds = 2.0f;
    float interstitialFill = 1.0f;
    float rewardedLoadSeconds = 3.0f;
    float rewardedFill = 1.0f;
    std::string rewardType = "coins";
    float rewardAmount = 1.0f;

    // Video network: its placements, the one its plain Show uses, and how each becomes ready
    // (again after every showing; a miss tries again after the same delay).
    std::vector<std::string> placements{"video", "rewardedVideo"};
    std::string defaultPlacement = "video";
    float placementLoadSeconds = 2.0f;
    float placementFill = 1.0f;

    // Showing: countdowns of the full-screen overlay (an overlay closes itself when its
    // countdown ends; a video then counts as watched to the end) and the chance that a video
    // fails as it starts.
    float interstitialSeconds = 5.0f;
    float videoSeconds = 15.0f;
    float videoFailChance = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("simulate", simulate);
        v("randomSeed", randomSeed);
        v("bannerLoadSeconds", bannerLoadSeconds);
        v("bannerFill", bannerFill);
        v("interstitialLoadSeconds", interstitialLoadSeconds);
        v("interstitialFill", interstitialFill);
        v("rewardedLoadSeconds", rewardedLoadSeconds);
        v("rewardedFill", rewardedFill);
        v("rewardType", rewardType);
        v("rewardAmount", rewardAmount);
        v("placements", placements);
        v("defaultPlacement", defaultPlacement);
        v("placementLoadSeconds", placementLoadSeconds);
        v("placementFill", placementFill);
        v("interstitialSeconds", interstitialSeconds);
        v("videoSeconds", videoSeconds);
        v("videoFailChance", videoFailChance);
    }

    // The asset from the resources; a missing or unreadable one is logged and the defaults
    // are used.
    static SimulatedAdsSettings Load();
};

} // namespace Engine::Ads
