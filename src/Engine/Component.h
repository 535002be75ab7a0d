// Base of every component. The frame loop calls the virtual callbacks below in the order of
// Application.h; a callback runs only while the component is enabled and its object is active
// in the hierarchy (OnCreate runs once, when the object is first active). A component owns
// the routines it starts: they stop when its object is deactivated or destroyed.
#pragma once

#include <memory>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/Routine.h"

namespace Engine {

class SceneObject;
class Transform;

class Component : public Trackable {
public:
    ~Component() override;

    SceneObject& Object() const { return *_object; }
    Engine::Transform& Transform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, created, not being destroyed, and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; its first step runs now. A component whose
    // object is inactive cannot start routines (a warning is logged, the routine is dropped).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();
    // Routines started here that have not ended yet.
    size_t RoutineCount() const { return _routines.size(); }

    // Callbacks (see the frame order in Application.h).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContact(Component& other) {}
    virtual void OnTriggerEnter(Component& other) {}
    virtual void OnTriggerExit(Component& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend struct WorldInternal;
    friend class SceneObject;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;   // OnCreate has run
    bool _started = false;   // OnStart has run
    bool _live = false;      // OnEnable ran without a matching OnDisable
    bool _destroyed = false; // destruction requested or done
    size_t _registryIndex = 0; // place in the world's component list
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

} // namespace Engine
