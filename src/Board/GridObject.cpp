/*
 * Rounds position in world space and scale relative to the parent, under separate flags.
 */
#include "Board/GridObject.h"

#include "Engine/SceneObject.h"
#include "Vorl/Vec3.h"

void GridObject::OnEnable() {
    if (applyPosition) Transform().SetPosition(Vorl::Vec3::round(Transform().Position()));
    if (applyScale) Transform().SetLocalScale(Vorl::Vec3::round(Transform().LocalScale()));
}
