// See SceneDecider.h.
#include "Shell/SceneDecider.h"

#include "Engine/Scene.h"

void SceneDecider::OnUpdate() {
    if (!IsReady) return;
    ChangeScene();
    // Lowered after the request, so one raised flag asks for one load.
    IsReady = false;
}

void SceneDecider::ChangeScene() { Engine::SceneManager::LoadScene("Game"); }
