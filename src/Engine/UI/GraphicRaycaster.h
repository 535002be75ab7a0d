// The touch hit-tester of one canvas: put it on the canvas's object. A canvas is hit only while
// both it and its raycaster are enabled (interface code switches both together). Raycast finds
// the elements of that canvas under a screen point, topmost first; the EventSystem asks every
// raycaster and sends the touch to the first button found.
#pragma once

#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Rendering/LiveList.h"

namespace Engine {

class Canvas;
class Component;
class SceneObject;

struct UIRaycastResult {
    Component* element = nullptr; // the Graphic or Button hit
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    int depth = 0; // position in the canvas's drawing order; higher is drawn later (on top)
};

class GraphicRaycaster : public Component {
public:
    Canvas* GetCanvas() const;
    // Whether this raycaster's canvas takes touches now.
    bool IsReady() const;
    // Adds the hits of this canvas at `screenPoint`, topmost first.
    void Raycast(const Vector2& screenPoint, std::vector<UIRaycastResult>& results) const;
    // The first of those alone (false when nothing of this canvas is hit): what a touch goes to.
    bool RaycastTopmost(const Vector2& screenPoint, UIRaycastResult& hit) const;
    // RaycastTopmost on a canvas already known to take touches now (a ready raycaster's canvas):
    // the event system asks each ready canvas in turn.
    static bool TopmostOf(Canvas& canvas, const Vector2& screenPoint, UIRaycastResult& hit);

    static const std::vector<GraphicRaycaster*>& All() { return LiveList<GraphicRaycaster>::All(); }

private:
    LiveList<GraphicRaycaster> _live{this};
    mutable Canvas* _canvas = nullptr;               // GetCanvas(), kept
    mutable unsigned long long _canvasStamp = ~0ull; // SceneObject::structureChanges it was found at
};

} // namespace Engine
