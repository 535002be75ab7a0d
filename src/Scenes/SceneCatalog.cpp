#include "Scenes/SceneCatalog.h"

#include "Engine/Scene.h"

namespace Scenes {

void RegisterAll() {
    // The start scene is still empty: the loader that moves on to the menu comes with the
    // start-up flow.
    Engine::SceneManager::Register("Start", [] {});
}

} // namespace Scenes
