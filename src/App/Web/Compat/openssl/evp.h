// The browser build has no libcrypto. This header stands in for <openssl/evp.h> there, with
// the Base64 block calls the save encryption makes (Vorl/Cryptography.cpp), carried out by
// Vorl::PortableCipher, so that file compiles unchanged and writes the native text.
#pragma once

#include "Vorl/PortableCipher.h"
#include "openssl/crypto.h"

inline int EVP_EncodeBlock(unsigned char* out, const unsigned char* in, int length) {
    return Vorl::PortableCipher::EncodeBase64Block(out, in, length);
}

inline int EVP_DecodeBlock(unsigned char* out, const unsigned char* in, int length) {
    return Vorl::PortableCipher::DecodeBase64Block(out, in, length);
}
