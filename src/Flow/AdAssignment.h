// The 30-second spacing of the ad requests of the menu and of the return from the background
// (the game's interstitials between levels are paced by GameManager instead). `lastAdsTime` is
// the real time of the last request, for the run; nothing is shown through this class during
// the first 30 s after start-up. The first eligible request after a fresh install is passed
// over, once: that flag is saved (AdAssignment::Data). Main thread only.
#pragma once

#include "Vorl/Serializable.h"

class AdAssignment {
public:
    // Seconds of real time since start-up at the last request.
    static inline float lastAdsTime = 0.0f;
    // Shortest spacing of two requests, in seconds.
    static float adsFreq() { return 30.0f; }

    // Once the spacing has passed: on a fresh install the first call only marks the saved flag
    // and shows nothing; afterwards it asks the facade for an interstitial and restarts the
    // spacing, whether or not one was shown.
    static void TryShowAds();
    static void ShowAds() { TryShowAds(); }
    // Once the spacing has passed: the video network's plain video, else its rewarded video;
    // the spacing restarts only if one was shown.
    static void ForceShowAds();
    // Once the spacing has passed: the first of the video network's plain video, its rewarded
    // video, the display network's interstitial and its rewarded video that can be shown
    // (bypassing the facade's lists); the spacing restarts even if none could.
    static void ShowReelAds();

    // The saved part: whether the first eligible request after the install has been passed
    // over. File "(AdAssignment+Data)" plus the device extension.
    class Data : public Vorl::Serializable<Data> {
    public:
        static constexpr const char* fullName = "AdAssignment+Data";
        bool firstRequestSkipped = false;
        template <class V>
        void Fields(V& v) {
            v("firstRequestSkipped", firstRequestSkipped);
        }
    };

private:
    static bool SpacingHasPassed();
};
