/*
 * Keeps the registered scenes and switches between them. LoadScene only notes an index in the
 * shared registry; CarryOutPendingLoad later takes it and hands it to SceneLoader, while
 * LoadSceneNow goes there directly. The registry also holds two scenes of its own, so there is an
 * active scene before any load.
 */
#include "Engine/Scene.h"

#include <memory>
#include <optional>

#include "Engine/Log.h"
#include "Engine/Templates.h"
#include "Engine/World.h"

namespace Engine {
struct RegisteredScene {
    // Held by pointer so that the Scene keeps its address when the vector grows; `active` and
    // scene objects hold plain pointers to it.
    std::unique_ptr<Scene> scene;
    SceneBuilder builder;
};

struct Registry {
    std::vector<RegisteredScene> scenes;
    Scene untitled;   // active before any scene is loaded
    Scene persistent; // holds survivors of scene loads
    Scene* active = nullptr;
    // Index into `scenes` of the load asked for; empty when there is none.
    std::optional<int> pending;

    Registry() {
        untitled._name = "Untitled";
        untitled._loaded = true;
        persistent._name = "DontDestroyOnLoad";
        persistent._loaded = true;
        active = &untitled;
    }
};

namespace {

Registry& Scenes() {
    // Made on first use, so scenes can be registered from static initialisers in other source
    // files.
    static Registry registry;
    return registry;
}

int IndexOf(const std::string& name) {
    const auto& scenes = Scenes().scenes;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].scene->Name() == name) return static_cast<int>(i);
    return -1;
}

} // namespace

// Carries out a load now: the old scene's objects go, the new scene's are built.
struct SceneLoader {
    static void Load(int index) {
        Registry& registry = Scenes();
        RegisteredScene& entry = registry.scenes.at(index);
        registry.active->_loaded = false;
        // `active` still names the old scene while its objects go, though that scene already reads
        // as not loaded.
        World::UnloadSceneObjects(&registry.persistent);
        // Must be set before the builder runs, because SceneObject::Create puts new objects in the
        // active scene.
        registry.active = entry.scene.get();
        registry.active->_loaded = true;
        // Opened before the builder and closed only after it returns, so it spans the making of
        // all the builder's objects.
        BuildScope scope;
        entry.builder();
    }
};

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    Registry& registry = Scenes();
    if (IndexOf(name) >= 0) {
        // Registering a name again swaps only the builder; the Scene, its address and its build
        // index stay.
        registry.scenes[IndexOf(name)].builder = std::move(builder);
        return;
    }
    auto scene = std::make_unique<Scene>();
    scene->_name = name;
    // The size before the push is the new entry's own index: the third scene gets 2.
    scene->_buildIndex = static_cast<int>(registry.scenes.size());
    registry.scenes.push_back({std::move(scene), std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) { return IndexOf(name) >= 0; }
int SceneManager::SceneCount() { return static_cast<int>(Scenes().scenes.size()); }
// An index out of range throws std::out_of_range here, unlike LoadScene, which logs it.
const std::string& SceneManager::SceneName(int buildIndex) { return Scenes().scenes.at(buildIndex).scene->Name(); }

void SceneManager::LoadScene(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build.");
        return;
    }
    // The last request wins: asking for A and then B within one frame loads only B.
    Scenes().pending = index;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not in the build.");
        return;
    }
    Scenes().pending = buildIndex;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build.");
        return;
    }
    // Drops an earlier request, which would otherwise replace this scene at the end of the frame.
    Scenes().pending.reset();
    SceneLoader::Load(index);
}

bool SceneManager::HasPendingLoad() { return Scenes().pending.has_value(); }

void SceneManager::CarryOutPendingLoad() {
    Registry& registry = Scenes();
    if (!registry.pending) return;
    const int index = *registry.pending;
    // Cleared before the load, so that a LoadScene call made by the new scene's builder stays
    // pending for the next time.
    registry.pending.reset();
    SceneLoader::Load(index);
}

Scene& SceneManager::ActiveScene() { return *Scenes().active; }
Scene& SceneManager::PersistentScene() { return Scenes().persistent; }

void SceneManager::ClearRegistry() {
    Registry& registry = Scenes();
    registry.scenes.clear();
    registry.pending.reset();
    // `active` may point at a scene that clear() has just freed, so it goes back to the one inside
    // the registry.
    registry.active = &registry.untitled;
}

} // namespace Engine
