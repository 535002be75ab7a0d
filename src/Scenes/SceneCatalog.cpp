#include "Scenes/SceneCatalog.h"

#include "Engine/Scene.h"
#include "Scenes/BoardTemplates.h"
#include "Scenes/DesignerScene.h"
#include "Scenes/EditorScene.h"
#include "Scenes/GameConfigScene.h"
#include "Scenes/GameScene.h"
#include "Scenes/MenuScene.h"
#include "Scenes/StartScene.h"
#include "Shell/DebugEntries.h"

namespace Scenes {

void RegisterAll() {
    RegisterBoardTemplates();
    Shell::RegisterDebugEntries();
    if (Engine::SceneManager::IsRegistered("Start")) return;
    Engine::SceneManager::Register("Start", BuildStartScene);
    Engine::SceneManager::Register("MHome", BuildMenuScene);
    Engine::SceneManager::Register("GameConfig", BuildGameConfigScene);
    Engine::SceneManager::Register("Game", [] {
        BuildGameScene();
        AddWayBackToMenu();
    });
    Engine::SceneManager::Register("EditorScene", BuildEditorScene);
    Engine::SceneManager::Register("Designer", BuildDesignerScene);
}

} // namespace Scenes
