#include "Scenes/SceneCatalog.h"

#include "Engine/Scene.h"
#include "Scenes/BoardTemplates.h"
#include "Scenes/GameScene.h"

namespace Scenes {

void RegisterAll() {
    RegisterBoardTemplates();
    if (Engine::SceneManager::IsRegistered("Start")) return;
    // The start scene is still empty: the loader that moves on to the menu comes with the
    // start-up flow.
    Engine::SceneManager::Register("Start", [] {});
    Engine::SceneManager::Register("Game", BuildGameScene);
}

} // namespace Scenes
