/*
 * Keeps a field's text and focus and tells listeners about changes. Type and Backspace edit a copy
 * and pass it to SetText, which stores it, updates the label and only then notifies, so the first
 * listener finds both in step. Focus opens an edit; EndEdit, also run on disable, closes it.
 */
#include "Engine/UI/InputField.h"

#include <cctype>

#include "Engine/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

void InputField::SetText(std::string text) {
    // Equal text stops here, so a listener that sets the same text again does not recurse.
    if (text == _text) return;
    _text = std::move(text);
    Show();
    const std::string shown = _text; // a listener may rewrite the text
    onValueChanged.Invoke(shown);
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    Show();
}

void InputField::Type(const std::string& characters) {
    std::string next = _text;
    for (char c : characters) {
        if (characterLimit > 0 && static_cast<int>(next.size()) >= characterLimit) break;
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
            // Since next starts as the current text, a minus counts only in an empty field: typing
            // "-1-2" there gives "-12".
            const bool leadingMinus = c == '-' && next.empty();
            if (!digit && !leadingMinus) continue;
        }
        next.push_back(c);
    }
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (_text.empty()) return;
    std::string next = _text;
    // A whole character: the bytes that continue a UTF-8 sequence, then the one that leads it.
    while (next.size() > 1 && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80) next.pop_back();
    next.pop_back();
    SetText(std::move(next));
}

void InputField::Focus() {
    if (IsInteractable()) _focused = true;
}

void InputField::EndEdit() {
    if (!_focused) return;
    // Cleared before the listeners run, so one that disables the field cannot trigger a second
    // onEndEdit.
    _focused = false;
    const std::string text = _text;
    onEndEdit.Invoke(text);
}

Rect InputField::ScreenRect() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect ? rect->ScreenRect() : Rect{};
}

bool InputField::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled() || Object().IsBeingDestroyed()) return false;
    const Canvas* canvas = Canvas::Of(Object());
    return canvas && canvas->IsShown();
}

void InputField::OnDisable() { EndEdit(); }

void InputField::Show() {
    if (textComponent) textComponent->text = _text;
}

} // namespace Engine
