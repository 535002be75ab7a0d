// Save encryption: AES-256-CBC with a key derived by PBKDF2-HMAC-SHA1 (1000 rounds) from the
// device settings' password and salt, the settings' initialisation vector, zero-byte padding
// up to whole blocks, and standard Base64 text. Both calls read the cipher settings from
// Vorl::Device at every call. No state is kept between calls, so calls may not interfere.
// Error texts never contain the cipher settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vorl {

class Cryptography {
public:
    // The Base64 text of the encrypted UTF-8 bytes of `input` (empty input gives empty text).
    // Nothing when the cipher cannot be set up (an initialisation vector of the wrong size);
    // the reason goes to `error` when given.
    static std::optional<std::string> Encrypt(std::string_view input, std::string* error = nullptr);
    // The text back, with every trailing U+0000 of the zero padding removed. Nothing for text
    // that is not Base64 of whole cipher blocks, or when the cipher cannot be set up.
    static std::optional<std::string> Decrypt(std::string_view encryptedText, std::string* error = nullptr);

    // Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks) and its strict reverse.
    static std::string ToBase64(std::string_view bytes);
    static std::optional<std::string> FromBase64(std::string_view text);
};

} // namespace Vorl
