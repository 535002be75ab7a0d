// Scenes: named builders registered once, each with a build index in registration order.
// Loading a scene is carried out at the end of the frame: every object without the survive
// mark is disabled, destroyed and removed; then the new scene's builder makes its objects,
// whose OnCreate/OnEnable run when the builder is done; OnStart follows before their first
// frame step.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Scene {
public:
    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }

private:
    friend class SceneManager;
    friend struct SceneLoader;
    friend struct Registry;
    friend class World;
    std::string _name;
    int _buildIndex = -1;
    bool _loaded = false;
};

using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    // Registers a scene; its build index is the number of scenes registered before it.
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    static int SceneCount();
    static const std::string& SceneName(int buildIndex);

    // Asks for a scene change at the end of the frame; an unknown scene is logged and ignored.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    // Loads a scene now, outside a frame (start-up, tests, tools).
    static void LoadSceneNow(const std::string& name);

    static Scene& ActiveScene();
    // The scene that holds the objects marked to survive scene loads.
    static Scene& PersistentScene();
    static bool HasPendingLoad();
    // Called by the frame loop at the end of a frame.
    static void CarryOutPendingLoad();

    // Forgets every registered scene (for tests).
    static void ClearRegistry();
};

} // namespace Engine
