/*
 * Computes SHA-1, HMAC, PBKDF2, AES-256-CBC and Base64 in plain arithmetic. The hashes are
 * stacked: Sha1Stream cuts input into 64-byte blocks for Sha1Block, HmacPads keeps two streams
 * already fed with the key's pads, and Pbkdf2HmacSha1 copies those streams for each HMAC it needs.
 * The AES side expands the key once per call, then chains 16-byte blocks through EncryptBlock or
 * DecryptBlock, which share tables built on first use. Base64 stands apart and uses none of this.
 */
#include "Vorl/PortableCipher.h"

#include <algorithm>
#include <cstring>

namespace Vorl::PortableCipher {
namespace {

// ---- SHA-1 ---------------------------------------------------------------------------------

std::uint32_t RotateLeft(std::uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

// Mixes one 64-byte block into the five state words. The caller must supply all 64 bytes; the
// unsigned sums wrap modulo 2^32, which SHA-1 requires.
void Sha1Block(std::uint32_t (&state)[5], const std::uint8_t* block) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
               (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i) w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
        else if (i < 40)
            f = b ^ c ^ d, k = 0x6ED9EBA1;
        else if (i < 60)
            f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
        else
            f = b ^ c ^ d, k = 0xCA62C1D6;
        const std::uint32_t next = RotateLeft(a, 5) + f + e + k + w[i];
        e = d, d = c, c = RotateLeft(b, 30), b = a, a = next;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d, state[4] += e;
}

// ---- AES-256 -------------------------------------------------------------------------------

constexpr int Rounds = 14;

struct Tables {
    std::uint8_t sbox[256];
    std::uint8_t inverse[256];
};

// Doubles a byte in AES's field GF(2^8): when the top bit falls out, 0x1B folds it back, so 0x80
// becomes 0x1B while 0x40 becomes plain 0x80.
std::uint8_t Times2(std::uint8_t x) { return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

// Adds up (by XOR) the doublings of `a` picked by the set bits of `b`; for b = 9, binary 1001,
// that is `a` XOR `a` doubled three times. The loop ends after b's highest set bit, so small
// factors are cheap.
std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (; b; b >>= 1, a = Times2(a))
        if (b & 1) product ^= a;
    return product;
}

// The S-box from its definition (multiplicative inverse in GF(2^8), then the affine map), so
// there is no 256-entry table to mistype. The inverses come from the powers of 3, which runs
// through every non-zero byte: the inverse of 3^i is 3^(255-i).
const Tables& AesTables() {
    static const Tables tables = [] {
        std::uint8_t power[255], logarithm[256] = {};
        std::uint8_t x = 1;
        for (int i = 0; i < 255; ++i) {
            power[i] = x;
            logarithm[x] = static_cast<std::uint8_t>(i);
            x = static_cast<std::uint8_t>(Times2(x) ^ x); // times 3
        }
        Tables t{};
        for (int value = 0; value < 256; ++value) {
            // Zero has no inverse and maps to itself. The % 255 is for value 1, whose logarithm is
            // 0: index 255 would lie past the end of power, while index 0 gives 1, its own
            // inverse.
            const std::uint8_t inverse = value == 0 ? 0 : power[(255 - logarithm[value]) % 255];
            std::uint8_t s = inverse;
            // XORs in the inverse rotated left by 1 to 4 bits. For value 1 this gives 1 ^ 2 ^ 4 ^
            // 8 ^ 16 = 0x1F, and with 0x63 the entry becomes 0x7C.
            for (int shift = 1; shift <= 4; ++shift)
                s ^= static_cast<std::uint8_t>((inverse << shift) | (inverse >> (8 - shift)));
            s ^= 0x63;
            t.sbox[value] = s;
            t.inverse[s] = static_cast<std::uint8_t>(value);
        }
        return t;
    }();
    return tables;
}

using RoundKeys = std::uint8_t[(Rounds + 1) * 16];

// Stretches 8 key words of 4 bytes to 60, enough for 15 round keys of 16 bytes. Each new word is
// the one 8 places back XORed with the previous word, which is first transformed when i is a
// multiple of 8 or leaves a remainder of 4.
void ExpandKey(const std::uint8_t (&key)[32], RoundKeys& out) {
    const Tables& t = AesTables();
    std::memcpy(out, key, 32);
    std::uint8_t rcon = 1;
    for (int i = 8; i < 4 * (Rounds + 1); ++i) {
        std::uint8_t word[4];
        std::memcpy(word, out + 4 * (i - 1), 4);
        if (i % 8 == 0) {
            const std::uint8_t first = word[0];
            word[0] = static_cast<std::uint8_t>(t.sbox[word[1]] ^ rcon);
            word[1] = t.sbox[word[2]];
            word[2] = t.sbox[word[3]];
            word[3] = t.sbox[first];
            rcon = Times2(rcon);
        } else if (i % 8 == 4) {
            for (std::uint8_t& byte : word) byte = t.sbox[byte];
        }
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(out[4 * (i - 8) + j] ^ word[j]);
    }
}

void AddRoundKey(std::uint8_t* state, const std::uint8_t* roundKey) {
    for (int i = 0; i < 16; ++i) state[i] ^= roundKey[i];
}

// The state is column-major: byte r + 4c is row r of column c.
void ShiftRows(std::uint8_t* s, bool inverse) {
    std::uint8_t copy[16];
    std::memcpy(copy, s, 16);
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Row r moves by r columns: in row 1, column 0 takes from column 1 going forward and
            // from column 3 going back. The + 4 keeps the remainder from going negative.
            const int from = inverse ? (c - r + 4) % 4 : (c + r) % 4;
            s[r + 4 * c] = copy[r + 4 * from];
        }
}

void MixColumns(std::uint8_t* s, bool inverse) {
    for (int c = 0; c < 4; ++c) {
        std::uint8_t* col = s + 4 * c;
        const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        // Each output byte weighs the column by 2, 3, 1, 1, shifted one place per row; a factor of
        // 3 is written as Times2(a) ^ a. The other branch uses 14, 11, 13, 9, which undo this.
        if (!inverse) {
            col[0] = static_cast<std::uint8_t>(Times2(a0) ^ Times2(a1) ^ a1 ^ a2 ^ a3);
            col[1] = static_cast<std::uint8_t>(a0 ^ Times2(a1) ^ Times2(a2) ^ a2 ^ a3);
            col[2] = static_cast<std::uint8_t>(a0 ^ a1 ^ Times2(a2) ^ Times2(a3) ^ a3);
            col[3] = static_cast<std::uint8_t>(Times2(a0) ^ a0 ^ a1 ^ a2 ^ Times2(a3));
        } else {
            col[0] = Multiply(a0, 14) ^ Multiply(a1, 11) ^ Multiply(a2, 13) ^ Multiply(a3, 9);
            col[1] = Multiply(a0, 9) ^ Multiply(a1, 14) ^ Multiply(a2, 11) ^ Multiply(a3, 13);
            col[2] = Multiply(a0, 13) ^ Multiply(a1, 9) ^ Multiply(a2, 14) ^ Multiply(a3, 11);
            col[3] = Multiply(a0, 11) ^ Multiply(a1, 13) ^ Multiply(a2, 9) ^ Multiply(a3, 14);
        }
    }
}

void EncryptBlock(const RoundKeys& keys, std::uint8_t* s) {
    const Tables& t = AesTables();
    AddRoundKey(s, keys);
    for (int round = 1; round <= Rounds; ++round) {
        for (int i = 0; i < 16; ++i) s[i] = t.sbox[s[i]];
        ShiftRows(s, false);
        if (round != Rounds) MixColumns(s, false);
        AddRoundKey(s, keys + 16 * round);
    }
}

void DecryptBlock(const RoundKeys& keys, std::uint8_t* s) {
    const Tables& t = AesTables();
    AddRoundKey(s, keys + 16 * Rounds);
    // Undoes the rounds from the last to the first. The key is removed before the inverse mix,
    // since encryption added it after mixing; at round 0 only the opening key is left, so there is
    // nothing to unmix.
    for (int round = Rounds - 1; round >= 0; --round) {
        ShiftRows(s, true);
        for (int i = 0; i < 16; ++i) s[i] = t.inverse[s[i]];
        AddRoundKey(s, keys + 16 * round);
        if (round != 0) MixColumns(s, true);
    }
}

// ---- Base64 --------------------------------------------------------------------------------

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int LetterValue(std::uint8_t letter) {
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    if (letter >= 'a' && letter <= 'z') return letter - 'a' + 26;
    if (letter >= '0' && letter <= '9') return letter - '0' + 52;
    if (letter == '+') return 62;
    if (letter == '/') return 63;
    if (letter == '=') return 0;
    return -1;
}

} // namespace

Sha1Stream::Sha1Stream() : _state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}, _block{} {}

void Sha1Stream::Add(std::span<const std::uint8_t> data) {
    // Fills the open block, then hashes whole blocks straight from the data.
    while (!data.empty()) {
        // The number of bytes waiting in _block follows from _length alone. With 10 waiting,
        // adding 100 takes 54 to complete a block, then stores 46, which equals 110 % 64.
        const size_t used = _length % 64;
        const size_t take = std::min(data.size(), 64 - used);
        if (used == 0 && take == 64) {
            Sha1Block(_state, data.data());
        } else {
            std::memcpy(_block + used, data.data(), take);
            if (used + take == 64) Sha1Block(_state, _block);
        }
        _length += take;
        data = data.subspan(take);
    }
}

Sha1Digest Sha1Stream::Finish() {
    // The mark, zeros up to the last 8 bytes of a block, and the length in bits.
    const std::uint64_t bits = _length * 8;
    size_t used = _length % 64;
    _block[used++] = 0x80;
    // The length needs bytes 56 to 63. A 55-byte message plus its mark fills 56 bytes and fits in
    // one block; a 56-byte one fills 57, so this block is zero-filled and hashed and the length
    // goes into another.
    if (used > 56) {
        std::memset(_block + used, 0, 64 - used);
        Sha1Block(_state, _block);
        used = 0;
    }
    std::memset(_block + used, 0, 56 - used);
    for (int i = 0; i < 8; ++i) _block[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    Sha1Block(_state, _block);
    Sha1Digest digest{};
    for (int i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(_state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

Sha1Digest Sha1(std::span<const std::uint8_t> data) {
    Sha1Stream stream;
    stream.Add(data);
    return stream.Finish();
}

namespace {

// A key's inner and outer pads, hashed: every HMAC with that key carries on from these states.
struct HmacPads {
    Sha1Stream inner, outer;

    explicit HmacPads(std::span<const std::uint8_t> key) {
        std::uint8_t block[64] = {};
        if (key.size() > 64) {
            const Sha1Digest hashed = Sha1(key);
            std::memcpy(block, hashed.data(), hashed.size());
        } else if (!key.empty()) {
            std::memcpy(block, key.data(), key.size());
        }
        std::uint8_t pad[64];
        for (int i = 0; i < 64; ++i) pad[i] = block[i] ^ 0x36;
        inner.Add(pad);
        for (int i = 0; i < 64; ++i) pad[i] = block[i] ^ 0x5C;
        outer.Add(pad);
    }

    // The HMAC of `first` followed by `second`.
    Sha1Digest Of(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second = {}) const {
        Sha1Stream stream = inner;
        stream.Add(first);
        stream.Add(second);
        const Sha1Digest innerDigest = stream.Finish();
        stream = outer;
        stream.Add(innerDigest);
        return stream.Finish();
    }
};

} // namespace

Sha1Digest HmacSha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    return HmacPads(key).Of(message);
}

void Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out) {
    const HmacPads pads(password);
    // Each 20-byte block of output is computed on its own, with its number, counted from 1,
    // appended to the salt as four big-endian bytes. A 48-byte `out` takes three blocks, the last
    // giving only 8 bytes.
    for (std::uint32_t blockIndex = 1, offset = 0; offset < out.size(); ++blockIndex, offset += 20) {
        std::uint8_t counter[4];
        for (int i = 0; i < 4; ++i) counter[i] = static_cast<std::uint8_t>(blockIndex >> (24 - 8 * i));
        Sha1Digest u = pads.Of(salt, counter);
        Sha1Digest sum = u;
        // Starts at 1 because the first HMAC is done above; a count of 1 or less thus gives just
        // that one. Each round feeds the last result back in and XORs the new one into the sum, at
        // two Sha1Block calls a round thanks to the stored pads.
        for (int round = 1; round < iterations; ++round) {
            u = pads.Of(u);
            for (int i = 0; i < 20; ++i) sum[i] ^= u[i];
        }
        for (size_t i = 0; i < 20 && offset + i < out.size(); ++i) out[offset + i] = sum[i];
    }
}

void Aes256CbcEncrypt(const std::uint8_t (&key)[32], const std::uint8_t (&iv)[16], std::span<std::uint8_t> data) {
    RoundKeys keys;
    ExpandKey(key, keys);
    const std::uint8_t* previous = iv;
    for (size_t offset = 0; offset + 16 <= data.size(); offset += 16) {
        std::uint8_t* block = data.data() + offset;
        for (int i = 0; i < 16; ++i) block[i] ^= previous[i];
        EncryptBlock(keys, block);
        previous = block;
    }
    std::memset(keys, 0, sizeof keys);
}

void Aes256CbcDecrypt(const std::uint8_t (&key)[32], const std::uint8_t (&iv)[16], std::span<std::uint8_t> data) {
    RoundKeys keys;
    ExpandKey(key, keys);
    std::uint8_t previous[16], cipher[16];
    std::memcpy(previous, iv, 16);
    for (size_t offset = 0; offset + 16 <= data.size(); offset += 16) {
        std::uint8_t* block = data.data() + offset;
        // Saved before decrypting in place, as the next block must be XORed with this ciphertext
        // and not with the plain bytes that replace it.
        std::memcpy(cipher, block, 16);
        DecryptBlock(keys, block);
        for (int i = 0; i < 16; ++i) block[i] ^= previous[i];
        std::memcpy(previous, cipher, 16);
    }
    std::memset(keys, 0, sizeof keys);
}

int EncodeBase64Block(std::uint8_t* out, const std::uint8_t* in, int length) {
    int written = 0;
    for (int i = 0; i < length; i += 3) {
        const int left = length - i;
        const std::uint32_t group = (std::uint32_t(in[i]) << 16) | (left > 1 ? std::uint32_t(in[i + 1]) << 8 : 0) |
                                    (left > 2 ? std::uint32_t(in[i + 2]) : 0);
        out[written++] = Alphabet[(group >> 18) & 63];
        out[written++] = Alphabet[(group >> 12) & 63];
        out[written++] = left > 1 ? Alphabet[(group >> 6) & 63] : '=';
        out[written++] = left > 2 ? Alphabet[group & 63] : '=';
    }
    // The terminator is not counted in the result: `out` needs room for 4 letters per started
    // group of 3 bytes, plus one. The single byte 0x41 gives "QQ==", returns 4 and writes 5 bytes.
    out[written] = 0;
    return written;
}

int DecodeBase64Block(std::uint8_t* out, const std::uint8_t* in, int length) {
    if (length % 4 != 0) return -1;
    int written = 0;
    for (int i = 0; i < length; i += 4) {
        std::uint32_t group = 0;
        for (int j = 0; j < 4; ++j) {
            const int value = LetterValue(in[i + j]);
            if (value < 0) return -1;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Three bytes come out for every group, padding included: "QQ==" gives 0x41, 0, 0 and
        // counts 3, so the caller has to drop the padding bytes itself. On -1, groups decoded
        // earlier are already in `out`.
        out[written++] = static_cast<std::uint8_t>(group >> 16);
        out[written++] = static_cast<std::uint8_t>(group >> 8);
        out[written++] = static_cast<std::uint8_t>(group);
    }
    return written;
}

} // namespace Vorl::PortableCipher
