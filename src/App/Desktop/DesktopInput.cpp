#include "App/Desktop/DesktopInput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "App/Desktop/DesktopWindow.h"
#include "Engine/Application.h"
#include "Engine/Input.h"
#include "Engine/Log.h"
#include "Engine/Rendering/ScreenCapture.h"

namespace App {
namespace {

// SDL names a finger by (device, finger) with 64-bit ids that may be large; the game sees the
// smallest free number, as phones report them, so the first finger down is touch 0.
struct FingerSlot {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
};

std::vector<FingerSlot>& Fingers() {
    static std::vector<FingerSlot> fingers;
    return fingers;
}

int AcquireFinger(SDL_TouchID device, SDL_FingerID finger) {
    auto& fingers = Fingers();
    for (const FingerSlot& slot : fingers)
        if (slot.device == device && slot.finger == finger) return slot.id;
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const FingerSlot& slot) { return slot.id == id; })) ++id;
    fingers.push_back({device, finger, id});
    return id;
}

// The finger's number, or -1 when it went down before we were watching.
int FindFinger(SDL_TouchID device, SDL_FingerID finger) {
    for (const FingerSlot& slot : Fingers())
        if (slot.device == device && slot.finger == finger) return slot.id;
    return -1;
}

void ReleaseFinger(int id) {
    std::erase_if(Fingers(), [id](const FingerSlot& slot) { return slot.id == id; });
}

// SDL gives finger positions as 0..1 of the window from the top left; the engine wants
// drawable pixels from the bottom left.
Engine::Vector2 FingerPosition(const SDL_TouchFingerEvent& finger, const DesktopWindow& window) {
    return Engine::Vector2(finger.x * static_cast<float>(window.DrawableWidth()),
                           (1.0f - finger.y) * static_cast<float>(window.DrawableHeight()));
}

// Keys by their place on the keyboard, so WASD stays where it is on any layout.
Engine::KeyCode GameKey(SDL_Scancode scancode) {
    using Engine::KeyCode;
    switch (scancode) {
    case SDL_SCANCODE_LEFT: return KeyCode::Left;
    case SDL_SCANCODE_RIGHT: return KeyCode::Right;
    case SDL_SCANCODE_UP: return KeyCode::Up;
    case SDL_SCANCODE_DOWN: return KeyCode::Down;
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_D: return KeyCode::D;
    case SDL_SCANCODE_I: return KeyCode::I;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_F1: return KeyCode::F1;
    case SDL_SCANCODE_F11: return KeyCode::F11;
    case SDL_SCANCODE_F12: return KeyCode::F12;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    default: return KeyCode::None;
    }
}

bool HandleFinger(const SDL_TouchFingerEvent& finger, const DesktopWindow& window) {
    const Engine::Vector2 position = FingerPosition(finger, window);
    if (finger.type == SDL_FINGERDOWN) {
        Engine::Input::QueueTouchDown(AcquireFinger(finger.touchId, finger.fingerId), position);
        return true;
    }
    const int id = FindFinger(finger.touchId, finger.fingerId);
    if (id < 0) return true;
    if (finger.type == SDL_FINGERMOTION) {
        Engine::Input::QueueTouchMove(id, position);
    } else {
        Engine::Input::QueueTouchUp(id, position);
        ReleaseFinger(id);
    }
    return true;
}

bool HandleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: Engine::Application::SetPaused(true); return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: Engine::Application::SetPaused(false); return true;
    default: return false;
    }
}

} // namespace

void ConfigureDesktopInput() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

std::string ScreenshotFileName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char name[80] = {};
    std::snprintf(name, sizeof name, "Screenshots/slidepaint-%s-%03d.jpg", stamp, static_cast<int>(millis));
    return name;
}

bool HandleDesktopEvent(const SDL_Event& event, DesktopWindow& window) {
    switch (event.type) {
    case SDL_QUIT: Engine::Application::Quit(); return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return HandleFinger(event.tfinger, window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const Engine::KeyCode key = GameKey(event.key.keysym.scancode);
        if (key == Engine::KeyCode::None) return false;
        if (event.key.repeat) return true; // a held key stays down; repeats add nothing
        const bool down = event.type == SDL_KEYDOWN;
        if (down && key == Engine::KeyCode::F11) window.ToggleFullscreen();
        if (down && key == Engine::KeyCode::F12 && !Engine::ScreenCapture::CaptureScreenshot(ScreenshotFileName()))
            Engine::Log::Error("screenshot: nothing will capture the next frame");
        // The steering keys and Escape are read by GameKeys during the frame.
        Engine::Input::QueueKey(key, down);
        return true;
    }
    case SDL_TEXTINPUT: Engine::Input::QueueText(event.text.text); return true; // for the focused text field
    case SDL_WINDOWEVENT: return HandleWindow(event.window);
    default: return false;
    }
}

void ResetDesktopTouches() { Fingers().clear(); }

} // namespace App
