// A canvas: the root of a piece of interface drawn over the world. Its elements are the
// objects below it (down to a nested canvas, which takes its own subtree). Canvases draw in
// increasing sortingOrder, equal orders in creation order, and hit tests go the other way, so
// the highest canvas answers first. A disabled canvas (Component::SetEnabled(false)) is
// neither drawn nor hit, and neither is anything under it.
// Layout works in reference units: the interface is authored for 1080 × 1920 and scaled to the
// screen by ScaleFactor(), chosen so that the whole reference area fits on the screen (a
// portrait phone is matched on its width, a wide window on its height).
#pragma once

#include <vector>

#include "Engine/Component.h"
#include "Engine/Rendering/LiveList.h"
#include "Engine/UI/Rect.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

class Button;
class Graphic;

class Canvas : public Component {
public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    int sortingOrder = 0;
    // A canvas that stands in front of the whole game while it is shown (a full-screen
    // advertisement): the game beneath hears no swipes then. Its own controls still take taps.
    bool blocksGameInput = false;

    // Screen pixels per reference unit for the current Engine::Screen.
    static float ScaleFactor();
    // The whole screen in pixels: the rectangle a root canvas lays its children out in.
    static Rect ScreenRect();

    // Enabled, active in the hierarchy, and every canvas above it enabled too.
    bool IsShown() const;
    // The nearest canvas on the object or above it (nullptr when there is none).
    static Canvas* Of(const SceneObject& object);

    // The graphics and buttons that belong to this canvas (not to a nested one), in drawing
    // order: depth first through the hierarchy, an object's own elements before its children's,
    // later siblings over earlier ones. Inactive objects are left out.
    std::vector<Component*> Elements() const;
    // The same into a list the caller keeps (cleared first), which allocates nothing once grown.
    void Elements(std::vector<Component*>& elements) const;

    // Elements() as the hit tests read it, each element with what it is and the rectangle it
    // lays out by. The list is kept from one call to the next while no object anywhere is
    // switched on or off, gains or loses a component or a parent, or is marked for destruction
    // (the counters of SceneObject): what it holds changes only then. What an element shows and
    // where (enabled flags, raycastTarget, rectangles, scales) is read by the caller each time.
    // Do not keep the reference past a change of that kind.
    struct HitElement {
        Component* element = nullptr;
        Graphic* graphic = nullptr;          // the element as a Graphic, or nullptr
        Button* button = nullptr;            // the element as a Button, or nullptr
        const RectTransform* rect = nullptr; // the RectTransform of its object, or nullptr
        // What that rectangle lays out through (RectTransform::Chain); empty without one.
        const RectTransform::Link* chain = nullptr;
        size_t chainLength = 0;
        // Its rectangle on screen now (RectTransform::ScreenRect), empty without one.
        Rect ScreenRect() const { return rect ? RectTransform::ScreenRectThrough(chain, chainLength) : Rect{}; }
    };
    const std::vector<HitElement>& HitElements() const;

    // Every existing canvas in creation order.
    static const std::vector<Canvas*>& All() { return LiveList<Canvas>::All(); }
    // Whether something stands in front of the game now: a shown canvas that blocks the game's
    // input (see blocksGameInput) or a shown modal panel (ModalPanel.h). No swipe steers then.
    static bool IsGameInputBlocked();
    // The shown canvases in drawing order (lowest first).
    static std::vector<Canvas*> InDrawOrder();

private:
    LiveList<Canvas> _live{this};
    mutable std::vector<HitElement> _hitElements;
    mutable std::vector<RectTransform::Link> _hitChains;             // the elements' chains, one after another
    mutable unsigned long long _hitStamp[3] = {~0ull, ~0ull, ~0ull}; // the counters it was made at
};

} // namespace Engine
