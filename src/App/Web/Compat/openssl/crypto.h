// The browser build has no libcrypto. This header stands in for <openssl/crypto.h> there, with
// the one call the save encryption makes of it (Vorl/Cryptography.cpp).
#pragma once

#include <cstddef>

// Overwrites key material with zeros through a volatile pointer, so the stores are kept.
inline void OPENSSL_cleanse(void* data, std::size_t size) {
    volatile auto* bytes = static_cast<volatile unsigned char*>(data);
    while (size--) *bytes++ = 0;
}
