#include "Engine/UI/GraphicRaycaster.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

Canvas* GraphicRaycaster::GetCanvas() const {
    // Which canvas is nearest changes only with components and parents.
    if (_canvasStamp != SceneObject::structureChanges) {
        _canvas = Canvas::Of(Object());
        _canvasStamp = SceneObject::structureChanges;
    }
    return _canvas;
}

bool GraphicRaycaster::IsReady() const {
    if (!IsActiveAndEnabled() || Object().IsBeingDestroyed()) return false;
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsShown();
}

namespace {

// Whether the element takes a touch at `screenPoint`. The element belongs to a shown canvas and
// its object is active in the hierarchy (it is in the canvas's kept list), so what is left of
// Graphic::IsShown and Button::IsVisible is its own state and its rectangle.
bool Hits(const Canvas::HitElement& element, const Vector2& screenPoint) {
    if (const Graphic* graphic = element.graphic) {
        if (!graphic->raycastTarget || !graphic->IsActiveAndEnabled()) return false;
    } else if (const Button* button = element.button) {
        if (!button->IsActiveAndEnabled()) return false;
    } else {
        return false;
    }
    // An element without a rectangle has an empty one, which holds no point.
    return element.ScreenRect().Contains(screenPoint);
}

} // namespace

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<UIRaycastResult>& results) const {
    if (!IsReady()) return;
    Canvas* canvas = GetCanvas();
    const std::vector<Canvas::HitElement>& elements = canvas->HitElements();
    for (int depth = static_cast<int>(elements.size()) - 1; depth >= 0; --depth) {
        const Canvas::HitElement& element = elements[static_cast<size_t>(depth)];
        if (Hits(element, screenPoint))
            results.push_back({element.element, &element.element->Object(), canvas, canvas->sortingOrder, depth});
    }
}

bool GraphicRaycaster::RaycastTopmost(const Vector2& screenPoint, UIRaycastResult& hit) const {
    return IsReady() && TopmostOf(*GetCanvas(), screenPoint, hit);
}

bool GraphicRaycaster::TopmostOf(Canvas& canvas, const Vector2& screenPoint, UIRaycastResult& hit) {
    const std::vector<Canvas::HitElement>& elements = canvas.HitElements();
    for (int depth = static_cast<int>(elements.size()) - 1; depth >= 0; --depth) {
        const Canvas::HitElement& element = elements[static_cast<size_t>(depth)];
        if (!Hits(element, screenPoint)) continue;
        hit = {element.element, &element.element->Object(), &canvas, canvas.sortingOrder, depth};
        return true;
    }
    return false;
}

} // namespace Engine
