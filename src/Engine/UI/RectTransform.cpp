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
    // The chain from this rectangle up to the top, laid out from the top down once. Hit tests
    // ask for rectangles at every touch: an interface a few levels deep needs no heap.
    constexpr size_t InlineDepth = 16;
    const RectTransform* inlineChain[InlineDepth];
    Rect inlineLayouts[InlineDepth];
    std::vector<const RectTransform*> deepChain;
    std::vector<Rect> deepLayouts;
    size_t depth = 0;
    for (const RectTransform* at = this; at; at = at->ParentRect()) ++depth;
    if (depth > InlineDepth) {
        deepChain.resize(depth);
        deepLayouts.resize(depth);
    }
    struct {
        const RectTransform** items;
        size_t count;
        size_t size() const { return count; }
        const RectTransform* operator[](size_t i) const { return items[i]; }
    } chain{depth > InlineDepth ? deepChain.data() : inlineChain, depth};
    Rect* layouts = depth > InlineDepth ? deepLayouts.data() : inlineLayouts;
    {
        size_t i = 0;
        for (const RectTransform* at = this; at; at = at->ParentRect()) chain.items[i++] = at;
    }
    Rect parent = ScreenInUnits();
    for (size_t i = chain.size(); i-- > 0;) {
        layouts[i] = IsRootCanvas(*chain[i]) ? ScreenInUnits() : Layout(*chain[i], parent);
        parent = layouts[i];
    }
    // Each rectangle's scale acts about its pivot on everything below it, itself included.
    Vector2 low = layouts[0].Min(), high = layouts[0].Max();
    for (size_t i = 0; i < chain.size(); ++i) {
        if (IsRootCanvas(*chain[i])) continue;
        const Vector3 scale3 = chain[i]->Transform().LocalScale();
        const Vector2 scale{scale3.x, scale3.y};
        if (scale == Vector2(1.0f)) continue;
        const Vector2 pivotAt = layouts[i].Min() + layouts[i].Size() * chain[i]->pivot;
        low = pivotAt + (low - pivotAt) * scale;
        high = pivotAt + (high - pivotAt) * scale;
    }
    const float pixels = Canvas::ScaleFactor();
    const Vector2 min = glm::min(low, high) * pixels, max = glm::max(low, high) * pixels;
    Rect result = Rect::MinMax(min, max);
    // A rectangle squeezed past nothing by its size delta stays empty; it does not turn over.
    if (!(layouts[0].width > 0.0f)) result.width = 0.0f;
    if (!(layouts[0].height > 0.0f)) result.height = 0.0f;
    return result;
}

} // namespace Engine
