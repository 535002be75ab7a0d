// Base of every component. The frame loop calls the virtual callbacks below in the order of
// Application.h; a callback runs only while the component is enabled and its object is active
// in the hierarchy (OnCreate runs once, when the object is first active). A component owns
// the routines it starts: they stop when its object is deactivated or destroyed.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <typeinfo>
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

    // The frame-stage hooks a component type defines (bits of StageHook), so that each stage
    // walks only the components that do something in it. Worked out when the component is
    // added (SceneObject::AddComponent); a type that overrides none of them costs no stage.
    enum StageHook : uint8_t { FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4, AllStageHooks = 7 };
    template <class T>
    static constexpr uint8_t StageHooksOf() {
        using Hook = void (Component::*)();
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), Hook>) hooks |= FixedUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), Hook>) hooks |= UpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), Hook>) hooks |= LateUpdateHook;
        return hooks;
    }

private:
    friend class World;
    friend struct WorldInternal;
    friend class SceneObject;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;      // OnCreate has run
    bool _started = false;      // OnStart has run
    bool _live = false;         // OnEnable ran without a matching OnDisable
    bool _destroyed = false;    // destruction requested or done
    bool _waitingStart = false; // in the world's list of components still to start
    uint8_t _stageHooks = AllStageHooks;
    size_t _registryIndex = 0;           // place in the world's component list
    uint32_t _stageSlots[3] = {0, 0, 0}; // places in the world's per-stage lists
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

// The component as a T, or nullptr. A component type marked final is told by comparing type
// records; any other by dynamic_cast, which walks the class tree (lookups of colliders, bodies
// and pool marks run over every object a board build switches on).
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
        if (!component) return nullptr;
        const std::type_info& type = typeid(*component);
        if (&type == &typeid(T)) return static_cast<T*>(component);
        // Type records already found to be other types: a miss then costs no name comparison.
        static thread_local const std::type_info* others[8] = {};
        static thread_local unsigned next = 0;
        for (const std::type_info* other : others)
            if (other == &type) return nullptr;
        if (type == typeid(T)) return static_cast<T*>(component);
        others[next++ % std::size(others)] = &type;
        return nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

} // namespace Engine
