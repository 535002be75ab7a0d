// Controller rumble as the desktop's haptics service. See ControllerHaptics.h.
#include "App/Desktop/ControllerHaptics.h"

#include <SDL.h>

#include <string>

#include "Engine/Log.h"

namespace App {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;

// How each pattern feels on a controller: a tap is short and mostly on the small, fast motor;
// the default vibration is the long full buzz a phone gives by default. Motor strengths are
// 0..0xFFFF, durations in milliseconds.
struct Rumble {
    Uint16 lowFrequency;
    Uint16 highFrequency;
    Uint32 milliseconds;
};

Rumble RumbleOf(Engine::HapticPattern pattern) {
    switch (pattern) {
    case Engine::HapticPattern::LightImpact: return {0x2000, 0x6000, 30};
    case Engine::HapticPattern::DefaultVibration: return {0xFFFF, 0xFFFF, 400};
    }
    return {0, 0, 0};
}

} // namespace

ControllerHaptics::~ControllerHaptics() {
    // At process exit SDL may already be shut down, and its controllers with it.
    if (_ready && SDL_WasInit(kSubsystems) == kSubsystems) Release();
}

void ControllerHaptics::Initialize() {
    if (_ready) return;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Engine::Log::Info(std::string("Haptics: no controller rumble (") + SDL_GetError() + ").");
        return;
    }
    _ready = true;
    OpenController();
}

void ControllerHaptics::Release() {
    if (!_ready) return;
    CloseController();
    SDL_QuitSubSystem(kSubsystems);
    _ready = false;
}

void ControllerHaptics::Play(Engine::HapticPattern pattern) {
    if (!_ready) return;
    if (_controller && !SDL_GameControllerGetAttached(_controller)) CloseController();
    if (!_controller && !OpenController()) return;
    const Rumble rumble = RumbleOf(pattern);
    // Fails on a controller without motors; a silent request is the right answer then.
    SDL_GameControllerRumble(_controller, rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds);
}

bool ControllerHaptics::OpenController() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
            _controller = controller;
            const char* name = SDL_GameControllerName(controller);
            Engine::Log::Info(std::string("Haptics: rumble on ") + (name ? name : "a game controller") + ".");
            return true;
        }
    }
    return false;
}

void ControllerHaptics::CloseController() {
    if (_controller) SDL_GameControllerClose(_controller);
    _controller = nullptr;
}

void InstallControllerHaptics() { Engine::Haptics::Install(std::make_unique<ControllerHaptics>()); }

} // namespace App
