// Scene changes with a step first. See SceneManager.h.
#include "Vorl/SceneManagement/SceneManager.h"

#include "Engine/Scene.h"

namespace Vorl::SceneManagement {

void SceneManager::LoadScene(const std::string& sceneName, const std::function<void()>& onStart) {
    if (onStart) onStart();
    Engine::SceneManager::LoadScene(sceneName);
}

void SceneManager::LoadScene(int sceneIndex, const std::function<void()>& onStart) {
    if (onStart) onStart();
    Engine::SceneManager::LoadScene(sceneIndex);
}

} // namespace Vorl::SceneManagement
