/*
 * Pulls the camera object along its local z on a narrow screen, measuring from the z recorded at
 * creation so that repeated calls do not add up.
 */
#include "Flow/CameraAspect3D.h"

#include <algorithm>

#include "Engine/Rendering/Camera.h"
#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/Transform.h"

void CameraAspect3D::OnCreate() {
    Cam = GetComponent<Engine::Camera>();
    startZ = Transform().LocalPosition().z;
    UpdateAspect();
}

void CameraAspect3D::UpdateAspect() {
    const float screen = Engine::Screen::height > 0
                             ? static_cast<float>(Engine::Screen::width) / static_cast<float>(Engine::Screen::height)
                             : 0.0f;
    const float design = height != 0.0f ? width / height : 0.0f;
    // The default design is 0.6; a 1080 x 2400 screen is 0.45, so t is 0.15 and z moves 0.75.
    const float t = std::clamp(design - screen, 0.0f, 1.0f);
    Engine::Vector3 local = Transform().LocalPosition();
    local.z = startZ + t * depth;
    Transform().SetLocalPosition(local);
}
