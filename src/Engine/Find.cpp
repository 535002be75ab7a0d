/*
 * Searches World::Objects() from first to last by tag or name, with one shared filter for all
 * three lookups. The single lookups stop at the first match. The pointers returned own nothing:
 * the world's list holds the objects.
 */
#include "Engine/Find.h"

namespace Engine {
namespace {
bool Findable(const SceneObject* object) {
    return object && !object->IsBeingDestroyed() && object->ActiveInHierarchy();
}
} // namespace

SceneObject* FindWithTag(const std::string& tag) {
    for (const auto& object : World::Objects())
        if (Findable(object.get()) && object->CompareTag(tag)) return object.get();
    return nullptr;
}

std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) {
    std::vector<SceneObject*> found;
    for (const auto& object : World::Objects())
        if (Findable(object.get()) && object->CompareTag(tag)) found.push_back(object.get());
    // Empty when nothing matches, in the order of the world's list.
    return found;
}

SceneObject* FindObject(const std::string& name) {
    for (const auto& object : World::Objects())
        if (Findable(object.get()) && object->Name() == name) return object.get();
    return nullptr;
}

} // namespace Engine
