/*
 * Builds the two banner strips and the overlay once, hidden, out of ordinary interface objects,
 * and then keeps them in step with the simulation. Each late update asks whether there is anything
 * to show or to hide; if so, Refresh takes one snapshot from Screen() and writes visibility, sizes
 * and texts from it. Taps travel the other way: the buttons call PressBanner or Close on the
 * simulation and change nothing here, so their effect appears with a later snapshot.
 */
#include "Engine/Ads/SimulatedAdsView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Ads/SimulatedAds.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/GraphicRaycaster.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Engine::Ads {
namespace {

// Where a part sits in its parent (see RectTransform).
struct Layout {
    Vector2 anchorMin, anchorMax, position, size;
    Vector2 pivot{0.5f, 0.5f};
};

SceneObject* Child(SceneObject& parent, const char* name, const Layout& layout) {
    SceneObject* child = SceneObject::Create(name);
    child->Transform().SetParent(&parent.Transform(), false);
    child->AddComponent<RectTransform>(layout.anchorMin, layout.anchorMax, layout.position, layout.size, layout.pivot);
    return child;
}

// Anchors at opposite corners with no offset and no extra size make the part fill its parent
// exactly.
Layout Stretched() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }

// A strip's size in reference units: the preset's size in density-independent pixels, three
// units to one, no wider than the screen; the smart banner spans the width.
Vector2 StripSize(BannerSize size) {
    // Only the width is capped, the height is kept. Banner becomes 960 by 150 and MediumRectangle
    // 900 by 750, while Leaderboard's 2184 is cut to the reference width if that is smaller, still
    // 270 high.
    auto scaled = [](float width, float height) {
        return Vector2(std::min(width * 3.0f, Canvas::ReferenceWidth), height * 3.0f);
    };
    switch (size) {
    case BannerSize::Banner: return scaled(320, 50);
    case BannerSize::SmartBanner: return {Canvas::ReferenceWidth, 150.0f};
    case BannerSize::IabBanner: return scaled(468, 60);
    case BannerSize::Leaderboard: return scaled(728, 90);
    case BannerSize::MediumRectangle: return scaled(300, 250);
    }
    return {Canvas::ReferenceWidth, 150.0f};
}

Ref<Text> MakeStrip(SceneObject& canvas, bool top, Ref<SceneObject>& strip) {
    // Used as both anchor and pivot, so the strip is held by its outer edge. When Refresh changes
    // the size, it grows towards the middle of the screen and stays attached to the border.
    const float edge = top ? 1.0f : 0.0f;
    SceneObject* object =
        Child(canvas, top ? "Ad Banner Top" : "Ad Banner Bottom",
              Layout{{0.5f, edge}, {0.5f, edge}, {0, 0}, StripSize(BannerSize::SmartBanner), {0.5f, edge}});
    object->AddComponent<Image>(Color(0.98f, 0.86f, 0.25f, 1.0f));
    object->AddComponent<Button>()->Bind(
        top ? SimulatedAdsView::BannerTopHandler : SimulatedAdsView::BannerBottomHandler, [top] {
            // Looked up at each tap, not captured when the strip is built: the networks can be
            // exchanged while this view lives on, and the tap then does nothing.
            if (SimulatedAds* ads = Simulation(false))
                ads->PressBanner(top ? BannerPosition::Top : BannerPosition::Bottom);
        });
    SceneObject* label = Child(*object, "Label", Stretched());
    Text* text = label->AddComponent<Text>("", 40, Color::Black());
    object->SetActive(false);
    strip = object;
    return text;
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

const char* TitleOf(OverlayKind kind) {
    switch (kind) {
    case OverlayKind::Interstitial: return "Simulated interstitial";
    case OverlayKind::Video: return "Simulated video";
    case OverlayKind::RewardedVideo: return "Simulated rewarded video";
    }
    return "Simulated ad";
}

} // namespace

void SimulatedAdsView::OnCreate() {
    SceneObject* canvas = Child(Object(), "Ad Screen", Stretched());
    canvas->AddComponent<Canvas>()->sortingOrder = SortingOrder;
    // Above every other canvas: a tap on a strip follows its banner.
    canvas->AddComponent<GraphicRaycaster>();

    _bannerTopLabel = MakeStrip(*canvas, true, _bannerTop);
    _bannerBottomLabel = MakeStrip(*canvas, false, _bannerBottom);

    // The overlay stands in front of the whole game: its own canvas takes every tap while it
    // shows (only its close control answers) and holds the game's swipes back.
    SceneObject* overlay = Child(*canvas, "Ad Overlay", Stretched());
    auto* overlayCanvas = overlay->AddComponent<Canvas>();
    overlayCanvas->sortingOrder = SortingOrder + 1;
    overlayCanvas->blocksGameInput = true;
    overlay->AddComponent<GraphicRaycaster>();
    overlay->AddComponent<Image>(Color(0.05f, 0.05f, 0.08f, 0.94f)); // takes every touch on the interface
    // Zero width on stretched anchors means the parent's full width. Measured from mid-height, the
    // title covers 40 to 200 above and the countdown 20 to 140 below, so the two never overlap.
    _title = Child(*overlay, "Title", Layout{{0, 0.5f}, {1, 0.5f}, {0, 120}, {0, 160}})
                 ->AddComponent<Text>("", 64, Color::White());
    _countdown = Child(*overlay, "Countdown", Layout{{0, 0.5f}, {1, 0.5f}, {0, -80}, {0, 120}})
                     ->AddComponent<Text>("", 52, Color(0.8f, 0.8f, 0.8f, 1.0f));
    SceneObject* close = Child(*overlay, "Close", Layout{{1, 1}, {1, 1}, {-40, -40}, {140, 140}, {1, 1}});
    close->AddComponent<Image>(Color(0.3f, 0.3f, 0.35f, 1.0f));
    close->AddComponent<Button>()->Bind(CloseHandler, [] {
        if (SimulatedAds* ads = Simulation(false)) ads->Close();
    });
    Child(*close, "Label", Stretched())->AddComponent<Text>("X", 64, Color::White());
    overlay->SetActive(false);
    _overlay = overlay;
}

void SimulatedAdsView::OnLateUpdate() {
    // Nothing to show and nothing shown, as on most frames: Refresh would change nothing.
    auto shown = [](const Ref<SceneObject>& part) {
        const SceneObject* object = part.Get();
        return object && object->ActiveSelf();
    };
    const SimulatedAds* ads = Simulation(false);
    // The three checks on the parts matter when an ad has just gone: the simulation already shows
    // nothing, but a part is still active, so Refresh must run once more to hide it.
    if ((!ads || ads->ShowsNothing()) && !shown(_bannerTop) && !shown(_bannerBottom) && !shown(_overlay)) return;
    Refresh();
}

void SimulatedAdsView::Refresh() {
    SimulatedAds* ads = Simulation(false);
    // Without simulated networks the default state stands in: no overlay and both phases None,
    // which hides every part.
    const ScreenState screen = ads ? ads->Screen() : ScreenState{};

    auto strip = [](const Ref<SceneObject>& object, const Ref<Text>& label, const BannerStripState& banner) {
        SetActive(object, banner.Shown());
        if (!banner.Shown() || !object) return;
        if (auto* layout = object->GetComponent<RectTransform>()) layout->sizeDelta = StripSize(banner.size);
        if (label) label->text = std::string("Simulated banner (") + ToString(banner.size) + ")";
    };
    strip(_bannerTop, _bannerTopLabel, screen.top);
    strip(_bannerBottom, _bannerBottomLabel, screen.bottom);

    SetActive(_overlay, screen.overlay.has_value());
    if (!screen.overlay) return;
    const OverlayState& overlay = *screen.overlay;
    if (_title) _title->text = TitleOf(overlay.kind);
    // Rounds up, so the last second reads 1 until it is over. The small allowance absorbs float
    // error: 4.00005 left shows 4, not 5, and exactly 0 shows 0.
    const int seconds = static_cast<int>(std::ceil(overlay.secondsLeft - 1e-4f));
    const char* what = overlay.kind == OverlayKind::Interstitial    ? "Closes in "
                       : overlay.kind == OverlayKind::RewardedVideo ? "Reward in "
                                                                    : "Ends in ";
    if (_countdown) _countdown->text = what + std::to_string(seconds) + " s";
}

// Asks about the whole hierarchy, so this is also false when a parent is inactive, unlike the
// ActiveSelf test in OnLateUpdate.
bool SimulatedAdsView::OverlayShown() const { return _overlay && _overlay->ActiveInHierarchy(); }

bool SimulatedAdsView::BannerShown(bool top) const {
    const Ref<SceneObject>& strip = top ? _bannerTop : _bannerBottom;
    return strip && strip->ActiveInHierarchy();
}

} // namespace Engine::Ads
