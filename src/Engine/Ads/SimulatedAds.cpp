// The simulated ad networks. Sections: [SECTION] Shared state, [SECTION] Display network,
// [SECTION] Video network, [SECTION] Frame step, [SECTION] Controls and state.
#include "Engine/Ads/SimulatedAds.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <random>

#include "Engine/Ads/MainThreadQueue.h"
#include "Engine/Application.h"
#include "Engine/Json.h"
#include "Engine/Log.h"
#include "Engine/Resources.h"
#include "Engine/Time.h"

namespace Engine::Ads {

const char* ToString(Supply supply) {
    switch (supply) {
    case Supply::Settings: return "settings";
    case Supply::Ready: return "ready";
    case Supply::NotReady: return "not-ready";
    }
    return "settings";
}

// Two values, so whatever is not Display reads as "video".
const char* ToString(AdSource source) { return source == AdSource::Display ? "display" : "video"; }

const char* ToString(OverlayKind kind) {
    switch (kind) {
    case OverlayKind::Interstitial: return "interstitial";
    case OverlayKind::Video: return "video";
    case OverlayKind::RewardedVideo: return "rewardedVideo";
    }
    return "interstitial";
}

// Starts from the defaults and lets the asset overwrite them, so the caller gets a settings object
// in every case. A missing asset is a warning, while an unreadable asset or field is an error.
SimulatedAdsSettings SimulatedAdsSettings::Load() {
    SimulatedAdsSettings settings;
    const auto text = Resources::LoadText("SimulatedAds");
    if (!text) {
        Log::Warning("Settings asset \"SimulatedAds\" was not found in the resources; the simulated ad networks use "
                     "their defaults.");
        return settings;
    }
    // Read as every settings asset is: a field that cannot be read keeps its default, named.
    std::vector<std::string> problems;
    if (auto result = Json::ReadLenient(*text, settings, problems); !result)
        Log::Error("Settings asset \"SimulatedAds\" could not be read (" + result.Error() + "); using defaults.");
    for (const std::string& problem : problems)
        Log::Error("Settings asset \"SimulatedAds\": " + problem + "; keeping the default of that field.");
    return settings;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Shared state
// ------------------------------------------------------------------------------------------------

namespace {

// Load takes an ad to Loading and the frame step takes it on to Loaded, or to Failed for an
// interstitial that gets no fill. Show makes it Showing. When its overlay ends, an interstitial
// becomes Used, while the shared rewarded video returns to Idle. Banners use just the first three
// values.
enum class Phase { Idle, Loading, Loaded, Failed, Showing, Used };

class SimBanner;
class SimInterstitial;
class SimRewarded;

// Posts a call of `raise` on `ad`, dropped if the ad has been destroyed or let go by then.
template <class Ad, class Raise>
void PostEvent(const std::shared_ptr<Ad>& ad, Raise raise) {
    // The queued call holds a weak reference, so a waiting event does not keep an ad alive.
    // Locking it gives a strong one for the length of the call, so a handler may drop the game's
    // last reference without freeing the ad under itself. The destroyed flag is read at delivery,
    // which also covers an ad destroyed after the event was posted.
    MainThreadQueue::Post([weak = std::weak_ptr<Ad>(ad), raise = std::move(raise)] {
        if (auto self = weak.lock(); self && !self->destroyed) raise(*self);
    });
}

// One full-screen ad, showing or waiting its turn. The outcome stays empty until the countdown
// ends, a failure is drawn or a control sets it; once set, it is what makes the frame step remove
// the overlay when it is in front.
struct Overlay {
    AdSource source = AdSource::Display;
    OverlayKind kind = OverlayKind::Interstitial;
    std::string name;
    float seconds = 0.0f;
    bool started = false;
    double startedAt = 0.0;
    std::optional<ShowResult> outcome;
    std::function<void(ShowResult)> end; // what the network does when the overlay goes
};

// A placement is never ready and showing at once. When it is neither, it is loading, and readyAt
// then matters under Supply::Settings.
struct Placement {
    std::string id;
    bool ready = false;
    bool showing = false;
    double readyAt = 0.0;
};

} // namespace

// The networks own this through shared_ptr, while ads and overlay callbacks refer back to it
// weakly. The state itself owns the rewarded video and the overlays, so a strong reference from
// those would form a cycle that is never freed. Once the state is gone, an ad the game still holds
// fails to lock it, and its Load returns early, as does Show on a full-screen ad.
struct SimulatedAds::State {
    SimulatedAdsSettings settings;
    Supply displaySupply = Supply::Settings;
    Supply videoSupply = Supply::Settings;
    std::mt19937 random;
    // The live ads, in creation order. The game owns them; each leaves its list when it goes,
    // so the frame step walks plain pointers (no reference counts touched each frame).
    std::vector<SimBanner*> banners;
    std::vector<SimInterstitial*> interstitials;
    std::shared_ptr<SimRewarded> rewarded;
    std::vector<Placement> placements;
    std::deque<Overlay> overlays;
    // True when the frame step itself paused the application. A pause that was already there
    // leaves it false, so the end of the overlays does not lift a pause made by someone else.
    bool pausedByUs = false;

    // A fill or failure draw: true with the given chance.
    bool Draw(float chance) {
        // The two ends are decided without the generator, so 1 is certain, 0 is impossible and
        // neither uses up a number of a seeded sequence. In between, a chance of 0.7 succeeds on a
        // draw of 0.65 and fails on 0.8.
        if (chance >= 1.0f) return true;
        if (chance <= 0.0f) return false;
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < chance;
    }
    void Present(Overlay overlay) { overlays.push_back(std::move(overlay)); }
    // The pointer stays valid because placements are added in the constructor and not afterwards.
    // An unknown id gives null, which IsReady reports as not ready.
    Placement* FindPlacement(const std::string& id) {
        for (Placement& placement : placements)
            if (placement.id == id) return &placement;
        return nullptr;
    }
};

namespace {

using State = SimulatedAds::State;

// The same clock AdServices passes to Step as `now`, so a readyAt set inside Load can be compared
// with it.
double Now() { return Time::ReadRealtime(); }

// ------------------------------------------------------------------------------------------------
// [SECTION] Display network
// ------------------------------------------------------------------------------------------------

class SimBanner final : public IBannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::weak_ptr<State> state, std::string unitId, BannerSize size, BannerPosition position)
        : _state(std::move(state)), unitId(std::move(unitId)), size(size), position(position) {}
    ~SimBanner() override;

    // Starts the wait, or starts it over: a call during a load moves readyAt back by a full load
    // time, and a loaded banner leaves Loaded until the new load ends.
    void Load(const AdRequest&) override {
        auto state = _state.lock();
        if (!state || destroyed) return;
        phase = Phase::Loading;
        readyAt = Now() + state->settings.bannerLoadSeconds;
    }
    // A banner view shows by itself once loaded, unless it has been hidden.
    void Show() override {
        if (!destroyed) visible = true;
    }
    void Hide() override {
        if (!destroyed) visible = false;
    }
    // Just marks the banner. It stays in the state's list, passed over by ForEachLive, until its
    // last owner lets go and the destructor removes it.
    void Destroy() override { destroyed = true; }

    void Step(State& state, double now) {
        if (destroyed || phase != Phase::Loading) return;
        // NotReady leaves the load pending, and Ready ends it at the first step whatever the clock
        // says. Settings waits for readyAt and then draws. A failed draw is silent and starts
        // another wait: with a load time of 5 seconds, a failure at 12.0 is tried again from 17.0.
        if (state.displaySupply == Supply::NotReady) return;
        if (state.displaySupply == Supply::Settings) {
            if (now < readyAt) return;
            if (!state.Draw(state.settings.bannerFill)) {
                readyAt = now + state.settings.bannerLoadSeconds;
                return;
            }
        }
        phase = Phase::Loaded;
        // shared_from_this needs an ad owned by a shared_ptr, so banners have to be made with
        // make_shared as CreateBanner does.
        PostEvent(shared_from_this(), [](SimBanner& banner) { banner.onLoaded.Invoke(); });
    }

    std::weak_ptr<State> _state;
    std::string unitId;
    BannerSize size;
    BannerPosition position;
    Phase phase = Phase::Idle;
    double readyAt = 0.0;
    bool visible = true;
    bool destroyed = false;
};

class SimInterstitial final : public IInterstitialAd, public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(std::weak_ptr<State> state, std::string unitId)
        : _state(std::move(state)), unitId(std::move(unitId)) {}
    ~SimInterstitial() override;

    // Refused while showing, because the overlay's end would overwrite the phase with Used and
    // lose the load. A used or failed ad may be loaded again.
    void Load(const AdRequest&) override {
        auto state = _state.lock();
        if (!state || destroyed || phase == Phase::Showing) return;
        phase = Phase::Loading;
        readyAt = Now() + state->settings.interstitialLoadSeconds;
    }
    bool IsLoaded() const override { return !destroyed && phase == Phase::Loaded; }
    void Show() override {
        auto state = _state.lock();
        if (!state || !IsLoaded()) return;
        // Leaving Loaded at once makes a second Show return early instead of queueing a second
        // overlay.
        phase = Phase::Showing;
        Overlay overlay;
        overlay.source = AdSource::Display;
        overlay.kind = OverlayKind::Interstitial;
        overlay.name = unitId;
        overlay.seconds = state->settings.interstitialSeconds;
        // Destroying or releasing the ad does not take its overlay down: the overlay still runs
        // its time, and just the onClosed event is lost.
        overlay.end = [weak = weak_from_this()](ShowResult) {
            auto self = weak.lock();
            if (!self) return;
            self->phase = Phase::Used;
            PostEvent(self, [](SimInterstitial& ad) { ad.onClosed.Invoke(); });
        };
        state->Present(std::move(overlay));
    }
    void Destroy() override { destroyed = true; }
    std::string ToString() const override { return "SimulatedInterstitial(" + unitId + ")"; }

    void Step(State& state, double now) {
        if (destroyed || phase != Phase::Loading) return;
        if (state.displaySupply == Supply::NotReady) return;
        if (state.displaySupply == Supply::Settings) {
            if (now < readyAt) return;
            if (!state.Draw(state.settings.interstitialFill)) {
                // Unlike a banner, an interstitial does not try again by itself; it stays Failed
                // until the game calls Load.
                phase = Phase::Failed;
                PostEvent(shared_from_this(), [](SimInterstitial& ad) { ad.onFailedToLoad.Invoke("No fill"); });
                return;
            }
        }
        phase = Phase::Loaded;
        PostEvent(shared_from_this(), [](SimInterstitial& ad) { ad.onLoaded.Invoke(); });
    }

    std::weak_ptr<State> _state;
    std::string unitId;
    Phase phase = Phase::Idle;
    double readyAt = 0.0;
    bool destroyed = false;
};

class SimRewarded final : public IRewardedVideoAd, public std::enable_shared_from_this<SimRewarded> {
public:
    explicit SimRewarded(std::weak_ptr<State> state) : _state(std::move(state)) {}

    // The one object serves whichever unit was asked for last. Loading over a ready video gives
    // that video up and waits anew. While showing the call is refused, because the overlay's end
    // sets the phase to Idle and would lose the load.
    void Load(const AdRequest&, const std::string& id) override {
        auto state = _state.lock();
        if (!state || phase == Phase::Showing) return;
        unitId = id;
        phase = Phase::Loading;
        readyAt = Now() + state->settings.rewardedLoadSeconds;
    }
    bool IsLoaded() const override { return phase == Phase::Loaded; }
    void Show() override {
        auto state = _state.lock();
        if (!state || !IsLoaded()) return;
        phase = Phase::Showing;
        Overlay overlay;
        overlay.source = AdSource::Display;
        overlay.kind = OverlayKind::RewardedVideo;
        overlay.name = unitId;
        overlay.seconds = state->settings.videoSeconds;
        // The reward is copied from the settings when the video is shown, so the callback needs no
        // access to the state later.
        overlay.end = [weak = weak_from_this(),
                       reward = Reward{state->settings.rewardType, state->settings.rewardAmount}](ShowResult result) {
            auto self = weak.lock();
            if (!self) return;
            // Set before the posted events are delivered, so a handler of onClosed can call Load
            // for the next video and have it accepted.
            self->phase = Phase::Idle;
            // The reward is posted ahead of the close, and the queue keeps posting order, so the
            // game hears of the reward first. A skipped or failed video posts the close alone.
            if (result == ShowResult::Finished)
                PostEvent(self, [reward](SimRewarded& ad) { ad.onRewarded.Invoke(reward); });
            PostEvent(self, [](SimRewarded& ad) { ad.onClosed.Invoke(); });
        };
        state->Present(std::move(overlay));
    }

    void Step(State& state, double now) {
        if (phase != Phase::Loading || state.displaySupply == Supply::NotReady) return;
        if (state.displaySupply == Supply::Settings) {
            if (now < readyAt) return;
            if (!state.Draw(state.settings.rewardedFill)) {
                // The interface has no event for a failed load, so the game hears nothing;
                // IsLoaded stays false until it calls Load again.
                phase = Phase::Idle;
                return;
            }
        }
        phase = Phase::Loaded;
        PostEvent(shared_from_this(), [](SimRewarded& ad) { ad.onLoaded.Invoke(); });
    }

    std::weak_ptr<State> _state;
    std::string unitId;
    Phase phase = Phase::Idle;
    double readyAt = 0.0;
    bool destroyed = false; // the shared video is never destroyed; PostEvent asks
};

class SimDisplayNetwork final : public IDisplayNetwork {
public:
    explicit SimDisplayNetwork(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                              BannerPosition position) override {
        auto banner = std::make_shared<SimBanner>(_state, unitId, size, position);
        // Appended at the end, because NewestBanner and ShowsNothing take the last match in the
        // list as the newest.
        _state->banners.push_back(banner.get());
        return banner;
    }
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) override {
        auto interstitial = std::make_shared<SimInterstitial>(_state, unitId);
        _state->interstitials.push_back(interstitial.get());
        return interstitial;
    }
    std::shared_ptr<IRewardedVideoAd> RewardedVideo() override {
        if (!_state->rewarded) _state->rewarded = std::make_shared<SimRewarded>(_state);
        return _state->rewarded;
    }

private:
    std::shared_ptr<State> _state;
};

// ------------------------------------------------------------------------------------------------
// [SECTION] Video network
// ------------------------------------------------------------------------------------------------

void Reload(State& state, Placement& placement, double now) {
    // Under Ready the placement is available again at once. Otherwise it waits for readyAt, which
    // the frame step reads under Settings and ignores under NotReady.
    placement.ready = state.videoSupply == Supply::Ready;
    placement.readyAt = now + state.settings.placementLoadSeconds;
}

class SimVideoNetwork final : public IVideoNetwork {
public:
    explicit SimVideoNetwork(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsReady(const std::string& placementId) const override {
        const Placement* placement = _state->FindPlacement(placementId);
        return placement && placement->ready && !placement->showing;
    }
    // With no callback to answer, a placement that is not ready makes this call return without a
    // sign.
    void Show() override { Present(_state->settings.defaultPlacement, nullptr, OverlayKind::Video); }
    void Show(const std::string& placementId, std::function<void(ShowResult)> onResult) override {
        // A placement other than the default counts as rewarded. The kind is what Screen()
        // reports; for failure draws and the controls, IsVideo treats both alike.
        const OverlayKind kind =
            placementId == _state->settings.defaultPlacement ? OverlayKind::Video : OverlayKind::RewardedVideo;
        Present(placementId, std::move(onResult), kind);
    }

private:
    void Present(const std::string& placementId, std::function<void(ShowResult)> onResult, OverlayKind kind) {
        // Also refuses an unknown id and a placement already on screen. Past this check
        // FindPlacement cannot return null, which the two lines after it rely on.
        if (!IsReady(placementId)) {
            if (onResult) MainThreadQueue::Post([onResult] { onResult(ShowResult::Failed); });
            return;
        }
        // Showing and not ready together keep the frame step from loading the placement again
        // until its overlay ends.
        _state->FindPlacement(placementId)->showing = true;
        _state->FindPlacement(placementId)->ready = false;
        Overlay overlay;
        overlay.source = AdSource::Video;
        overlay.kind = kind;
        overlay.name = placementId;
        overlay.seconds = _state->settings.videoSeconds;
        // The overlay sits in the state's own queue, so it holds the state weakly. The placement
        // is looked up again by id when the overlay ends and starts loading before the result is
        // posted, so the callback already sees it reloading, or ready under Supply::Ready.
        overlay.end = [weak = std::weak_ptr<State>(_state), placementId, onResult](ShowResult result) {
            if (auto state = weak.lock()) {
                if (Placement* placement = state->FindPlacement(placementId)) {
                    placement->showing = false;
                    Reload(*state, *placement, Now());
                }
            }
            // Posted because this runs inside the frame step; the game's callback gets its turn in
            // the delivery that follows.
            if (onResult) MainThreadQueue::Post([onResult, result] { onResult(result); });
        };
        _state->Present(std::move(overlay));
    }

    std::shared_ptr<State> _state;
};

// Takes the plain pointer out of the list as the last owner lets go; without this the next frame
// step would reach into freed memory. If the state is gone, so is the list.
SimBanner::~SimBanner() {
    if (auto state = _state.lock()) std::erase(state->banners, this);
}
SimInterstitial::~SimInterstitial() {
    if (auto state = _state.lock()) std::erase(state->interstitials, this);
}

// Visits the ads of a list that the game has not destroyed. A visit never makes or lets go of
// an ad (their events are posted, not raised), so the list stays as it is meanwhile.
template <class T, class Visit>
void ForEachLive(const std::vector<T*>& list, Visit visit) {
    for (T* ad : list)
        if (!ad->destroyed) visit(*ad);
}

// Interstitials are left out: they draw no failure, and Finish, Skip and Fail refuse them, which
// leaves Close as the control that ends one early.
bool IsVideo(OverlayKind kind) { return kind == OverlayKind::Video || kind == OverlayKind::RewardedVideo; }

} // namespace

// ------------------------------------------------------------------------------------------------
// [SECTION] Frame step
// ------------------------------------------------------------------------------------------------

SimulatedAds::SimulatedAds(SimulatedAdsSettings settings, Supply displaySupply, Supply videoSupply)
    : _state(std::make_shared<State>()) {
    State& state = *_state;
    state.settings = std::move(settings);
    state.displaySupply = displaySupply;
    state.videoSupply = videoSupply;
    // Seed 0 asks the system for a seed at each start. Another value makes the draws repeat, as
    // long as they are asked for in the same order.
    state.random.seed(state.settings.randomSeed != 0 ? state.settings.randomSeed : std::random_device{}());
    // The video network starts by itself: its placements begin loading now.
    std::vector<std::string> ids = state.settings.placements;
    // Show() without an id uses the default placement, so it has to exist even when the settings
    // do not list it.
    if (std::find(ids.begin(), ids.end(), state.settings.defaultPlacement) == ids.end())
        ids.push_back(state.settings.defaultPlacement);
    for (const std::string& id : ids) {
        Placement placement;
        placement.id = id;
        // Reads the load time and the video supply, so both must be in the state before this loop.
        Reload(state, placement, Now());
        state.placements.push_back(placement);
    }
    _display = std::make_unique<SimDisplayNetwork>(_state);
    _video = std::make_unique<SimVideoNetwork>(_state);
}

SimulatedAds::~SimulatedAds() = default;

// The overlays are dropped without running their end functions, so an ad cut off here gives no
// close event, reward or result.
void SimulatedAds::Uninstall() {
    // An overlay that goes with the networks must not leave the game paused.
    _state->overlays.clear();
    if (_state->pausedByUs) {
        _state->pausedByUs = false;
        Application::SetPaused(false);
    }
}

IDisplayNetwork& SimulatedAds::Display() { return *_display; }
IVideoNetwork& SimulatedAds::Video() { return *_video; }
const SimulatedAdsSettings& SimulatedAds::Settings() const { return _state->settings; }

void SimulatedAds::Step(double now) {
    State& state = *_state;
    // Neither network fills anything (a headless run until a script asks) and no overlay is up
    // or was: no load can end and no countdown run, so the step would change nothing.
    if (state.displaySupply == Supply::NotReady && state.videoSupply == Supply::NotReady && state.overlays.empty() &&
        !state.pausedByUs)
        return;

    // Loads move on before the overlays are looked at. Their events are posted, so the game's
    // handlers run after the whole step and cannot change these lists in the middle of it.
    ForEachLive<SimBanner>(state.banners, [&](SimBanner& banner) { banner.Step(state, now); });
    ForEachLive<SimInterstitial>(state.interstitials, [&](SimInterstitial& ad) { ad.Step(state, now); });
    if (state.rewarded) state.rewarded->Step(state, now);
    for (Placement& placement : state.placements) {
        // A placement that is ready or on screen has nothing to load. Under Settings a failed draw
        // costs a full new wait: with a load time of 3 seconds, a failure at 10.0 is tried again
        // at the first step from 13.0 on.
        if (placement.ready || placement.showing || state.videoSupply == Supply::NotReady) continue;
        if (state.videoSupply == Supply::Ready) placement.ready = true;
        else if (now >= placement.readyAt) {
            if (state.Draw(state.settings.placementFill)) placement.ready = true;
            else
                placement.readyAt = now + state.settings.placementLoadSeconds;
        }
    }

    // The overlay in front: its countdown starts when it comes to the front; a failure is
    // drawn then. Ended overlays make way for the next one in the same step.
    while (!state.overlays.empty()) {
        Overlay& front = state.overlays.front();
        if (!front.started) {
            front.started = true;
            front.startedAt = now;
            // An outcome that a control set before the first step is kept, and no failure is drawn
            // for it.
            if (!front.outcome && IsVideo(front.kind) && state.Draw(state.settings.videoFailChance))
                front.outcome = ShowResult::Failed;
        }
        // The small margin absorbs rounding: with 5 seconds from 10.1, the difference at 15.1 may
        // come out a hair under 5 and still counts as the end. A length of zero ends in the step
        // that starts it. An outcome already set is not replaced.
        if (!front.outcome && now - front.startedAt + 1e-9 >= front.seconds) front.outcome = ShowResult::Finished;
        if (!front.outcome) break;
        // Moved out and removed before its end function runs, because `front` refers into the
        // queue and is no longer valid after pop_front.
        Overlay ended = std::move(front);
        state.overlays.pop_front();
        if (ended.end) ended.end(*ended.outcome);
    }

    // The phone's pause while an overlay covers the game. A resume from elsewhere while it
    // shows (the end of a stay in the background) is taken back at the next step; a pause that
    // was already there is left to whoever made it until the game resumes under the overlay.
    // The events about the overlay are delivered after this step, so the game hears the resume
    // first.
    const bool covered = !state.overlays.empty();
    // Decided after the loop, so an overlay that follows another in the same step keeps one
    // unbroken pause instead of a resume and a new pause.
    if (covered && !Application::IsPaused()) {
        state.pausedByUs = true;
        Application::SetPaused(true);
    } else if (!covered && state.pausedByUs) {
        state.pausedByUs = false;
        Application::SetPaused(false);
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Controls and state
// ------------------------------------------------------------------------------------------------

void SimulatedAds::SetDisplaySupply(Supply supply) {
    State& state = *_state;
    state.displaySupply = supply;
    const double now = Now();
    // NotReady sends a loaded ad back to Loading, so it raises onLoaded again when it next fills.
    // Settings gives a loading ad a full wait from now, since its old readyAt may have passed long
    // ago. Ready needs nothing here, as the next step fills whatever is loading. Ads in the other
    // phases are left alone.
    auto retune = [&](Phase& phase, double& readyAt, float delay) {
        if (supply == Supply::NotReady && phase == Phase::Loaded) phase = Phase::Loading;
        if (supply == Supply::Settings && phase == Phase::Loading) readyAt = now + delay;
    };
    ForEachLive<SimBanner>(state.banners, [&](SimBanner& banner) {
        retune(banner.phase, banner.readyAt, state.settings.bannerLoadSeconds);
    });
    ForEachLive<SimInterstitial>(state.interstitials, [&](SimInterstitial& ad) {
        retune(ad.phase, ad.readyAt, state.settings.interstitialLoadSeconds);
    });
    if (state.rewarded) retune(state.rewarded->phase, state.rewarded->readyAt, state.settings.rewardedLoadSeconds);
}

void SimulatedAds::SetVideoSupply(Supply supply) {
    State& state = *_state;
    state.videoSupply = supply;
    for (Placement& placement : state.placements) {
        // One on screen is left alone: when its overlay ends, Reload reads the new supply.
        if (placement.showing) continue;
        if (supply == Supply::NotReady) placement.ready = false;
        // Placements already ready stay so under Settings; the others wait a full load time from
        // now instead of being drawn for at the next step.
        if (supply == Supply::Settings && !placement.ready)
            placement.readyAt = Now() + state.settings.placementLoadSeconds;
    }
}

Supply SimulatedAds::DisplaySupply() const { return _state->displaySupply; }
Supply SimulatedAds::VideoSupply() const { return _state->videoSupply; }

// Sets the outcome of the front overlay, whatever its kind; the next Step removes it, runs its end
// function and lifts the pause if nothing follows. It counts as Skipped, so a rewarded video
// closed this way earns nothing. False means no overlay was up.
bool SimulatedAds::Close() {
    if (_state->overlays.empty()) return false;
    _state->overlays.front().outcome = ShowResult::Skipped;
    return true;
}

namespace {
// Replaces an outcome already set, so the last control used before a step decides. False when
// nothing is up or an interstitial is in front.
bool EndVideo(std::deque<Overlay>& overlays, ShowResult result) {
    if (overlays.empty() || !IsVideo(overlays.front().kind)) return false;
    overlays.front().outcome = result;
    return true;
}
} // namespace

// Ends the video without waiting for its countdown and, for the display network's rewarded video,
// earns the reward.
bool SimulatedAds::Finish() { return EndVideo(_state->overlays, ShowResult::Finished); }
bool SimulatedAds::Skip() { return EndVideo(_state->overlays, ShowResult::Skipped); }
bool SimulatedAds::Fail() { return EndVideo(_state->overlays, ShowResult::Failed); }

namespace {
// The list is in creation order, so the last live match kept is the newest. Null when no live
// banner has that position.
SimBanner* NewestBanner(const std::vector<SimBanner*>& banners, BannerPosition position) {
    SimBanner* newest = nullptr;
    ForEachLive<SimBanner>(banners, [&](SimBanner& banner) {
        if (banner.position == position) newest = &banner;
    });
    return newest;
}
} // namespace

bool SimulatedAds::PressBanner(BannerPosition position) {
    SimBanner* banner = NewestBanner(_state->banners, position);
    // A press needs a banner that is loaded and not hidden. The press changes neither its phase
    // nor its visibility; it posts onClosed as if the player had followed the banner and come
    // back.
    if (!banner || banner->phase != Phase::Loaded || !banner->visible) return false;
    PostEvent(banner->shared_from_this(), [](SimBanner& view) { view.onClosed.Invoke(); });
    return true;
}

ScreenState SimulatedAds::Screen() const {
    State& state = *_state;
    ScreenState screen;
    if (!state.overlays.empty()) {
        const Overlay& front = state.overlays.front();
        OverlayState overlay;
        overlay.source = front.source;
        overlay.kind = front.kind;
        overlay.name = front.name;
        overlay.seconds = front.seconds;
        // An overlay shown since the last step has not started yet, so it reports its whole length
        // as left.
        const double elapsed = front.started ? Now() - front.startedAt : 0.0;
        // The clock is read now, not at the last step, so it can run past the end. Of 5 seconds
        // begun at 20.0, 3 are left at 22.0; at 25.2 the difference is -0.2 and is reported as 0.
        overlay.secondsLeft = static_cast<float>(std::clamp(front.seconds - elapsed, 0.0, double(front.seconds)));
        screen.overlay = overlay;
        // The front one is not counted, so three queued overlays give two waiting.
        screen.waitingOverlays = static_cast<int>(state.overlays.size()) - 1;
    }
    for (BannerPosition position : {BannerPosition::Top, BannerPosition::Bottom}) {
        BannerStripState& strip = position == BannerPosition::Top ? screen.top : screen.bottom;
        if (const SimBanner* banner = NewestBanner(state.banners, position)) {
            // Just the newest live banner at a place is reported, and one that was never asked to
            // load reads as None. A place without a banner keeps the strip's default values.
            strip.phase = banner->phase == Phase::Loaded    ? BannerStripState::Phase::Loaded
                          : banner->phase == Phase::Loading ? BannerStripState::Phase::Loading
                                                            : BannerStripState::Phase::None;
            strip.visible = banner->visible;
            strip.size = banner->size;
        }
    }
    return screen;
}

// Follows the same rule as Screen() without building a ScreenState: an older loaded banner does
// not count when a newer one at its place is hidden or still loading.
bool SimulatedAds::ShowsNothing() const {
    const State& state = *_state;
    if (!state.overlays.empty()) return false;
    // The newest live banner at each place, in one pass.
    const SimBanner* newest[2] = {nullptr, nullptr};
    ForEachLive<SimBanner>(
        state.banners, [&](SimBanner& banner) { newest[banner.position == BannerPosition::Top ? 0 : 1] = &banner; });
    for (const SimBanner* banner : newest)
        if (banner && banner->phase == Phase::Loaded && banner->visible) return false;
    return true;
}

DisplayAdsState SimulatedAds::DisplayAds() const {
    // Idle has two names because it means two things: an interstitial in it has not been asked to
    // load, while the rewarded video also returns to it after a showing or a failed draw.
    auto name = [](Phase phase, bool rewarded) -> std::string {
        switch (phase) {
        case Phase::Idle: return rewarded ? "idle" : "none";
        case Phase::Loading: return "loading";
        case Phase::Loaded: return "ready";
        case Phase::Failed: return "failed";
        case Phase::Showing: return "showing";
        case Phase::Used: return "shown";
        }
        return "none";
    };
    State& state = *_state;
    DisplayAdsState ads;
    const SimInterstitial* newest = nullptr;
    // Each live ad overwrites the one before, which leaves the newest; interstitials the game has
    // destroyed are not reported.
    ForEachLive<SimInterstitial>(state.interstitials, [&](SimInterstitial& ad) { newest = &ad; });
    if (newest) ads.interstitial = name(newest->phase, false);
    if (state.rewarded) ads.rewardedVideo = name(state.rewarded->phase, true);
    return ads;
}

bool SimulatedAds::IsPlacementReady(const std::string& placementId) const { return _video->IsReady(placementId); }

// With `install` false this looks at what is there and creates nothing. The result can be null
// even with `install` true, because the pair in place, or the default one made now, may not be the
// simulation.
SimulatedAds* Simulation(bool install) {
    AdNetworks* networks = install ? &Networks() : Installed();
    return networks ? networks->AsSimulation() : nullptr;
}

} // namespace Engine::Ads
