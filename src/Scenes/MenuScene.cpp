// The "MHome" scene and the game's way back to it, as an engine editor would author them.
#include "Scenes/MenuScene.h"

#include "Engine/Ref.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Scenes/InterfaceParts.h"
#include "Shell/MHome.h"
#include "Vorl/HapticsManager.h"

namespace Scenes {

void BuildMenuScene() {
    // Usually the start scene's manager is already alive; this one then removes itself.
    Engine::SceneObject::Create("HapticsManager")->AddComponent<Vorl::HapticsManager>();

    Engine::SceneObject* canvas = MakeCanvas("MenuUI");
    Engine::Ref<MHome> home = canvas->AddComponent<MHome>();
    UiObject(*canvas, "Background", FullScreenLayout())
        ->AddComponent<Engine::Image>(Engine::Color{0.16f, 0.18f, 0.24f, 1.0f});
    MakeLabel(*canvas, "Title", "SLIDEPAINT", 120, Centred({0, 450}, {1000, 200}));
    MakeButton(*canvas, "PlayButton", "PLAY", Centred({0, -150}, {560, 180}), {0.2f, 0.7f, 0.45f, 1.0f})
        ->Bind("LoadLevel", [home] {
            if (home) home->LoadLevel();
        });
    MakeEventSystem();
}

void AddWayBackToMenu() {
    // Above the game's own canvas, so the button answers even while the start prompt covers
    // the screen; below the level label, clear of the restart button in the other corner.
    Engine::SceneObject* canvas = MakeCanvas("MenuButtonUI", 5);
    Engine::Ref<MHome> home = canvas->AddComponent<MHome>();
    MakeButton(*canvas, "MenuButton", "MENU", Layout{{0, 1}, {0, 1}, {40, -130}, {240, 100}, {0, 1}},
               {0.25f, 0.28f, 0.36f, 0.9f})
        ->Bind("LoadHome", [home] {
            if (home) home->LoadHome();
        });
}

} // namespace Scenes
