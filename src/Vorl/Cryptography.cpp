#include "Vorl/Cryptography.h"

#include <openssl/evp.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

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

// The key of a password and salt. Deriving it is a thousand rounds of HMAC-SHA1, and every
// saved file read or written asks for the same settings' key: the last one derived is kept
// (the settings it comes from are in the game itself), so a start that reads all the records
// derives it once. Files are read and written on a worker thread: the kept key is locked.
bool DeriveKey(const std::string& password, const std::string& salt, unsigned char (&key)[KeySize]) {
    struct Kept {
        std::mutex lock;
        bool set = false;
        std::string password, salt;
        unsigned char key[KeySize];
    };
    static Kept kept;
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (!kept.set || kept.password != password || kept.salt != salt) {
        kept.set = false;
        if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                                   reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                   Iterations, KeySize, kept.key) != 1)
            return false;
        kept.password = password;
        kept.salt = salt;
        kept.set = true;
    }
    std::copy(std::begin(kept.key), std::end(kept.key), std::begin(key));
    return true;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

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
    const std::string salt = AsciiBytes(device.saltKey);
    unsigned char key[KeySize];
    if (!DeriveKey(device.passwordHash, salt, key)) return fail("the key derivation failed");
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> context(EVP_CIPHER_CTX_new());
    const bool ready = context &&
                       EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key,
                                         reinterpret_cast<const unsigned char*>(iv.data()), encrypting ? 1 : 0) == 1 &&
                       EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ready) return fail("the cipher could not be set up");

    std::vector<unsigned char> out(input.size() + BlockSize);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) {
        return fail("the cipher failed");
    }
    output.assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written + last));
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
