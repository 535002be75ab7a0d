// The game's keys, read once a frame as an ordinary component on an object that survives scene
// loads (made at boot, so the window, the browser and the headless runner's `key` all steer the
// same way):
//   arrows / WASD  a swipe that way, handed to the steering controller's own TryMove under the
//                  same gate as a finger (game started, input on, no slide under way, time
//                  running), so a key never does what a swipe could not;
//   Escape         closes the settings panel when it is open, otherwise quits (records saved).
// F11 (fullscreen) and F12 (screenshot) belong to the window and are handled with its events.
#pragma once

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace App {

class GameKeys final : public Engine::Component {
public:
    // How far a key swipe "moves" in pixels: any length above the controller's minimum works.
    static constexpr float SwipeLength = 40.0f;

    void OnUpdate() override;

    // Makes the persistent object that carries the component.
    static void Install();

    // The swipe a key stands for this frame (zero when no steering key went down).
    static Engine::Vector2 KeySwipe();
    // Steers with `swipe` when a finger could steer now; true when TryMove was called.
    static bool Steer(Engine::Vector2 swipe);
    // Closes the settings panel if it is open; true when it was.
    static bool CloseSettings();
};

} // namespace App
