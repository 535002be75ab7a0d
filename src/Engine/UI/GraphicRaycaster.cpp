#include "Engine/UI/GraphicRaycaster.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

Canvas* GraphicRaycaster::GetCanvas() const { return Canvas::Of(Object()); }

bool GraphicRaycaster::IsReady() const {
    if (!IsActiveAndEnabled() || Object().IsBeingDestroyed()) return false;
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsShown();
}

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<UIRaycastResult>& results) const {
    if (!IsReady()) return;
    Canvas* canvas = GetCanvas();
    // A hit test runs at every touch: the list of elements is kept from one to the next (a hit
    // test runs no game code, so none can begin inside another).
    static std::vector<Component*> elements;
    canvas->Elements(elements);
    for (int depth = static_cast<int>(elements.size()) - 1; depth >= 0; --depth) {
        Component* element = elements[static_cast<size_t>(depth)];
        bool hit = false;
        if (auto* graphic = ComponentAs<Graphic>(element))
            hit = graphic->raycastTarget && graphic->IsShown() && graphic->ScreenRect().Contains(screenPoint);
        else if (auto* button = ComponentAs<Button>(element))
            hit = button->IsActiveAndEnabled() && button->IsVisible() && button->ScreenRect().Contains(screenPoint);
        if (hit) results.push_back({element, &element->Object(), canvas, canvas->sortingOrder, depth});
    }
    elements.clear();
}

} // namespace Engine
