/*
 * Decides which canvases are shown, how they stack and which elements belong to each. Collect
 * walks a canvas's subtree in drawing order, Elements hands out that list, and HitElements keeps a
 * prepared copy with component pointers and layout chains until one of three SceneObject counters
 * moves. Drawing order is lowest first, so whoever looks for the topmost thing reads these lists
 * from the end.
 */
#include "Engine/UI/Canvas.h"

#include <algorithm>

#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/ModalPanel.h"

namespace Engine {
namespace {

// Skipping an object skips its whole subtree. The owner's own object carries a Canvas too, so only
// a different canvas stops the walk. An object's elements are pushed before its children's, which
// puts the children over it.
void Collect(const SceneObject& object, const Canvas& owner, std::vector<Component*>& out) {
    if (!object.ActiveSelf() || object.IsBeingDestroyed()) return;
    if (Canvas* nested = object.GetComponent<Canvas>(); nested && nested != &owner) return;
    for (const auto& component : object.Components()) {
        Component* element = component.get();
        if (element->IsDestroyed()) continue;
        if (ComponentAs<Graphic>(element) || ComponentAs<Button>(element)) out.push_back(element);
    }
    for (Transform* child : object.Transform().Children()) Collect(child->Object(), owner, out);
}

} // namespace

float Canvas::ScaleFactor() {
    // The smaller ratio wins so that both reference sides fit: a 540 × 1200 screen gives 0.5 and
    // 0.625, so the factor is 0.5.
    const float byWidth = static_cast<float>(Screen::width) / ReferenceWidth;
    const float byHeight = static_cast<float>(Screen::height) / ReferenceHeight;
    return std::max(0.0f, std::min(byWidth, byHeight));
}

Rect Canvas::ScreenRect() {
    return {0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled() || Object().IsBeingDestroyed()) return false;
    // The canvases above, read in place (every touch's hit test asks this of every canvas).
    for (const Engine::Transform* at = Transform().Parent(); at; at = at->Parent())
        for (const auto& component : at->Object().Components())
            if (const Canvas* above = ComponentAs<Canvas>(component.get());
                above && !component->IsDestroyed() && !above->Enabled())
                return false;
    return true;
}

Canvas* Canvas::Of(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

std::vector<Component*> Canvas::Elements() const {
    std::vector<Component*> elements;
    Elements(elements);
    return elements;
}

void Canvas::Elements(std::vector<Component*>& elements) const {
    elements.clear();
    if (Object().ActiveInHierarchy()) Collect(Object(), *this, elements);
}

const std::vector<Canvas::HitElement>& Canvas::HitElements() const {
    const unsigned long long stamp[3] = {SceneObject::structureChanges, SceneObject::destroyMarks,
                                         SceneObject::activeChanges};
    // A change in any one of the three counters forces a rebuild, since the cached raw pointers
    // could otherwise outlive their components.
    if (std::equal(stamp, stamp + 3, _hitStamp)) return _hitElements;
    std::copy(stamp, stamp + 3, _hitStamp);
    static std::vector<Component*> elements; // no game code runs in here: one list serves all
    Elements(elements);
    _hitElements.clear();
    _hitChains.clear();
    for (Component* element : elements) {
        HitElement& hit = _hitElements.emplace_back();
        hit.element = element;
        hit.graphic = ComponentAs<Graphic>(element);
        hit.button = hit.graphic ? nullptr : ComponentAs<Button>(element);
        hit.rect = element->GetComponent<RectTransform>();
        // Only the length is kept during this pass, because a growing _hitChains may move its
        // storage and leave earlier pointers dangling. Chains of 3 and 2 links later start at
        // offsets 0 and 3.
        const size_t first = _hitChains.size();
        if (hit.rect) hit.rect->Chain(_hitChains);
        hit.chainLength = _hitChains.size() - first;
    }
    // The chains stand still now: each element points at its own.
    size_t at = 0;
    for (HitElement& hit : _hitElements) {
        hit.chain = _hitChains.data() + at;
        at += hit.chainLength;
    }
    elements.clear();
    return _hitElements;
}

bool Canvas::IsGameInputBlocked() {
    for (const Canvas* canvas : All())
        if (canvas->blocksGameInput && canvas->IsShown()) return true;
    return ModalPanel::AnyShown();
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    std::vector<Canvas*> shown;
    for (Canvas* canvas : All())
        if (canvas->IsShown()) shown.push_back(canvas);
    // Stability keeps creation order among equal sortingOrder values.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return shown;
}

} // namespace Engine
