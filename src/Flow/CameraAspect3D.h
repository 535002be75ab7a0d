// Narrow-screen pull for a perspective camera: once, at creation, a screen narrower than the
// design shape (width / height) moves the camera object along its parent's z by up to `depth`
// world units, in proportion to how much narrower it is; a screen as wide or wider leaves it
// where it was authored. It is not re-evaluated when the screen changes.
#pragma once

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class Camera;
} // namespace Engine

class CameraAspect3D : public Engine::Component {
public:
    float width = 960.0f;   // design width
    float height = 1600.0f; // design height
    float depth = 5.0f;     // the largest pull, world units along the local z
    Engine::Ref<Engine::Camera> Cam;
    float startZ = 0.0f; // the local z as authored

    // Takes the camera and the authored z, then UpdateAspect().
    void OnCreate() override;
    // local z := startZ + clamp(design aspect - screen aspect, 0, 1) x depth.
    void UpdateAspect();
};
