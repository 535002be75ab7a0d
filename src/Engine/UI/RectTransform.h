// The layout rectangle of an interface object, anchored to its parent's rectangle (or, at the
// top, to the screen). Anchors are fractions of the parent (0,0 bottom-left to 1,1 top-right);
// the anchored position is the pivot's offset from the anchors' reference point, and the size
// delta is what the rectangle adds to the span between its anchors; both are in reference
// units (see Canvas) and scaled to pixels. The object's local scale scales its rectangle and
// its children about the pivot. Rotation is not applied to interface layout.
// Typical uses: a full-screen panel is anchors (0,0)–(1,1) with size delta 0; a 300 × 120
// button 200 units above the bottom centre is anchors (0.5,0) with pivot (0.5,0), anchored
// position (0,200), size delta (300,120).
#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/UI/Rect.h"

namespace Engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    RectTransform() = default;
    RectTransform(Vector2 min, Vector2 max, Vector2 position, Vector2 size, Vector2 pivotPoint = {0.5f, 0.5f})
        : anchorMin(min), anchorMax(max), pivot(pivotPoint), anchoredPosition(position), sizeDelta(size) {}

    // Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    // The rectangle on screen, in pixels with the origin at the bottom left. An object that
    // holds a Canvas with no canvas above it covers the whole screen.
    Rect ScreenRect() const;
    // The rectangle in the parent's layout, in reference units, before any scale (layout only).
    Rect LayoutRect() const;
    // The rectangle this one is laid out in: its parent's layout, or the screen in units.
    Rect ParentLayoutRect() const;
    // The nearest RectTransform above this object, or nullptr.
    RectTransform* ParentRect() const;

    // The rectangles ScreenRect() is laid out through: this one, then each nearest one above,
    // to the top, each marked when it is a root canvas (a canvas with no canvas above it). The
    // chain changes only when components or parents do, so a caller that watches for that may
    // keep it and lay it out again and again (the hit tests do).
    struct Link {
        const RectTransform* rect = nullptr;
        bool root = false;
    };
    void Chain(std::vector<Link>& into) const; // appended to `into`
    // ScreenRect() of chain[0], laid out through a chain that Chain() gave.
    static Rect ScreenRectThrough(const Link* chain, size_t length);
};

} // namespace Engine
