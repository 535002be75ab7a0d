// Keeps a text input field on a whole number within bounds, shown with at least
// numberOfFormat digits (leading zeros): bind OnValueChanged to the field's value-changed
// event. Text that is not a number counts as 0; an emptied field stays empty so the player can
// type afresh. The level editor's level field uses it.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class InputField;
} // namespace Engine

class IntInputField : public Engine::Component {
public:
    int32_t minValue = 1;
    int32_t maxValue = 0;                       // set in the scene
    int32_t numberOfFormat = 2;                 // least digits shown; 0 or less: the plain number
    Engine::Ref<Engine::InputField> inputField; // the field on this object, found at start

    void OnStart() override;

    // Rewrites the field's text from `val` (see Rewrite). Rewriting changes the field again;
    // that nested change is not rewritten a second time, so bounds that cannot be met
    // (minValue above maxValue) cannot make the field rewrite itself for ever.
    void OnValueChanged(const std::string& val);

    // The text `val` becomes: empty stays empty; otherwise the number (0 when `val` is not a
    // decimal integer) raised to minValue, or else lowered to maxValue, zero-padded.
    std::string Rewrite(const std::string& val) const;
    // The decimal integer `val` holds (spaces around it allowed), or 0.
    static int64_t ParseOrZero(const std::string& val);

private:
    bool _rewriting = false;
};
