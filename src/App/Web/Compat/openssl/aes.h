// The browser build has no libcrypto. This header stands in for <openssl/aes.h> there, with
// the AES-256-CBC calls the save encryption makes (Vorl/Cryptography.cpp), carried out by
// Vorl::PortableCipher, so that file compiles unchanged and writes the native bytes. Only
// 256-bit keys and whole blocks are offered.
#pragma once

#include <cstddef>
#include <cstring>

#include "Vorl/PortableCipher.h"

inline constexpr int AES_ENCRYPT = 1;
inline constexpr int AES_DECRYPT = 0;

// The key itself: the portable cipher expands it at every call.
struct AES_KEY {
    std::uint8_t key[32];
};

inline int AES_set_encrypt_key(const unsigned char* key, int bits, AES_KEY* schedule) {
    if (!key || !schedule) return -1;
    if (bits != 256) return -2;
    std::memcpy(schedule->key, key, 32);
    return 0;
}

inline int AES_set_decrypt_key(const unsigned char* key, int bits, AES_KEY* schedule) {
    return AES_set_encrypt_key(key, bits, schedule);
}

// Whole blocks only (the caller pads); `chain` ends as the last cipher block, as libcrypto's.
inline void AES_cbc_encrypt(const unsigned char* in, unsigned char* out, std::size_t length, const AES_KEY* schedule,
                            unsigned char* chain, int encrypting) {
    length -= length % 16;
    std::uint8_t iv[16], next[16];
    std::memcpy(iv, chain, 16);
    if (!encrypting && length > 0) std::memcpy(next, in + length - 16, 16); // before `out` (maybe `in`) is written
    std::memmove(out, in, length);
    std::span<std::uint8_t> data(out, length);
    if (encrypting) {
        Vorl::PortableCipher::Aes256CbcEncrypt(schedule->key, iv, data);
        if (length > 0) std::memcpy(chain, out + length - 16, 16);
    } else {
        Vorl::PortableCipher::Aes256CbcDecrypt(schedule->key, iv, data);
        if (length > 0) std::memcpy(chain, next, 16);
    }
}
