// The game's touch feedback: one manager object per run (a ManagerSingleton, so the first one
// survives scene loads and later copies destroy themselves) that holds the installed haptics
// service (Engine::Haptics) ready while it is enabled and releases it when disabled.
// Callers that may run without the manager test for it first:
//   if (Vorl::HapticsManager* haptics = Vorl::HapticsManager::instance.Get()) haptics->PlayLightImpact();
// Only the kept manager touches the service: a copy that is about to destroy itself neither
// initialises nor releases it, so it cannot switch feedback off for the survivor.
#pragma once

#include "Vorl/ManagerSingleton.h"

namespace Vorl {

class HapticsManager : public ManagerSingleton<HapticsManager> {
public:
    // The short, soft tap: end of a slide, buttons, scene changes from the menu.
    void PlayLightImpact();
    // The device's plain default vibration: a win.
    void PlayDefaultVibration();

    // Whether this manager holds the service ready (the kept one, while enabled).
    bool HoldsService() const { return _holdsService; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Hold();
    bool _holdsService = false;
};

} // namespace Vorl
