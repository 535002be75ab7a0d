/*
 * Runs a button's listeners and answers whether it can take a tap. The tests build on each other:
 * IsVisible needs a shown canvas and a non-empty rectangle, IsInteractable adds the enabled flags,
 * and TakesTouchNow adds the time gate. PressBound looks a button up by handler name and gives it
 * the press, click and release a finger would cause.
 */
#include "Engine/UI/Button.h"

#include <algorithm>

#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

void Button::Bind(std::string name, std::function<void()> handler) {
    // The first bound name stays in handlerName; it is copied here because the next line moves
    // name away. Binding StartGame and then nextbutton leaves handlerName at StartGame, while
    // IsBoundTo answers to both.
    if (handlerName.empty()) handlerName = name;
    _boundNames.push_back(std::move(name));
    onClick.AddListener(std::move(handler));
}

bool Button::IsBoundTo(const std::string& name) const {
    return handlerName == name || std::find(_boundNames.begin(), _boundNames.end(), name) != _boundNames.end();
}

Rect Button::ScreenRect() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect ? rect->ScreenRect() : Rect{};
}

Canvas* Button::GetCanvas() const { return Canvas::Of(Object()); }

bool Button::IsVisible() const {
    if (IsDestroyed() || !Object().ActiveInHierarchy() || Object().IsBeingDestroyed()) return false;
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsShown() && !ScreenRect().IsEmpty();
}

bool Button::IsInteractable() const { return interactable && IsActiveAndEnabled() && IsVisible(); }

bool Button::TakesTouchNow() const { return IsInteractable() && Time::realtimeSinceStartup >= touchableFrom; }

void Button::OnPointerDown() {
    _held = true;
    _pressedLook = true;
    onPress.Invoke();
}

void Button::OnPointerUp() {
    _held = false;
    _pressedLook = false;
    onRelease.Invoke();
}

void Button::OnPointerClick() { onClick.Invoke(); }

void Button::Tap() {
    Ref<Button> self(this); // a handler may destroy the button's object (at the frame's end)
    OnPointerDown();
    if (self) OnPointerClick();
    if (self) OnPointerUp();
}

Button* Button::FindBound(const std::string& handler) {
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
    // Both walks run backwards because later canvases and later elements draw on top, so the first
    // match is the topmost one.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<Component*> elements = (*canvas)->Elements();
        for (auto element = elements.rbegin(); element != elements.rend(); ++element)
            if (auto* button = ComponentAs<Button>(*element);
                button && button->IsBoundTo(handler) && button->IsInteractable())
                return button;
    }
    return nullptr;
}

bool Button::PressBound(const std::string& handler) {
    Button* button = FindBound(handler);
    if (!button) return false;
    button->Tap();
    return true;
}

} // namespace Engine
