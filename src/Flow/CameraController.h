// The camera rig: the main camera hangs below it, and each board build moves it to the level's
// camera record and aims its target at the board's centre. It does not follow the piece.
// One per game scene (Vorl::Singleton).
#pragma once

#include "Engine/Math.h"
#include "Engine/Ref.h"
#include "Vorl/Singleton.h"

namespace Engine {
class Camera;
class SceneObject;
} // namespace Engine

class CameraController : public Vorl::Singleton<CameraController> {
public:
    Engine::Ref<Engine::Camera> Cam;
    Engine::Ref<Engine::SceneObject> Target; // "CamTarget", placed at the board's centre by each build
    Engine::Vector3 BottomPos{0.0f};          // set by each build; no rule reads it
    float Speed = 0.0f;
    float xMulti = 0.0f;

    // Registers the rig and makes its target object.
    void OnCreate() override;
    // Moves the rig to the last loaded level's camera record, then picks xMulti.
    void OnStart() override;
};
