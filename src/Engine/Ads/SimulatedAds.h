// The simulated ad networks: a display network and a video network that behave like the real
// ones as far as the game can tell, on a simulated phone screen. Banners load after a delay and
// show as a strip at the top or bottom; interstitials and videos show as a full-screen overlay
// with a countdown and a close control, one at a time (later ones wait their turn). While an
// overlay shows the application is paused for the game, as on a phone: the frame step calls
// Application::SetPaused(true) when the first overlay appears and SetPaused(false) when the last
// one has gone, before the networks' events about it are delivered.
//
// Drawing is not done here: a renderer, the runner's `dump state` and tests read Screen() and
// the ad states below. The player's answers (close, watch to the end, skip, a failure) come
// from the desktop front end, the runner's `ads` commands or tests; they take effect at the next
// frame step.
//
// How each network fills its ads is its Supply: by the settings (fill chances and delays; the
// desktop), always at once, or never (headless runs start so, and scripts switch it).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Engine/Ads/AdServices.h"
#include "Engine/Ads/SimulatedAdsSettings.h"

namespace Engine::Ads {

enum class Supply {
    Settings, // loads complete after the settings' delays, filled by their chances
    Ready,    // every pending load completes at the next frame step, every placement is ready
    NotReady, // nothing loads and no placement is ready; loaded ads go back to waiting for fill
};
const char* ToString(Supply supply); // "settings" / "ready" / "not-ready"

enum class AdSource { Display, Video };
enum class OverlayKind { Interstitial, Video, RewardedVideo };
const char* ToString(AdSource source);  // "display" / "video"
const char* ToString(OverlayKind kind); // "interstitial" / "video" / "rewardedVideo"

// The full-screen overlay in front.
struct OverlayState {
    AdSource source = AdSource::Display;
    OverlayKind kind = OverlayKind::Interstitial;
    std::string name;         // unit id or placement id
    float seconds = 0.0f;     // length of the countdown
    float secondsLeft = 0.0f; // until it closes itself
    bool closable = true;     // the close control is shown
};

// One banner strip: the newest live banner view at that place.
struct BannerStripState {
    enum class Phase { None, Loading, Loaded };
    Phase phase = Phase::None; // None: no live banner view at this place, or one never asked to load
    bool visible = false;      // not hidden by the game
    BannerSize size = BannerSize::SmartBanner;
    bool Shown() const { return phase == Phase::Loaded && visible; }
};

struct ScreenState {
    std::optional<OverlayState> overlay;
    int waitingOverlays = 0; // shown after the one in front
    BannerStripState top, bottom;
};

// Ad states for dumps: "none", "loading", "ready", "failed", "showing", "shown" (an
// interstitial, once used) and "idle" (a rewarded video not being loaded).
struct DisplayAdsState {
    std::string interstitial = "none";
    std::string rewardedVideo = "idle";
};

class SimulatedAds final : public AdNetworks {
public:
    SimulatedAds(SimulatedAdsSettings settings, Supply displaySupply, Supply videoSupply);
    ~SimulatedAds() override;

    IDisplayNetwork& Display() override;
    IVideoNetwork& Video() override;
    void Step(double now) override;
    void Uninstall() override;
    SimulatedAds* AsSimulation() override { return this; }

    void SetDisplaySupply(Supply supply);
    void SetVideoSupply(Supply supply);
    Supply DisplaySupply() const;
    Supply VideoSupply() const;
    const SimulatedAdsSettings& Settings() const;

    // The player's answers to the overlay in front. Close ends any overlay (a video counts as
    // skipped); Finish, Skip and Fail end a video as watched to the end, closed early or
    // failed. False when there is no such overlay.
    bool Close();
    bool Finish();
    bool Skip();
    bool Fail();
    // The player follows the shown banner at that place and comes back: its closed event.
    // False when no banner is shown there.
    bool PressBanner(BannerPosition position);

    ScreenState Screen() const;
    // Whether Screen() shows nothing (no overlay, no strip shown), asked without building it.
    bool ShowsNothing() const;
    DisplayAdsState DisplayAds() const;
    bool IsPlacementReady(const std::string& placementId) const;

    struct State;

private:
    std::shared_ptr<State> _state;
    std::unique_ptr<IDisplayNetwork> _display;
    std::unique_ptr<IVideoNetwork> _video;
};

// The installed simulated networks, or nullptr when another pair is installed (or none yet and
// `install` is false).
SimulatedAds* Simulation(bool install = true);

} // namespace Engine::Ads
