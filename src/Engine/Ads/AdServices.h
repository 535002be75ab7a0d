// The ad networks of this run and the frame step that drives them. One pair of networks (a
// display network and a video network, see DisplayNetwork.h and VideoNetwork.h) is installed
// at a time; the first use installs the default pair named by the settings asset
// "SimulatedAds" (Assets/Resources/SimulatedAds.json): the simulated networks, or the
// placeholder client of a build without a network. A phone build installs its own pair at
// start.
//
// The frame step lives on a persistent object, "Ad Services", made on the first use of the
// networks and made again if the world was cleared. Once per frame, among the updates, it lets
// the installed networks advance (loads, countdowns) and then delivers the calls they posted to
// the main thread (MainThreadQueue.h). The same object carries the simulated networks' screen
// (SimulatedAdsView.h). Main thread only, except MainThreadQueue::Post.
#pragma once

#include <functional>
#include <memory>

#include "Engine/Ads/DisplayNetwork.h"
#include "Engine/Ads/VideoNetwork.h"

namespace Engine::Ads {

class SimulatedAds;

// One installed pair of networks.
class AdNetworks {
public:
    virtual ~AdNetworks() = default;
    virtual IDisplayNetwork& Display() = 0;
    virtual IVideoNetwork& Video() = 0;
    // Once per frame, before the posted calls are delivered; `now` is real seconds since
    // start-up. Networks that run by themselves need nothing here.
    virtual void Step(double now) {}
    // Called before the pair is replaced or removed, while the engine still runs: let go of
    // anything held on the application (such as its pause).
    virtual void Uninstall() {}
    // The simulated pair when this is it, else nullptr (asked every frame by its screen).
    virtual SimulatedAds* AsSimulation() { return nullptr; }
};

// The installed networks; installs the default pair if there is none. Makes sure the frame
// step exists.
AdNetworks& Networks();
IDisplayNetwork& Display();
IVideoNetwork& Video();
// Whether a run with a window (the desktop window or the browser) gets the simulated networks
// as its default pair. Players get the placeholder client there, as a build without an ad
// network does, so nothing covers the game while every pacing rule still runs and logs; the
// simulation is for trying the ad paths by hand (the window's --simulated-ads option, or the
// preference "simulated_ads" = 1). Headless runs always get what the settings asset asks for.
// Read when the default pair is made (the first use of the networks).
void SetSimulatedInWindow(bool simulated);

// The installed networks, or nullptr; installs nothing and makes no object (state readers).
AdNetworks* Installed();

// Replaces the installed networks and drops the calls the old ones had posted (nullptr: the
// default pair on next use). Objects made by the old networks stay with whoever holds them,
// but go quiet.
void Install(std::unique_ptr<AdNetworks> networks);
// The pair the settings asset "SimulatedAds" asks for.
std::unique_ptr<AdNetworks> MakeDefaultNetworks();

// Whether the placeholder client writes a "Dummy <operation>" line for each operation called
// on it; asked at each call. The toolkit's settings decide (Vorl::Monetization's
// showDummyClient); by default it says nothing.
void SetPlaceholderLogging(std::function<bool()> enabled);
bool PlaceholderLogging();

// The frame step: the networks' Step, then the posted calls. Run by the "Ad Services" object;
// tests may call it directly.
void Step();

// Uninstalls the networks, drops posted calls, the placeholder logging and the window's
// choice of the simulation (tests).
void Reset();

} // namespace Engine::Ads
