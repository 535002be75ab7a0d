/*
 * Keeps one process-wide record of the installed networks and drives them from a component on a
 * persistent scene object. Asking for the networks builds the default pair if none is installed
 * and makes the driver if it is gone; the driver's update then advances the pair and afterwards
 * runs the posted calls. The choice of simulation for a window has to be set before that first
 * use, because it is read while the default pair is being made.
 */
#include "Engine/Ads/AdServices.h"

#include "Engine/Ads/MainThreadQueue.h"
#include "Engine/Ads/PlaceholderAds.h"
#include "Engine/Ads/SimulatedAds.h"
#include "Engine/Ads/SimulatedAdsView.h"
#include "Engine/Application.h"
#include "Engine/Component.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"

namespace Engine::Ads {
namespace {

// The frame step's home: one persistent object for the whole run.
class AdServicesDriver final : public Component {
public:
    void OnUpdate() override { Ads::Step(); }
};

struct Services {
    std::unique_ptr<AdNetworks> networks;
    std::function<bool()> placeholderLogging;
    Ref<AdServicesDriver> driver;
    bool simulatedInWindow = false;
};

Services& TheServices() {
    static Services services;
    return services;
}

// The reference tests false once its object is gone, so a cleared world gets a new driver while
// the installed networks stay.
void EnsureDriver() {
    Services& services = TheServices();
    if (services.driver) return;
    SceneObject* object = SceneObject::Create("Ad Services");
    DontDestroyOnLoad(object);
    services.driver = object->AddComponent<AdServicesDriver>();
    object->AddComponent<SimulatedAdsView>(); // shows nothing unless the simulated networks are installed
}

} // namespace

AdNetworks& Networks() {
    Services& services = TheServices();
    if (services.networks && services.driver) return *services.networks; // asked every frame
    if (!services.networks) services.networks = MakeDefaultNetworks();
    EnsureDriver();
    return *services.networks;
}

IDisplayNetwork& Display() { return Networks().Display(); }
IVideoNetwork& Video() { return Networks().Video(); }
AdNetworks* Installed() { return TheServices().networks.get(); }

void Install(std::unique_ptr<AdNetworks> networks) {
    Services& services = TheServices();
    // The old pair gets its chance to release the pause first; the queue is emptied after that, so
    // nothing it posted reaches a handler under the new pair.
    if (services.networks) services.networks->Uninstall();
    MainThreadQueue::Clear();
    services.networks = std::move(networks);
}

std::unique_ptr<AdNetworks> MakeDefaultNetworks() {
    SimulatedAdsSettings settings = SimulatedAdsSettings::Load();
    // The asset has to ask for the simulation in both cases; a run with a window needs
    // SetSimulatedInWindow as well.
    const bool simulate = settings.simulate && (Application::isHeadless || TheServices().simulatedInWindow);
    if (!simulate) return std::make_unique<PlaceholderAds>();
    // Headless runs start with nothing to show, so that scripts run undisturbed until they
    // ask for ads (the runner's `ads` commands).
    const Supply supply = Application::isHeadless ? Supply::NotReady : Supply::Settings;
    return std::make_unique<SimulatedAds>(std::move(settings), supply, supply);
}

void SetSimulatedInWindow(bool simulated) { TheServices().simulatedInWindow = simulated; }

void SetPlaceholderLogging(std::function<bool()> enabled) { TheServices().placeholderLogging = std::move(enabled); }

bool PlaceholderLogging() {
    const auto& enabled = TheServices().placeholderLogging;
    // An unset function counts as off.
    return enabled && enabled();
}

void Step() {
    // Uses Installed() rather than Networks(), so a frame step by itself does not create the
    // default pair.
    if (AdNetworks* networks = Installed()) networks->Step(Time::ReadRealtime());
    MainThreadQueue::Deliver();
}

void Reset() {
    Services& services = TheServices();
    if (services.networks) services.networks->Uninstall();
    MainThreadQueue::Clear();
    services.networks.reset();
    services.placeholderLogging = nullptr;
    services.simulatedInWindow = false;
    if (SceneObject* object = services.driver ? &services.driver->Object() : nullptr) Destroy(object);
    services.driver.Reset();
    // Cleared a second time to drop calls posted during the teardown above.
    MainThreadQueue::Clear();
}

} // namespace Engine::Ads
