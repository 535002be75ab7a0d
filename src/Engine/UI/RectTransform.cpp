#include "Engine/UI/RectTransform.h"

#include <vector>

#include "Engine/SceneObject.h"
#include "Engine/UI/Canvas.h"

namespace Engine {
namespace {

// The screen in reference units.
Rect ScreenInUnits() {
    const float scale = Canvas::ScaleFactor();
    const Rect screen = Canvas::ScreenRect();
    if (scale <= 0.0f) return {};
    return {0.0f, 0.0f, screen.width / scale, screen.height / scale};
}

// A root canvas's rectangle is the screen, whatever its own fields say.
bool IsRootCanvas(const RectTransform& rect) {
    if (!rect.GetComponent<Canvas>()) return false;
    const Engine::Transform* parent = rect.Transform().Parent();
    return !parent || !Canvas::Of(parent->Object());
}

Rect Layout(const RectTransform& rect, const Rect& parent) {
    const Vector2 parentMin = parent.Min(), parentSize = parent.Size();
    const Vector2 anchorLow = parentMin + parentSize * rect.anchorMin;
    const Vector2 anchorHigh = parentMin + parentSize * rect.anchorMax;
    const Vector2 size = anchorHigh - anchorLow + rect.sizeDelta;
    const Vector2 pivotAt = anchorLow + (anchorHigh - anchorLow) * rect.pivot + rect.anchoredPosition;
    const Vector2 min = pivotAt - size * rect.pivot;
    return {min.x, min.y, size.x, size.y};
}

} // namespace

void RectTransform::Stretch() {
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    anchoredPosition = Vector2(0.0f);
    sizeDelta = Vector2(0.0f);
}

RectTransform* RectTransform::ParentRect() const {
    for (const Engine::Transform* at = Transform().Parent(); at; at = at->Parent())
        if (RectTransform* rect = at->Object().GetComponent<RectTransform>()) return rect;
    return nullptr;
}

Rect RectTransform::ParentLayoutRect() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->LayoutRect() : ScreenInUnits();
}

Rect RectTransform::LayoutRect() const {
    if (IsRootCanvas(*this)) return ScreenInUnits();
    return Layout(*this, ParentLayoutRect());
}

Rect RectTransform::ScreenRect() const {
    // The chain from this rectangle up to the top, found in one walk up the hierarchy (with
    // which of its rectangles are root canvases) and laid out from the top down once. Hit tests
    // ask for rectangles at every touch: an interface a few levels deep needs no heap.
    struct Link {
        const RectTransform* rect;
        bool hasCanvas;
        size_t canvasesBelow; // canvases on the objects below this rectangle's object
        bool root;            // a canvas with no canvas above it: it covers the screen
        Rect layout;
    };
    constexpr size_t InlineDepth = 16;
    Link inlineLinks[InlineDepth];
    std::vector<Link> deepLinks;
    size_t depth = 0, canvases = 0;
    for (const Engine::Transform* at = &Transform(); at; at = at->Parent()) {
        const SceneObject& object = at->Object();
        const RectTransform* rect = at == &Transform() ? this : object.GetComponent<RectTransform>();
        const bool hasCanvas = object.GetComponent<Canvas>() != nullptr;
        if (rect) {
            const Link link{rect, hasCanvas, canvases, false, {}};
            if (depth < InlineDepth) {
                inlineLinks[depth] = link;
            } else {
                if (deepLinks.empty()) deepLinks.assign(inlineLinks, inlineLinks + InlineDepth);
                deepLinks.push_back(link);
            }
            ++depth;
        }
        canvases += hasCanvas;
    }
    Link* chain = depth > InlineDepth ? deepLinks.data() : inlineLinks;
    for (size_t i = 0; i < depth; ++i) chain[i].root = chain[i].hasCanvas && chain[i].canvasesBelow + 1 == canvases;
    Rect parent = ScreenInUnits();
    for (size_t i = depth; i-- > 0;) {
        chain[i].layout = chain[i].root ? ScreenInUnits() : Layout(*chain[i].rect, parent);
        parent = chain[i].layout;
    }
    // Each rectangle's scale acts about its pivot on everything below it, itself included.
    const Rect& own = chain[0].layout;
    Vector2 low = own.Min(), high = own.Max();
    for (size_t i = 0; i < depth; ++i) {
        if (chain[i].root) continue;
        const Vector3 scale3 = chain[i].rect->Transform().LocalScale();
        const Vector2 scale{scale3.x, scale3.y};
        if (scale == Vector2(1.0f)) continue;
        const Vector2 pivotAt = chain[i].layout.Min() + chain[i].layout.Size() * chain[i].rect->pivot;
        low = pivotAt + (low - pivotAt) * scale;
        high = pivotAt + (high - pivotAt) * scale;
    }
    const float pixels = Canvas::ScaleFactor();
    const Vector2 min = glm::min(low, high) * pixels, max = glm::max(low, high) * pixels;
    Rect result = Rect::MinMax(min, max);
    // A rectangle squeezed past nothing by its size delta stays empty; it does not turn over.
    if (!(own.width > 0.0f)) result.width = 0.0f;
    if (!(own.height > 0.0f)) result.height = 0.0f;
    return result;
}

} // namespace Engine
