// The "GameConfig" scene, as an engine editor would author it.
#include "Scenes/GameConfigScene.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Image.h"
#include "Scenes/InterfaceParts.h"
#include "Shell/SceneDecider.h"

namespace Scenes {

void BuildGameConfigScene() {
    Engine::SceneObject* canvas = MakeCanvas("LoadingUI");
    UiObject(*canvas, "Background", FullScreenLayout())
        ->AddComponent<Engine::Image>(Engine::Color{0.16f, 0.18f, 0.24f, 1.0f});
    MakeLabel(*canvas, "Hint", "LOADING", 48, Centred({0, 0}, {800, 100}));
    Engine::SceneObject::Create("SceneDecider")->AddComponent<SceneDecider>();
}

} // namespace Scenes
