// The haptics manager. See HapticsManager.h.
#include "Vorl/HapticsManager.h"

#include "Engine/Platform/Haptics.h"

namespace Vorl {

void HapticsManager::OnCreate() {
    ManagerSingleton::OnCreate();
    Hold();
}

// Creation runs OnEnable right after OnCreate, where Hold has already run; a later OnEnable
// follows a disable, which released the service, so feedback comes back with the manager.
void HapticsManager::OnEnable() { Hold(); }

void HapticsManager::OnDisable() {
    if (!_holdsService) return;
    _holdsService = false;
    Engine::Haptics::Current().Release();
}

void HapticsManager::Hold() {
    if (_holdsService || instance.Get() != this) return;
    _holdsService = true;
    Engine::Haptics::Current().Initialize();
}

void HapticsManager::PlayLightImpact() {
    if (_holdsService) Engine::Haptics::Current().Play(Engine::HapticPattern::LightImpact);
}

void HapticsManager::PlayDefaultVibration() {
    if (_holdsService) Engine::Haptics::Current().Play(Engine::HapticPattern::DefaultVibration);
}

} // namespace Vorl
