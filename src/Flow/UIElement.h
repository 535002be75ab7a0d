// Base of the in-game interface's elements: a component that sits on a canvas's object and can
// switch itself and its canvas on and off together. The canvas and its touch hit-tester are
// looked up on the same object the first time they are needed and kept; the hit-tester may be
// absent. Elements are found through UIContext, never by scene searches of their own.
#pragma once

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class Canvas;
class GraphicRaycaster;
} // namespace Engine

class UIElement : public Engine::Component {
public:
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::GraphicRaycaster> raycaster;

    // Enables this element, then its canvas (and the canvas's hit-tester).
    virtual void Activate();
    // Disables this element, then its canvas (and the canvas's hit-tester).
    virtual void Deactivate();

    void ActivateCanvas();
    void DeactivateCanvas();
    // False until the canvas has been looked up once; then whether it is enabled.
    bool IsCanvasActive() const;

protected:
    UIElement() = default; // only derived elements are placed in a scene

    Engine::Canvas* FindCanvas();
    Engine::GraphicRaycaster* FindRaycaster();
};
