/*
 * Holds the parts of scene objects that need no template, passing creation, activation,
 * destruction and scene moves on to World. AddComponent<T> ends in Attach, which fills in the
 * component's links before World hears of it.
 */
#include "Engine/SceneObject.h"

#include "Engine/Scene.h"
#include "Engine/World.h"

namespace Engine {

SceneObject* SceneObject::Create(std::string name) {
    return World::NewObject(std::move(name), &SceneManager::ActiveScene());
}

SceneObject::SceneObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    // Walks up to the root and stops at the first object switched off, so an active child of an
    // inactive parent reads as inactive.
    for (const Engine::Transform* at = &_transform; at; at = at->Parent())
        if (!at->Object()._activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) { World::SetActive(*this, active); }

Component* SceneObject::Attach(std::unique_ptr<Component> component, uint8_t stageHooks, uint32_t typeIndex) {
    // Taken now because the move into `_components` empties `component`.
    Component* raw = component.get();
    raw->_object = this;
    raw->_stageHooks = stageHooks;
    raw->_typeIndex = typeIndex;
    ++structureChanges;
    _components.push_back(std::move(component));
    World::OnComponentAttached(raw);
    return raw;
}

void Destroy(SceneObject* object, float delay) {
    if (object) World::RequestDestroy(*object, delay);
}

void Destroy(Component* component) {
    if (component) World::RequestDestroy(*component);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Survival goes by whole trees: given a child, this moves its topmost ancestor.
    Transform* root = &object->Transform();
    while (root->Parent()) root = root->Parent();
    World::MoveToScene(root->Object(), &SceneManager::PersistentScene());
}

} // namespace Engine
