// The simulated networks' screen built from interface pieces, so that whatever draws the
// interface draws the ads too: a banner strip at the top and at the bottom, and a full-screen
// overlay with a title, a countdown and a close control. It lives on the ad services'
// persistent object, above every other canvas, mirrors SimulatedAds::Screen() once per frame
// (after the updates) and shows nothing when other networks are installed.
//
// Its controls answer the simulation: the close control is bound to "CloseAd" (so the runner's
// `press CloseAd` works as a tap would) and the strips to "AdBannerTop" / "AdBannerBottom"
// (following a banner).
#pragma once

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class SceneObject;
class Text;
} // namespace Engine

namespace Engine::Ads {

class SimulatedAdsView final : public Component {
public:
    static constexpr int SortingOrder = 30000;
    static constexpr const char* CloseHandler = "CloseAd";
    static constexpr const char* BannerTopHandler = "AdBannerTop";
    static constexpr const char* BannerBottomHandler = "AdBannerBottom";

    void OnCreate() override;
    void OnLateUpdate() override;

    // The parts, for readers and tests: the overlay's title and countdown labels.
    const Text* Title() const { return _title.Get(); }
    const Text* Countdown() const { return _countdown.Get(); }
    bool OverlayShown() const;
    bool BannerShown(bool top) const;

private:
    void Refresh();

    Ref<SceneObject> _overlay, _bannerTop, _bannerBottom;
    Ref<Text> _title, _countdown, _bannerTopLabel, _bannerBottomLabel;
};

} // namespace Engine::Ads
