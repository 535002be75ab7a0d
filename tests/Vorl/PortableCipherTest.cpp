// The plain C++ cipher used where there is no libcrypto (the browser build) must give the
// very bytes libcrypto gives, or saves would not move between the builds. Each block is
// checked against OpenSSL itself over inputs of many sizes, and against published vectors.
#include "Vorl/PortableCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace Cipher = Vorl::PortableCipher;

// The generator comes in by reference, so each call moves the caller's sequence on and the order
// of calls decides the bytes. With the fixed seeds used below, a failing case comes back with the
// same data. The cast keeps the low 8 bits of each draw.
Bytes RandomBytes(std::mt19937& random, size_t size) {
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char Digits[] = "0123456789abcdef";
    std::string text;
    // The high four bits go first: 0xa9 gives 'a' and then '9'. The braces append two separate
    // characters; joining them with + would add their codes as numbers.
    for (const std::uint8_t byte : bytes) text += {Digits[byte >> 4], Digits[byte & 15]};
    return text;
}

TEST(PortableCipherTest, Sha1AndHmacMatchPublishedVectorsAndOpenSsl) {
    EXPECT_EQ(Hex(Cipher::Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Hex(Cipher::Sha1(Bytes{})), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hex(Cipher::HmacSha1(AsBytes("key"), AsBytes("The quick brown fox jumps over the lazy dog"))),
              "de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
    std::mt19937 random(7);
    // Sizes around the 55/56/64-byte padding edges and keys longer than a block.
    for (const size_t size : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 200u, 1000u}) {
        // The key length runs from 1 to 100, so no key is empty. Size 63 gives a key of exactly
        // one 64-byte SHA-1 block, sizes 64 and 65 give keys of 65 and 66 bytes, and size 1000
        // gives a single byte.
        const Bytes data = RandomBytes(random, size), key = RandomBytes(random, size % 100 + 1);
        // This buffer holds the SHA-1 digest until HMAC overwrites it further down, so all plain
        // SHA-1 checks must stay above that call.
        std::uint8_t expected[20];
        SHA1(data.data(), data.size(), expected);
        EXPECT_EQ(Hex(Cipher::Sha1(data)), Hex(expected)) << "sha1 of " << size << " bytes";
        // The same bytes in pieces of random sizes, the stream copied half way: both the copy
        // and the original finish with the whole digest.
        Cipher::Sha1Stream stream;
        std::optional<Cipher::Sha1Stream> copy;
        for (size_t at = 0; at < size;) {
            // A piece has 0 to 69 bytes: an empty Add is covered too, and a piece can be longer
            // than a 64-byte block. An empty piece leaves the position alone and the loop just
            // draws again.
            const size_t piece = std::min<size_t>(size - at, random() % 70);
            stream.Add(std::span(data).subspan(at, piece));
            at += piece;
            // The copy is taken after the piece went into the stream, so it already holds that
            // piece and is fed from the next one on. With 200 bytes and pieces of 60, 60 and 50,
            // the copy is made at 120 and receives the 50.
            if (!copy && at >= size / 2) copy = stream;
            else if (copy)
                copy->Add(std::span(data).subspan(at - piece, piece));
        }
        // For size 0 the loop body does not run and there is no copy yet, so one is made here
        // before it is dereferenced. For other sizes the loop has made it by the time it reaches
        // the end.
        if (!copy) copy = stream;
        EXPECT_EQ(Hex(stream.Finish()), Hex(expected)) << "sha1 in pieces of " << size << " bytes";
        EXPECT_EQ(Hex(copy->Finish()), Hex(expected)) << "sha1 carried on from a copy, " << size << " bytes";
        unsigned int length = 0;
        HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), expected, &length);
        EXPECT_EQ(Hex(Cipher::HmacSha1(key, data)), Hex(expected)) << "hmac of " << size << " bytes";
    }
}

TEST(PortableCipherTest, Pbkdf2MatchesPublishedVectorsAndOpenSsl) {
    Bytes key(20);
    Cipher::Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 2, key);
    EXPECT_EQ(Hex(key), "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"); // RFC 6070
    std::mt19937 random(11);
    // PBKDF2 builds its output from 20-byte SHA-1 results. These lengths take part of one, exactly
    // one, one and 12 bytes of a second, and two and a single byte of a third.
    for (const int keyLength : {16, 20, 32, 41}) {
        const Bytes password = RandomBytes(random, 13), salt = RandomBytes(random, 8);
        Bytes ours(static_cast<size_t>(keyLength)), theirs(static_cast<size_t>(keyLength));
        Cipher::Pbkdf2HmacSha1(password, salt, 1000, ours);
        PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                               salt.data(), static_cast<int>(salt.size()), 1000, keyLength, theirs.data());
        EXPECT_EQ(Hex(ours), Hex(theirs)) << keyLength << "-byte key";
    }
}

TEST(PortableCipherTest, Aes256CbcMatchesOpenSslBothWays) {
    std::mt19937 random(13);
    for (const size_t blocks : {1u, 2u, 7u, 64u}) {
        const Bytes keyBytes = RandomBytes(random, 32), ivBytes = RandomBytes(random, 16);
        std::uint8_t key[32], iv[16];
        std::copy(keyBytes.begin(), keyBytes.end(), key);
        std::copy(ivBytes.begin(), ivBytes.end(), iv);
        const Bytes plain = RandomBytes(random, blocks * 16);

        // EVP_EncryptUpdate may need up to a block more room than its input. The resize after the
        // final call cuts the buffer to the bytes written.
        Bytes expected(plain.size() + 16);
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        int written = 0, last = 0;
        EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv);
        // With padding on, OpenSSL would add a whole block to input that already fills its blocks,
        // so 16 bytes would become 32 and could not equal the in-place result, which keeps its
        // size.
        EVP_CIPHER_CTX_set_padding(context, 0);
        EVP_EncryptUpdate(context, expected.data(), &written, plain.data(), static_cast<int>(plain.size()));
        EVP_EncryptFinal_ex(context, expected.data() + written, &last);
        EVP_CIPHER_CTX_free(context);
        expected.resize(static_cast<size_t>(written + last));

        Bytes ours = plain;
        Cipher::Aes256CbcEncrypt(key, iv, ours);
        EXPECT_EQ(Hex(ours), Hex(expected)) << blocks << " blocks";
        // Decryption works on the ciphertext left in the same buffer and takes the same iv array,
        // so the round trip also relies on encryption leaving the iv unchanged.
        Cipher::Aes256CbcDecrypt(key, iv, ours);
        EXPECT_EQ(Hex(ours), Hex(plain)) << blocks << " blocks back";
    }
}

TEST(PortableCipherTest, Base64BlocksMatchOpenSsl) {
    std::mt19937 random(17);
    for (const size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 31u, 32u, 33u}) {
        const Bytes data = RandomBytes(random, size);
        // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock adds a
        // terminating zero: 4 bytes make 2 groups, so 8 characters and 1 more.
        std::string expected(4 * ((size + 2) / 3) + 1, '\0'), ours = expected;
        const int expectedLength =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), data.data(), static_cast<int>(size));
        const int ourLength = Cipher::EncodeBase64Block(reinterpret_cast<std::uint8_t*>(ours.data()), data.data(),
                                                        static_cast<int>(size));
        ASSERT_EQ(ourLength, expectedLength);
        EXPECT_EQ(ours, expected);

        // EVP_DecodeBlock counts the bytes that padding stands for: one encoded byte comes back as
        // length 3 with two zeros behind it. Lengths and whole buffers are compared, so the plain
        // version must do the same.
        Bytes decodedTheirs(expected.size()), decodedOurs(expected.size());
        const auto* text = reinterpret_cast<const std::uint8_t*>(expected.data());
        EXPECT_EQ(Cipher::DecodeBase64Block(decodedOurs.data(), text, expectedLength),
                  EVP_DecodeBlock(decodedTheirs.data(), text, expectedLength));
        EXPECT_EQ(decodedOurs, decodedTheirs) << size << " bytes";
    }
    std::uint8_t out[8];
    // The star is outside the Base64 alphabet. The next call has valid characters, but 3 of them
    // do not make a group of 4.
    EXPECT_EQ(Cipher::DecodeBase64Block(out, reinterpret_cast<const std::uint8_t*>("ab*d"), 4), -1);
    EXPECT_EQ(Cipher::DecodeBase64Block(out, reinterpret_cast<const std::uint8_t*>("abc"), 3), -1);
}

} // namespace
