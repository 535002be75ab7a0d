/*
 * Keeps the held flag in step with press, release and switch-off, so the frame update knows
 * whether to report a hold; handlers run after the flag has changed.
 */
#include "Vorl/UI/Button.h"

namespace Vorl::UI {

void Button::OnPointerDown() {
    isPointerDown = true;
    onPointerDown.Invoke();
    Engine::Button::OnPointerDown();
}

void Button::OnPointerUp() {
    isPointerDown = false;
    onPointerUp.Invoke();
    Engine::Button::OnPointerUp();
}

void Button::OnUpdate() {
    if (isPointerDown) onPointerHover.Invoke();
}

void Button::OnDisable() { isPointerDown = false; }

} // namespace Vorl::UI
