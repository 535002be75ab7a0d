// The key form of a text, shared by the audio list and the pools: clip keys, pool keys and the
// editor titles made from them. Reached through Audio::GetKey and Pool::GetKey.
#pragma once

#include <string>
#include <string_view>

namespace Vorl::detail {

// Keeps ASCII letters and digits only, also dropping an "s" (either case) that directly follows
// an apostrophe or a double quote, and puts "_" in front when the text began with a digit:
// "Player's Hit" -> "PlayerHit", "1 Up" -> "_1Up". Bytes outside ASCII are dropped.
std::string KeyForm(std::string_view input);
// Empty for an empty key; otherwise KeyForm(key) with a blank between each lower-case letter
// and an upper-case letter right after it: "JumpSound" -> "Jump Sound", "ABCSound" stays.
std::string TitleForm(std::string_view key);

} // namespace Vorl::detail
