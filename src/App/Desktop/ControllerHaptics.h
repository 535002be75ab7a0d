// The desktop's haptics service: the game's feedback as a rumble of an attached game
// controller, through SDL's game-controller rumble. With no controller, or no rumble support,
// requests do nothing. The first controller found is used; when it is unplugged, the next
// request looks for another. Main thread only.
#pragma once

#include <memory>

#include "Engine/Platform/Haptics.h"

struct _SDL_GameController;

namespace App {

class ControllerHaptics final : public Engine::IHaptics {
public:
    ~ControllerHaptics() override;

    // Starts SDL's game-controller and haptic subsystems; if that fails (one log line says
    // why), the service stays silent.
    void Initialize() override;
    // Closes the controller and stops the subsystems again.
    void Release() override;
    void Play(Engine::HapticPattern pattern) override;

private:
    bool OpenController();
    void CloseController();

    bool _ready = false;
    _SDL_GameController* _controller = nullptr;
};

// Makes ControllerHaptics the engine's haptics service. Call once at start, before the first
// scene is loaded.
void InstallControllerHaptics();

} // namespace App
