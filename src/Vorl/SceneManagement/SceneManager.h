// Scene changes with a step first: runs an action (when one is given), then asks the engine
// for the scene, which is loaded at the end of the frame. The name or index is not checked
// here; an unknown scene is the engine's to report.
#pragma once

#include <functional>
#include <string>

namespace Vorl::SceneManagement {

class SceneManager {
public:
    SceneManager() = delete;

    static void LoadScene(const std::string& sceneName, const std::function<void()>& onStart = {});
    // By the scene's index in the build's scene list.
    static void LoadScene(int sceneIndex, const std::function<void()>& onStart = {});
};

} // namespace Vorl::SceneManagement
