#include "Vorl/Cryptography.h"

// The key derivation and the cipher use libcrypto's own SHA-1 and AES block functions, not its
// EVP layer: the first EVP call of a process sets up libcrypto's algorithm tables and fetches
// the algorithms, which took about 3 ms of every start that reads a save, more than the rest
// of the game's boot. These calls are marked for retirement in libcrypto 3, hence the switch.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

#include "Vorl/Device.h"

namespace Vorl {
namespace {

constexpr int KeySize = 32;   // AES-256
constexpr int BlockSize = 16; // AES block and initialisation vector
constexpr int Iterations = 1000;

// ASCII bytes of a UTF-8 text: every character beyond ASCII becomes '?', so a text of N
// characters always gives N bytes.
std::string AsciiBytes(std::string_view text) {
    std::string bytes;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) bytes += c;
        else if ((byte & 0xC0) != 0x80)
            bytes += '?';
    }
    return bytes;
}

// PBKDF2 with HMAC-SHA1: the password's inner and outer pads are hashed once, and each round
// continues from those two states, so a round costs two SHA-1 blocks.
void Pbkdf2HmacSha1(const std::string& password, const std::string& salt, int iterations, unsigned char* out,
                    int length) {
    unsigned char block[SHA_CBLOCK] = {};
    if (password.size() > sizeof block)
        SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), block);
    else
        std::memcpy(block, password.data(), password.size());
    unsigned char pad[SHA_CBLOCK];
    SHA_CTX inner, outer;
    for (size_t i = 0; i < sizeof pad; ++i) pad[i] = block[i] ^ 0x36;
    SHA1_Init(&inner);
    SHA1_Update(&inner, pad, sizeof pad);
    for (size_t i = 0; i < sizeof pad; ++i) pad[i] = block[i] ^ 0x5C;
    SHA1_Init(&outer);
    SHA1_Update(&outer, pad, sizeof pad);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(pad, sizeof pad);
    // One HMAC of `message` (the inner hash, then the outer over it) into `digest`.
    auto hmac = [&](const unsigned char* message, size_t size, const unsigned char* suffix, size_t suffixSize,
                    unsigned char(&digest)[SHA_DIGEST_LENGTH]) {
        SHA_CTX context = inner;
        SHA1_Update(&context, message, size);
        if (suffixSize) SHA1_Update(&context, suffix, suffixSize);
        SHA1_Final(digest, &context);
        context = outer;
        SHA1_Update(&context, digest, SHA_DIGEST_LENGTH);
        SHA1_Final(digest, &context);
        OPENSSL_cleanse(&context, sizeof context);
    };
    for (unsigned index = 1, offset = 0; offset < static_cast<unsigned>(length); ++index, offset += SHA_DIGEST_LENGTH) {
        const unsigned char counter[4] = {static_cast<unsigned char>(index >> 24),
                                          static_cast<unsigned char>(index >> 16),
                                          static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
        unsigned char u[SHA_DIGEST_LENGTH], sum[SHA_DIGEST_LENGTH];
        hmac(reinterpret_cast<const unsigned char*>(salt.data()), salt.size(), counter, sizeof counter, u);
        std::memcpy(sum, u, sizeof sum);
        for (int round = 1; round < iterations; ++round) {
            hmac(u, sizeof u, nullptr, 0, u);
            for (size_t i = 0; i < sizeof sum; ++i) sum[i] ^= u[i];
        }
        for (unsigned i = 0; i < SHA_DIGEST_LENGTH && offset + i < static_cast<unsigned>(length); ++i)
            out[offset + i] = sum[i];
        OPENSSL_cleanse(u, sizeof u);
        OPENSSL_cleanse(sum, sizeof sum);
    }
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
}

// The key of a password and salt. Deriving it is a thousand rounds of HMAC-SHA1, and every
// saved file read or written asks for the same settings' key: the last one derived is kept
// (the settings it comes from are in the game itself), so a start that reads all the records
// derives it once. Files are read and written on a worker thread: the kept key is locked.
void DeriveKey(const std::string& password, const std::string& salt, unsigned char (&key)[KeySize]) {
    struct Kept {
        std::mutex lock;
        bool set = false;
        std::string password, salt;
        unsigned char key[KeySize];
    };
    static Kept kept;
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (!kept.set || kept.password != password || kept.salt != salt) {
        Pbkdf2HmacSha1(password, salt, Iterations, kept.key, KeySize);
        kept.password = password;
        kept.salt = salt;
        kept.set = true;
    }
    std::copy(std::begin(kept.key), std::end(kept.key), std::begin(key));
}

// Runs AES-256-CBC without padding over whole blocks. False, with the reason, when the
// settings cannot make a cipher.
bool RunCipher(bool encrypting, std::string_view input, std::string& output, std::string* error) {
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    const Device& device = *Device::instance();
    const std::string iv = AsciiBytes(device.viKey);
    if (iv.size() != BlockSize) return fail("the initialisation vector is not 16 bytes long");
    if (input.size() % BlockSize != 0) return fail("the cipher failed");
    const std::string salt = AsciiBytes(device.saltKey);
    unsigned char key[KeySize];
    DeriveKey(device.passwordHash, salt, key);
    AES_KEY schedule;
    const int made = encrypting ? AES_set_encrypt_key(key, KeySize * 8, &schedule)
                                : AES_set_decrypt_key(key, KeySize * 8, &schedule);
    OPENSSL_cleanse(key, sizeof key);
    if (made != 0) return fail("the cipher could not be set up");
    unsigned char chain[BlockSize];
    std::memcpy(chain, iv.data(), BlockSize);
    output.resize(input.size());
    AES_cbc_encrypt(reinterpret_cast<const unsigned char*>(input.data()),
                    reinterpret_cast<unsigned char*>(output.data()), input.size(), &schedule, chain,
                    encrypting ? AES_ENCRYPT : AES_DECRYPT);
    OPENSSL_cleanse(&schedule, sizeof schedule);
    return true;
}

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string Cryptography::ToBase64(std::string_view bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<std::string> Cryptography::FromBase64(std::string_view given) {
    // Spaces, tabs and line breaks are not part of the text: the usual decoders skip them, and
    // a Base64 text wrapped into lines is still whole.
    std::string text;
    text.reserve(given.size());
    for (const char c : given)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text += c;
    // EVP_DecodeBlock is lenient about padding and counts each "=" as a zero byte, so the text
    // is checked here first: whole groups of four, "=" only as the last one or two letters.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Letter(text[i])) return std::nullopt;
    if (text.empty()) return std::string();
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

std::optional<std::string> Cryptography::Encrypt(std::string_view input, std::string* error) {
    std::string plain(input);
    plain.resize((plain.size() + BlockSize - 1) / BlockSize * BlockSize, '\0'); // zero padding, no extra block
    std::string cipher;
    if (!RunCipher(true, plain, cipher, error)) return std::nullopt;
    return ToBase64(cipher);
}

std::optional<std::string> Cryptography::Decrypt(std::string_view encryptedText, std::string* error) {
    const std::optional<std::string> cipher = FromBase64(encryptedText);
    if (!cipher) {
        if (error) *error = "the text is not valid Base64";
        return std::nullopt;
    }
    if (cipher->size() % BlockSize != 0) {
        if (error) *error = "the cipher text is not a whole number of blocks";
        return std::nullopt;
    }
    std::string plain;
    if (!RunCipher(false, *cipher, plain, error)) return std::nullopt;
    while (!plain.empty() && plain.back() == '\0') plain.pop_back();
    return plain;
}

} // namespace Vorl
