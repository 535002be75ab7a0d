/*
 * Works out where an element is and whether it shows by asking its object's RectTransform and
 * nearest canvas at each call, so a moved or reparented element needs no refresh here.
 */
#include "Engine/UI/Graphic.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

RectTransform* Graphic::Rectangle() const { return GetComponent<RectTransform>(); }

Rect Graphic::ScreenRect() const {
    const RectTransform* rect = Rectangle();
    return rect ? rect->ScreenRect() : Rect{};
}

Canvas* Graphic::GetCanvas() const { return Canvas::Of(Object()); }

bool Graphic::IsShown() const {
    if (!IsActiveAndEnabled() || Object().IsBeingDestroyed()) return false;
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsShown() && !ScreenRect().IsEmpty();
}

} // namespace Engine
