/*
 * Fits the camera to the screen's shape once, at start: OnStart measures the aspect, Choose picks
 * a preset, and its size goes to the camera, if there is one.
 */
#include "Flow/AspectRaito.h"

#include <cmath>

#include "Engine/Log.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Screen.h"
#include "Vorl/String.h"

std::string AspectFilter::ToString() const {
    return Vorl::String::format("Width: {0}, Height: {1}, Aspect: {2}", width, height, Aspect());
}

Engine::Camera* AspectRaito::Camera() {
    if (!_Camera) _Camera = GetComponent<Engine::Camera>();
    return _Camera.Get();
}

AspectFilter AspectRaito::Choose(float screen) const {
    AspectFilter chosen;
    for (const AspectFilter& preset : filters) {
        // A chosen preset with a zero side gives way to whatever follows. On a 1.5 screen, 4:3
        // (off by 0.17) stays ahead of 16:9 (off by 0.28).
        if (chosen.width == 0.0f || chosen.height == 0.0f || chosen.Aspect() == 0.0f ||
            std::fabs(chosen.Aspect() - screen) > std::fabs(preset.Aspect() - screen))
            chosen = preset;
    }
    return chosen;
}

void AspectRaito::OnStart() {
    // A zero height counts as aspect 0, which avoids the division and favours the narrowest
    // preset.
    const float screen = Engine::Screen::height > 0
                             ? static_cast<float>(Engine::Screen::width) / static_cast<float>(Engine::Screen::height)
                             : 0.0f;
    const AspectFilter chosen = Choose(screen);
    if (Engine::Camera* camera = Camera()) camera->orthographicSize = chosen.orthoSize;
    Engine::Log::Info(chosen.ToString());
}
