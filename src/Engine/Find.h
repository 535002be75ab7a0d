// Searches over the loaded scenes. Inactive objects are skipped unless asked for; objects
// waiting for destruction are never found.
#pragma once

#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/SceneObject.h"
#include "Engine/World.h"

namespace Engine {

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* component : World::Components()) {
        if (!component || component->IsDestroyed() || component->Object().IsBeingDestroyed()) continue;
        if (!includeInactive && !component->Object().ActiveInHierarchy()) continue;
        if (auto* typed = dynamic_cast<T*>(component)) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (Component* component : World::Components()) {
        if (!component || component->IsDestroyed() || component->Object().IsBeingDestroyed()) continue;
        if (!includeInactive && !component->Object().ActiveInHierarchy()) continue;
        if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
    }
    return found;
}

// First active object with the tag, or nullptr.
SceneObject* FindWithTag(const std::string& tag);
std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag);
// First active root-or-child object with that name, or nullptr.
SceneObject* FindObject(const std::string& name);

} // namespace Engine
