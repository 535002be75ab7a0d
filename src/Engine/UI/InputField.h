// A text entry field. SetText replaces the text and runs onValueChanged when it changed; what
// a player types goes through Type(), which keeps only what the content type allows (digits and
// one leading minus for integers). EndEdit() (the player leaves the field, or presses return)
// runs onEndEdit with the text. A tap on the field focuses it; a tap elsewhere ends the edit.
// The optional textComponent shows the text.
#pragma once

#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIEvent.h"

namespace Engine {

class InputField : public Component {
public:
    enum class ContentType { Standard, IntegerNumber };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0; // 0: no limit
    bool interactable = true;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    Ref<Text> textComponent;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    // Typed characters, filtered by the content type and the character limit.
    void Type(const std::string& characters);
    void Backspace();

    void Focus();
    bool IsFocused() const { return _focused; }
    // Leaves the field and runs onEndEdit (only when it was focused).
    void EndEdit();

    Rect ScreenRect() const;
    bool IsInteractable() const;

    void OnDisable() override;

private:
    void Show();

    std::string _text;
    bool _focused = false;
};

} // namespace Engine
