// See IntInputField.h.
#include "Flow/IntInputField.h"

#include <charconv>
#include <cstdlib>

#include "Engine/SceneObject.h"
#include "Engine/UI/InputField.h"

// Each edit runs through a parse, clamp and pad chain, and the result goes back into the field
// under a flag that keeps that write from starting the chain again.
void IntInputField::OnStart() { inputField = GetComponent<Engine::InputField>(); }

int64_t IntInputField::ParseOrZero(const std::string& val) {
    size_t first = val.find_first_not_of(" \t");
    if (first == std::string::npos) return 0;
    size_t last = val.find_last_not_of(" \t");
    const char* begin = val.data() + first;
    const char* end = val.data() + last + 1;
    if (*begin == '+') {
        ++begin; // from_chars takes a minus only
        // Without the minus test "+-5" would pass as -5.
        if (begin == end || *begin == '-') return 0;
    }
    int32_t value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    // For "12a" the parse yields 12 but stops at the a, so the result is 0.
    if (error != std::errc{} || stop != end) return 0; // out of range counts as not a number too
    return value;
}

std::string IntInputField::Rewrite(const std::string& val) const {
    if (val.empty()) return val;
    int64_t value = ParseOrZero(val);
    if (value < minValue) value = minValue;
    else if (value > maxValue)
        value = maxValue;
    // Negated in 64 bits, so even the lowest int32_t cannot overflow; the sign stays off while
    // padding, so -5 at two digits becomes "-05".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (numberOfFormat > 0 && digits.size() < static_cast<size_t>(numberOfFormat))
        digits.insert(0, static_cast<size_t>(numberOfFormat) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

void IntInputField::OnValueChanged(const std::string& val) {
    if (_rewriting) return;
    // Covers a change that arrives before OnStart has filled inputField.
    Engine::InputField* field = inputField ? inputField.Get() : GetComponent<Engine::InputField>();
    if (!field) return;
    _rewriting = true;
    field->SetText(Rewrite(val));
    _rewriting = false;
}
