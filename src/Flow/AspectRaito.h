// Screen-shape presets for an orthographic camera: on its first frame it takes the preset of
// `filters` whose aspect is nearest the screen's (the earlier one on a tie), sets the size of
// the camera on its object to the preset's orthoSize (0 with no presets) and logs the preset.
// One per scene (Vorl::Singleton).
#pragma once

#include <vector>

#include "Engine/Ref.h"
#include "Flow/AspectFilter.h"
#include "Vorl/Singleton.h"

namespace Engine {
class Camera;
} // namespace Engine

class AspectRaito : public Vorl::Singleton<AspectRaito> {
public:
    std::vector<AspectFilter> filters;
    Engine::Ref<Engine::Camera> _Camera;

    // The camera on this object, looked up on first use.
    Engine::Camera* Camera();
    // The preset for a screen of aspect `screen` (width / height); an empty one with no presets.
    AspectFilter Choose(float screen) const;

    void OnStart() override;
};
