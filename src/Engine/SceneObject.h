// A scene object: name, tag, layer, active flag, a Transform and a list of components.
// Objects are made with SceneObject::Create (in the active scene) or through templates, and
// owned by the world; destroy them with Destroy(), which takes effect at the end of the frame.
// Components are owned by their object and added with AddComponent<T>().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/Transform.h"

namespace Engine {

class Component;
class Scene;

class SceneObject final : public Trackable {
public:
    // Creates an empty, active object at the root of the active scene.
    static SceneObject* Create(std::string name = "Object");

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Engine::Transform& Transform() { return _transform; }
    const Engine::Transform& Transform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Activating runs OnEnable (and a first OnCreate) of the components that come alive;
    // deactivating runs OnDisable and stops every routine the object's components own.
    void SetActive(bool active);

    Scene* GetScene() const { return _scene; }
    bool IsBeingDestroyed() const { return _destroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Grows whenever any object gains or loses a component or a parent; caches of what is
    // attached where (the physics' bodies of colliders) compare it to know when they are stale.
    static inline unsigned long long structureChanges = 0;
    // Grows whenever objects are marked for destruction (IsBeingDestroyed turns true).
    static inline unsigned long long destroyMarks = 0;
    // Grows whenever an object is switched on or off (SetActive changes ActiveSelf).
    static inline unsigned long long activeChanges = 0;

    ~SceneObject() override;

private:
    friend class World;
    friend struct WorldInternal;
    friend class Engine::Transform;
    SceneObject(std::string name, Scene* scene);
    Component* Attach(std::unique_ptr<Component> component, uint8_t stageHooks, uint32_t typeIndex);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    Scene* _scene = nullptr;
    size_t _registryIndex = 0; // place in the world's object list
    Engine::Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys an object (with its children and components) at the end of this frame, or after
// `delay` seconds of scaled time.
void Destroy(SceneObject* object, float delay = 0.0f);
// Destroys one component at the end of this frame.
void Destroy(Component* component);
// Marks a root object (and so its children) to survive scene loads.
void DontDestroyOnLoad(SceneObject* object);

} // namespace Engine

#include "Engine/Component.h"

namespace Engine {

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), Component::StageHooksOf<T>(),
                                  ComponentTypes::IndexOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components)
        if (auto* typed = ComponentAs<T>(component.get()); typed && !component->IsDestroyed()) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components)
        if (auto* typed = ComponentAs<T>(component.get()); typed && !component->IsDestroyed()) found.push_back(typed);
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Engine::Transform* child : _transform.Children())
        if (T* found = child->Object().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !ActiveInHierarchy()) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Engine::Transform* child : _transform.Children())
        for (T* inChild : child->Object().GetComponentsInChildren<T>(includeInactive)) found.push_back(inChild);
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Engine::Transform* at = &_transform; at; at = at->Parent())
        if (T* found = at->Object().GetComponent<T>()) return found;
    return nullptr;
}

} // namespace Engine

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
} // namespace Engine
