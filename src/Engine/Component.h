// Base of every component. The frame loop calls the virtual callbacks below in the order of
// Application.h; a callback runs only while the component is enabled and its object is active
// in the hierarchy (OnCreate runs once, when the object is first active). A component owns
// the routines it starts: they stop when its object is deactivated or destroyed.
#pragma once

#include <cstddef>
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
    // Enabled, created, not being destroyed, and on an object active in the hierarchy (inline
    // below: the stage loops and the physics ask it of every component and collider).
    inline bool IsActiveAndEnabled() const;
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
    // ContactHook: it hears contacts (OnContact, OnTriggerEnter or OnTriggerExit), so that the
    // physics calls only those that do.
    enum StageHook : uint8_t {
        FixedUpdateHook = 1,
        UpdateHook = 2,
        LateUpdateHook = 4,
        AllStageHooks = 7,
        ContactHook = 8,
    };
    template <class T>
    static constexpr uint8_t StageHooksOf() {
        using Hook = void (Component::*)();
        using Meet = void (Component::*)(Component&);
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), Hook>) hooks |= FixedUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), Hook>) hooks |= UpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), Hook>) hooks |= LateUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::OnContact), Meet> ||
                      !std::is_same_v<decltype(&T::OnTriggerEnter), Meet> ||
                      !std::is_same_v<decltype(&T::OnTriggerExit), Meet>)
            hooks |= ContactHook;
        return hooks;
    }
    bool HearsContacts() const { return _stageHooks & ContactHook; }

    // A component with nothing to do in some stages (hook bits) leaves them until it has work
    // again: while idle there, the stage does not call its hook at all. Only for hooks that
    // would do nothing meanwhile, so that every call that does something comes as before: woken
    // during a stage's pass, it is called in that pass if the pass has not gone by its place in
    // creation order yet. Kept while the component is switched off and on.
    void SetIdle(uint8_t stageHooks, bool idle);
    bool IsIdle(StageHook stage) const { return _idleStages & stage; }

private:
    friend class World;
    friend struct WorldInternal;
    friend class SceneObject;
    template <class T>
    friend T* ComponentAs(Component* component);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;      // OnCreate has run
    bool _started = false;      // OnStart has run
    bool _live = false;         // OnEnable ran without a matching OnDisable
    bool _destroyed = false;    // destruction requested or done
    bool _waitingStart = false; // in the world's list of components still to start
    uint8_t _stageHooks = AllStageHooks | ContactHook;
    uint8_t _idleStages = 0;   // stage hooks it has said it has nothing to do in
    uint8_t _listedStages = 0; // stages whose run list holds it (live, hooked, not idle)
    uint32_t _typeIndex = 0;   // ComponentTypes::IndexOf its own type, once attached (0: not known)
    size_t _registryIndex = 0; // place in the world's component list
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

namespace ComponentTypes {
// A small number for each component type, 1 and up, told by its type record (two copies of
// one type's record get the same number). Handed out once per type.
uint32_t Register(const std::type_info& type);
template <class T>
uint32_t IndexOf() {
    static const uint32_t index = Register(typeid(T));
    return index;
}

// What a component of one exact type is as a T: whether it is one, and where the T part sits
// from the Component part (fixed for a complete type, whatever the class tree).
struct Cast {
    bool known = false;
    bool is = false;
    std::ptrdiff_t offset = 0;
};
} // namespace ComponentTypes

// The component as a T, or nullptr. A component knows the number of its own type (given when
// it is attached), so a type marked final is told by one comparison, and any other by what
// dynamic_cast said the first time it met a component of the same type: lookups of colliders,
// bodies, pool marks and interface parts run over every object a board build switches on and
// every element a touch reaches, and walking the class tree each time was most of their cost.
template <class T>
T* ComponentAs(Component* component) {
    if (!component) return nullptr;
    const uint32_t type = component->_typeIndex;
    if constexpr (std::is_final_v<T>) {
        if (type != 0) return type == ComponentTypes::IndexOf<T>() ? static_cast<T*>(component) : nullptr;
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        if (type == 0) return dynamic_cast<T*>(component);
        static thread_local std::vector<ComponentTypes::Cast> casts;
        if (type >= casts.size()) casts.resize(type + 1);
        ComponentTypes::Cast& cast = casts[type];
        if (!cast.known) {
            T* found = dynamic_cast<T*>(component);
            cast.known = true;
            cast.is = found != nullptr;
            if (found) cast.offset = reinterpret_cast<char*>(found) - reinterpret_cast<char*>(component);
            return found;
        }
        return cast.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(component) + cast.offset) : nullptr;
    }
}

} // namespace Engine

// The object's class, for IsActiveAndEnabled (it includes this file in turn, after its own).
#include "Engine/SceneObject.h"

namespace Engine {
inline bool Component::IsActiveAndEnabled() const { return _live && !_destroyed && !_object->IsBeingDestroyed(); }
} // namespace Engine
