/*
 * Reduces free text to a key in one pass, and builds titles by spacing out that reduced form.
 */
#include "Vorl/AudioKey.h"

namespace Vorl::detail {
namespace {
// Plain ranges ignore the locale, and a negative char (a non-ASCII byte) simply fails them.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
} // namespace

std::string KeyForm(std::string_view input) {
    std::string key;
    key.reserve(input.size() + 1);
    if (!input.empty() && IsAsciiDigit(input.front())) key += '_';
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c)) continue; // blanks go too
        // The possessive "s" of "Player's" (looked up in the input, not in what is kept).
        const bool possessive = (c == 's' || c == 'S') && i > 0 && (input[i - 1] == '\'' || input[i - 1] == '"');
        // In "Player's Hit" the s at index 7 follows the apostrophe at 6 and is left out.
        if (!possessive) key += c;
    }
    return key;
}

std::string TitleForm(std::string_view key) {
    if (key.empty()) return {};
    // Reducing first makes "Jump Sound" and "JumpSound" give the same title.
    const std::string clean = KeyForm(key);
    std::string title;
    title.reserve(clean.size() * 2);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        title += clean[i];
        // Digits count as neither case, so "Level2Up" gets no blank.
        if (IsLower(clean[i]) && i + 1 < clean.size() && IsUpper(clean[i + 1])) title += ' ';
    }
    return title;
}

} // namespace Vorl::detail
