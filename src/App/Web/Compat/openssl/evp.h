// The browser build has no libcrypto. This header stands in for <openssl/evp.h> there, with
// just the calls the save encryption makes (Vorl/Cryptography.cpp), carried out by
// Vorl::PortableCipher, so that file compiles unchanged and writes the same bytes as the
// native build. Only AES-256-CBC with padding switched off is offered.
#pragma once

#include <cstring>

#include "Vorl/PortableCipher.h"

struct engine_st;
using ENGINE = engine_st;
struct evp_cipher_st {};
using EVP_CIPHER = evp_cipher_st;

struct EVP_CIPHER_CTX {
    std::uint8_t key[32];
    std::uint8_t iv[16]; // the chaining block carried from one update to the next
    bool encrypting = true;
    bool padding = true;
    bool failed = false;
};

inline const EVP_CIPHER* EVP_aes_256_cbc() {
    static const EVP_CIPHER cipher{};
    return &cipher;
}

inline EVP_CIPHER_CTX* EVP_CIPHER_CTX_new() { return new EVP_CIPHER_CTX(); }

inline void OPENSSL_cleanse(void* data, std::size_t size) {
    volatile auto* bytes = static_cast<volatile unsigned char*>(data);
    while (size--) *bytes++ = 0;
}

inline void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* context) {
    if (!context) return;
    OPENSSL_cleanse(context, sizeof *context);
    delete context;
}

inline int EVP_CipherInit_ex(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, ENGINE*, const unsigned char* key,
                             const unsigned char* iv, int encrypting) {
    if (!context || cipher != EVP_aes_256_cbc() || !key || !iv) return 0;
    std::memcpy(context->key, key, 32);
    std::memcpy(context->iv, iv, 16);
    context->encrypting = encrypting != 0;
    return 1;
}

inline int EVP_CIPHER_CTX_set_padding(EVP_CIPHER_CTX* context, int padding) {
    context->padding = padding != 0;
    return 1;
}

// Whole blocks only: the caller pads (zero bytes) itself, as the save format wants.
inline int EVP_CipherUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* written, const unsigned char* in,
                            int length) {
    if (context->padding || length < 0 || length % 16 != 0) {
        context->failed = true;
        return 0;
    }
    std::memmove(out, in, static_cast<std::size_t>(length));
    std::span<std::uint8_t> data(out, static_cast<std::size_t>(length));
    if (context->encrypting) {
        Vorl::PortableCipher::Aes256CbcEncrypt(context->key, context->iv, data);
        if (length > 0) std::memcpy(context->iv, out + length - 16, 16);
    } else {
        std::uint8_t nextChain[16];
        if (length > 0) std::memcpy(nextChain, in + length - 16, 16);
        Vorl::PortableCipher::Aes256CbcDecrypt(context->key, context->iv, data);
        if (length > 0) std::memcpy(context->iv, nextChain, 16);
    }
    *written = length;
    return 1;
}

inline int EVP_CipherFinal_ex(EVP_CIPHER_CTX* context, unsigned char*, int* written) {
    *written = 0;
    return context->failed ? 0 : 1;
}

inline int PKCS5_PBKDF2_HMAC_SHA1(const char* password, int passwordLength, const unsigned char* salt, int saltLength,
                                  int iterations, int keyLength, unsigned char* out) {
    if (passwordLength < 0 || saltLength < 0 || iterations < 1 || keyLength < 0) return 0;
    Vorl::PortableCipher::Pbkdf2HmacSha1(
        {reinterpret_cast<const std::uint8_t*>(password), static_cast<std::size_t>(passwordLength)},
        {salt, static_cast<std::size_t>(saltLength)}, iterations, {out, static_cast<std::size_t>(keyLength)});
    return 1;
}

inline int EVP_EncodeBlock(unsigned char* out, const unsigned char* in, int length) {
    return Vorl::PortableCipher::EncodeBase64Block(out, in, length);
}

inline int EVP_DecodeBlock(unsigned char* out, const unsigned char* in, int length) {
    return Vorl::PortableCipher::DecodeBase64Block(out, in, length);
}
