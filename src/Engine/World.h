// The world: every live object and component, in creation order, and the routines they run.
// This is the engine's internal registry; game code reaches it through SceneObject,
// Component, the searches of Find.h and Application. Creations during a frame are appended
// and first seen by the next pass over the list; destructions are queued and applied at the
// end of the frame, after every loop that could see them.
#pragma once

#include <memory>
#include <vector>

#include "Engine/Routine.h"

namespace Engine {

class Component;
class SceneObject;
class Scene;

class World {
public:
    // Every object ever made and not yet removed, in creation order.
    static const std::vector<std::unique_ptr<SceneObject>>& Objects();
    // Components in creation order; destroyed ones read as nullptr until the list is compacted.
    static const std::vector<Component*>& Components();

    // Destroys everything at once (tests and shutdown); scene registry and templates stay.
    static void Clear();

    // -- used by the engine itself --
    static SceneObject* NewObject(std::string name, Scene* scene);
    static void OnComponentAttached(Component* component);
    static void BeginBuild();
    static void EndBuild();
    static void SetActive(SceneObject& object, bool active);
    static void SetEnabled(Component& component, bool enabled);
    static void RelistStages(Component& component); // after its idle stages changed
    static void RequestDestroy(SceneObject& object, float delay);
    static void RequestDestroy(Component& component);
    static void MoveToScene(SceneObject& object, Scene* scene);

    static RoutineHandle StartRoutine(Component& owner, Routine routine);
    static void StopRoutines(Component& owner);
    static void StopRoutine(const std::shared_ptr<RoutineState>& state);

    // Frame steps, called by Application::Frame in order.
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void ResumeRoutines(bool endOfFrame);
    static void RunLateUpdates();
    static void FinishFrame(); // delayed destroys, pending scene load, compaction

    // Destroys now every object of a scene that is not marked to survive (scene loads).
    static void UnloadSceneObjects(Scene* persistent);
};

} // namespace Engine
