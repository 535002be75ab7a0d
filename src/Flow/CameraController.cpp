/*
 * Places the camera rig at the loaded level's recorded position and picks xMulti from the camera's
 * aspect, after creating the target object the rig holds.
 */
#include "Flow/CameraController.h"

#include "Board/LevelManager.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/SceneObject.h"

void CameraController::OnCreate() {
    Vorl::Singleton<CameraController>::OnCreate();
    Target = Engine::SceneObject::Create("CamTarget");
}

void CameraController::OnStart() {
    if (LevelManager::model) Transform().SetPosition(LevelManager::model->CameraModel.Position);
    const float aspect = Cam ? Cam->Aspect() : 0.5625f;
    xMulti = aspect > 0.5625f ? 4.5f : 8.0f;
}
