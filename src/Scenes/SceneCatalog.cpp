/*
 * Ties each scene name to the function that builds it, so that a later load by name can run that
 * builder; registering builds no scene by itself.
 */
#include "Scenes/SceneCatalog.h"

#include "Engine/Scene.h"
#include "Scenes/BoardTemplates.h"
#include "Scenes/DesignerScene.h"
#include "Scenes/EditorScene.h"
#include "Scenes/GameConfigScene.h"
#include "Scenes/GameScene.h"
#include "Scenes/InterfaceParts.h"
#include "Scenes/MenuScene.h"
#include "Scenes/StartScene.h"
#include "Shell/DebugEntries.h"

namespace Scenes {

void RegisterAll() {
    RegisterBoardTemplates();
    Shell::RegisterDebugEntries();
    // "Start" stands for the whole set: a repeated call ends here, while the two calls above run
    // again each time and must tolerate that.
    if (Engine::SceneManager::IsRegistered("Start")) return;
    // Every scene a player meets asks for the phone to be held upright when it is on its side.
    Engine::SceneManager::Register("Start", [] {
        BuildStartScene();
        AddUprightNotice();
    });
    Engine::SceneManager::Register("MHome", [] {
        BuildMenuScene();
        AddUprightNotice();
    });
    Engine::SceneManager::Register("GameConfig", [] {
        BuildGameConfigScene();
        AddUprightNotice();
    });
    Engine::SceneManager::Register("Game", [] {
        BuildGameScene();
        AddWayBackToMenu();
        AddUprightNotice();
    });
    // Registered without the upright notice, unlike the scenes a player meets.
    Engine::SceneManager::Register("EditorScene", BuildEditorScene);
    Engine::SceneManager::Register("Designer", [] {
        BuildDesignerScene();
        AddUprightNotice();
    });
}

} // namespace Scenes
