// The browser build has no libcrypto. This header stands in for <openssl/sha.h> there, with
// the SHA-1 calls the save encryption's key derivation makes (Vorl/Cryptography.cpp), carried
// out by Vorl::PortableCipher, so that file compiles unchanged and derives the native key.
#pragma once

#include <cstddef>
#include <cstring>

#include "Vorl/PortableCipher.h"

inline constexpr int SHA_CBLOCK = 64;
inline constexpr int SHA_DIGEST_LENGTH = 20;

struct SHA_CTX {
    Vorl::PortableCipher::Sha1Stream stream;
};

inline int SHA1_Init(SHA_CTX* context) {
    context->stream = Vorl::PortableCipher::Sha1Stream();
    return 1;
}

inline int SHA1_Update(SHA_CTX* context, const void* data, std::size_t size) {
    context->stream.Add({static_cast<const std::uint8_t*>(data), size});
    return 1;
}

inline int SHA1_Final(unsigned char* digest, SHA_CTX* context) {
    const Vorl::PortableCipher::Sha1Digest whole = context->stream.Finish();
    std::memcpy(digest, whole.data(), whole.size());
    return 1;
}

inline unsigned char* SHA1(const unsigned char* data, std::size_t size, unsigned char* digest) {
    const Vorl::PortableCipher::Sha1Digest whole = Vorl::PortableCipher::Sha1({data, size});
    std::memcpy(digest, whole.data(), whole.size());
    return digest;
}
