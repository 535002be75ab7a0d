// The save encryption's building blocks written out in plain C++: SHA-1, HMAC-SHA1,
// PBKDF2-HMAC-SHA1, AES-256 in CBC mode without padding, and Base64 block coding. They are
// for builds that have no libcrypto (the browser build maps the few OpenSSL calls of
// Cryptography.cpp onto them), so their output must equal libcrypto's byte for byte; the
// native tests check that against OpenSSL itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Vorl::PortableCipher {

using Sha1Digest = std::array<std::uint8_t, 20>;

Sha1Digest Sha1(std::span<const std::uint8_t> data);

// SHA-1 over data given in pieces: the same digest as Sha1 over the pieces joined. A copy
// carries on from where the original stood (HMAC keeps its hashed pads this way).
class Sha1Stream {
public:
    Sha1Stream();
    void Add(std::span<const std::uint8_t> data);
    Sha1Digest Finish(); // the stream is spent afterwards

private:
    std::uint32_t _state[5];
    std::uint8_t _block[64];
    std::uint64_t _length = 0; // bytes added
};

Sha1Digest HmacSha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
// Fills `out` with the derived key (any length).
void Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out);

// AES-256-CBC over whole 16-byte blocks, no padding: `data` is changed in place and its size
// must be a multiple of 16. `iv` is the 16-byte initialisation vector.
void Aes256CbcEncrypt(const std::uint8_t (&key)[32], const std::uint8_t (&iv)[16], std::span<std::uint8_t> data);
void Aes256CbcDecrypt(const std::uint8_t (&key)[32], const std::uint8_t (&iv)[16], std::span<std::uint8_t> data);

// Base64 with OpenSSL's block semantics: encoding writes 4 letters per 3 bytes with "="
// padding and returns the letter count; decoding takes whole groups of four, counts each
// "=" as a zero byte, and returns the byte count or -1 for a letter outside the alphabet.
int EncodeBase64Block(std::uint8_t* out, const std::uint8_t* in, int length);
int DecodeBase64Block(std::uint8_t* out, const std::uint8_t* in, int length);

} // namespace Vorl::PortableCipher
