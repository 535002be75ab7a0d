// Base of the interface elements that draw (Image, Text): a colour, whether touches hit it
// (raycastTarget), and the rectangle of the RectTransform on its object. An element without
// a RectTransform has an empty rectangle: it is neither drawn nor hit.
#pragma once

#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Rendering/LiveList.h"
#include "Engine/UI/Rect.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* Rectangle() const;
    Rect ScreenRect() const;
    // The canvas it belongs to (nearest above), or nullptr.
    Canvas* GetCanvas() const;
    // Enabled, active in the hierarchy, under a shown canvas, with a non-empty rectangle.
    bool IsShown() const;

    static const std::vector<Graphic*>& All() { return LiveList<Graphic>::All(); }

private:
    LiveList<Graphic> _live{this};
};

} // namespace Engine
