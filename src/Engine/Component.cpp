#include "Engine/Component.h"

#include "Engine/SceneObject.h"
#include "Engine/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::Transform() const { return _object->Transform(); }

void Component::SetEnabled(bool enabled) { World::SetEnabled(*this, enabled); }

bool Component::IsActiveAndEnabled() const {
    return _live && !_destroyed && !_object->IsBeingDestroyed();
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { World::StopRoutines(*this); }

} // namespace Engine
