// A button: an interface control that answers a tap. The event system calls OnPointerDown when
// a touch begins on it and, when that touch ends, OnPointerClick if it ends over the same
// button, then OnPointerUp; the base versions run onPress, onClick and onRelease. Derived
// buttons override them and call the base. A scene binds a handler with Bind(name, callback):
// the name is how the headless runner's `press NAME` finds the control.
// Visible: the object active in the hierarchy, under a shown canvas, with a non-empty
// rectangle (the RectTransform on its object). Interactable: visible, enabled and
// `interactable`. Its own rectangle takes touches, as do the raycast-target graphics below it.
#pragma once

#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Rendering/LiveList.h"
#include "Engine/UI/Rect.h"
#include "Engine/UI/UIEvent.h"

namespace Engine {

class Canvas;

class Button : public Component {
public:
    bool interactable = true;
    // Real time (Time::realtimeSinceStartup) before which a finger or the mouse pressing here
    // does nothing: a panel that has just come up under a tapping finger holds still for a
    // moment. `Tap` and the runner's `press` are not held back.
    double touchableFrom = 0.0;
    UIEvent<> onClick;
    UIEvent<> onPress;
    UIEvent<> onRelease;
    // Name of the first scene handler bound to onClick by name ("StartGame", "nextbutton",
    // ...); empty when none was.
    std::string handlerName;

    // Adds `handler` to onClick and records its name (a button may carry several).
    void Bind(std::string name, std::function<void()> handler);
    bool IsBoundTo(const std::string& name) const;

    Rect ScreenRect() const;
    Canvas* GetCanvas() const;
    bool IsVisible() const;
    bool IsInteractable() const;
    // Interactable, and past `touchableFrom`: a touch beginning now may press it.
    bool TakesTouchNow() const;
    // True between press and release while the pointer is over the button: the renderer draws
    // the pressed look.
    bool IsPressedLook() const { return _pressedLook; }
    bool IsHeld() const { return _held; }

    // Called by the event system (and by Tap).
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick();
    // Pointer moved while held: whether it is still over the button.
    void SetPointerInside(bool inside) { _pressedLook = _held && inside; }

    // A whole tap as a finger would give it: press, click, release.
    void Tap();

    // Every existing button in creation order.
    static const std::vector<Button*>& All() { return LiveList<Button>::All(); }
    // The topmost visible, interactable button bound to `handler`, or nullptr.
    static Button* FindBound(const std::string& handler);
    // Taps that button; false (nothing happens) when there is none.
    static bool PressBound(const std::string& handler);

private:
    std::vector<std::string> _boundNames;
    bool _held = false;
    bool _pressedLook = false;
    LiveList<Button> _live{this};
};

} // namespace Engine
