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

// The walk up behind Chain() and ScreenRect(): calls `add(rect, root)` for this rectangle and
// each nearest one above it, bottom first. A rectangle is a root canvas when its object holds a
// canvas and no object above does, so the flags are known once the walk has reached the top:
// the links are marked after it.
namespace {

template <class Add, class MarkRoots>
size_t WalkChain(const RectTransform& from, Add&& add, MarkRoots&& markRoots) {
    size_t length = 0, canvases = 0;
    // Per link, the canvases on the objects below its own; the rest of the walk adds the others.
    constexpr size_t InlineDepth = 16;
    size_t inlineBelow[InlineDepth];
    bool inlineHas[InlineDepth];
    std::vector<size_t> deepBelow;
    std::vector<char> deepHas;
    for (const Engine::Transform* at = &from.Transform(); at; at = at->Parent()) {
        const SceneObject& object = at->Object();
        const RectTransform* rect = at == &from.Transform() ? &from : object.GetComponent<RectTransform>();
        const bool hasCanvas = object.GetComponent<Canvas>() != nullptr;
        if (rect) {
            if (length < InlineDepth) {
                inlineBelow[length] = canvases;
                inlineHas[length] = hasCanvas;
            } else {
                if (deepBelow.empty()) {
                    deepBelow.assign(inlineBelow, inlineBelow + InlineDepth);
                    deepHas.assign(inlineHas, inlineHas + InlineDepth);
                }
                deepBelow.push_back(canvases);
                deepHas.push_back(hasCanvas);
            }
            add(rect);
            ++length;
        }
        canvases += hasCanvas;
    }
    for (size_t i = 0; i < length; ++i) {
        const bool has = length > InlineDepth ? deepHas[i] != 0 : inlineHas[i];
        const size_t below = length > InlineDepth ? deepBelow[i] : inlineBelow[i];
        markRoots(i, has && below + 1 == canvases);
    }
    return length;
}

} // namespace

void RectTransform::Chain(std::vector<Link>& into) const {
    const size_t first = into.size();
    WalkChain(
        *this,
        [&](const RectTransform* rect) {
            into.push_back({rect, false});
        },
        [&](size_t i, bool root) { into[first + i].root = root; });
}

Rect RectTransform::ScreenRect() const {
    // Hit tests ask for rectangles at every touch: an interface a few levels deep needs no heap.
    constexpr size_t InlineDepth = 16;
    Link inlineChain[InlineDepth];
    std::vector<Link> deepChain;
    size_t length = 0;
    WalkChain(
        *this,
        [&](const RectTransform* rect) {
            if (length < InlineDepth) {
                inlineChain[length] = {rect, false};
            } else {
                if (deepChain.empty()) deepChain.assign(inlineChain, inlineChain + InlineDepth);
                deepChain.push_back({rect, false});
            }
            ++length;
        },
        [&](size_t i, bool root) { (length > InlineDepth ? deepChain.data() : inlineChain)[i].root = root; });
    return ScreenRectThrough(length > InlineDepth ? deepChain.data() : inlineChain, length);
}

Rect RectTransform::ScreenRectThrough(const Link* chain, size_t length) {
    // The chain laid out from the top down once.
    constexpr size_t InlineDepth = 16;
    Rect inlineLayouts[InlineDepth];
    std::vector<Rect> deepLayouts;
    if (length > InlineDepth) deepLayouts.resize(length);
    Rect* layouts = length > InlineDepth ? deepLayouts.data() : inlineLayouts;
    const Rect screen = ScreenInUnits();
    Rect parent = screen;
    for (size_t i = length; i-- > 0;) {
        layouts[i] = chain[i].root ? screen : Layout(*chain[i].rect, parent);
        parent = layouts[i];
    }
    // Each rectangle's scale acts about its pivot on everything below it, itself included.
    const Rect& own = layouts[0];
    Vector2 low = own.Min(), high = own.Max();
    for (size_t i = 0; i < length; ++i) {
        if (chain[i].root) continue;
        const Vector3 scale3 = chain[i].rect->Transform().LocalScale();
        const Vector2 scale{scale3.x, scale3.y};
        if (scale == Vector2(1.0f)) continue;
        const Vector2 pivotAt = layouts[i].Min() + layouts[i].Size() * chain[i].rect->pivot;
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
