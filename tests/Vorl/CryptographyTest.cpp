// Save encryption checked against values computed outside this code base: the keys with
// python3's hashlib.pbkdf2_hmac and `openssl kdf`, the cipher texts with
// `openssl enc -aes-256-cbc -nopad -K <key> -iv <iv> | base64` over the zero-padded text.
#include <gtest/gtest.h>

#include "Vorl/Cryptography.h"
#include "Vorl/RecordFixture.h"

namespace {

using Vorl::Cryptography;

class CryptographyTest : public RecordTest {};

// With the default settings (password "11110000111100001111", salt "000011110000111100",
// vector "1111000011110000") the key is bb30c7d3372922bd2d670f2260d77cb43c70cc07659335ea45761d6f85776f7b.
struct KnownText {
    const char* what;
    std::string plain;
    const char* base64;
};
const KnownText DefaultKeyTexts[] = {
    {"32 bytes of JSON: no extra block", R"({"score":12345,"name":"abcdefg"})",
     "U6FlO67BggsGob0HAmcTpqsF7J+yEE4PG1nzdbEaTEc="},
    {"124 bytes: four zero bytes of padding",
     R"({"currentLevel":0,"targetLevel":0,"levelCircle":0,"unlockedLevel":0,"repeatAmount":0,"isRequestRated":false,"isHaptic":true})",
     "6ek2EoDY7uUJWY/8CYwiwxgVPY5QwbAwhjT44wBNG3v9RqR2jVo+h1B321+yXntMouWlTQRxQHH+5eHFtf7qoaLqvMPChaJ2A5YQJ+6prC6W"
     "Ic9y2p/A92eUYozyofuR4a9Lqa+3KE9THMosmyYmUoBeb9DrNVSlKd5imVKY62Q="},
    {"UTF-8 beyond ASCII", "h\xC3\xA9", "YN+PKXwdT+/IwOMBo2/lHg=="},
    {"empty", "", ""},
};

} // namespace

TEST_F(CryptographyTest, EncryptsAndDecryptsKnownTextsWithTheDefaultSettings) {
    for (const KnownText& known : DefaultKeyTexts) {
        const std::optional<std::string> encrypted = Cryptography::Encrypt(known.plain);
        ASSERT_TRUE(encrypted) << known.what;
        EXPECT_EQ(*encrypted, known.base64) << known.what;
        EXPECT_EQ(Cryptography::Decrypt(known.base64), known.plain) << known.what;
    }
    EXPECT_EQ(std::string(DefaultKeyTexts[0].base64).size(), 44u);
}

TEST_F(CryptographyTest, ReadsTheCipherSettingsAtEveryCall) {
    const std::string plain = R"({"score":12345,"name":"abcdefg"})";
    device().passwordHash =
        "abcdefghijklmnopqrst"; // key 032409affe0eac6d81a8358b67047547a4653688e5344d11b793f037eb02afdc
    device().saltKey = "saltsaltsaltsaltsa";
    device().viKey = "ivivivivivivivi!";
    EXPECT_EQ(Cryptography::Encrypt(plain), "g+9OhVqf71E6rgT5H0wuXaXCNWK/AsHip+fd4aATqfQ=");
    EXPECT_NE(Cryptography::Decrypt(DefaultKeyTexts[0].base64), plain) << "the old key no longer fits";
}

TEST_F(CryptographyTest, RefusesWhatItCannotDecryptOrASetupThatCannotWork) {
    const char* notDecryptable[] = {
        "abc",                      // not whole groups of four
        "ab=c",                     // "=" inside
        "****",                     // outside the alphabet
        "YN+PKXwdT+/IwOMBo2/lHg= ", // a blank
        "aGVsbG8=",                 // five bytes: not a whole block
    };
    for (const char* text : notDecryptable) {
        std::string error;
        EXPECT_FALSE(Cryptography::Decrypt(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    device().viKey = "111100001111000"; // 15 characters
    std::string error;
    EXPECT_FALSE(Cryptography::Encrypt("x", &error));
    EXPECT_FALSE(Cryptography::Decrypt(DefaultKeyTexts[0].base64, &error));
    EXPECT_EQ(error.find(device().viKey), std::string::npos) << "secrets stay out of messages";
}

TEST(Base64, DecodingSubtractsThePaddingItCounts) {
    EXPECT_EQ(Cryptography::FromBase64("aGk="), "hi");
    EXPECT_EQ(Cryptography::FromBase64("aA=="), "h");
    EXPECT_EQ(Cryptography::FromBase64("aGVsbG8h"), "hello!");
    EXPECT_EQ(Cryptography::ToBase64(std::string("\0\xff", 2)), "AP8=");
}

// Decoders of the format skip blanks and line breaks, so a text wrapped into lines is whole.
TEST(Base64, DecodingSkipsBlanksAndLineBreaks) {
    const char* wrapped[] = {"aGVs\nbG8h", "aGVs\r\nbG8h\r\n", " aGVsbG8h\t", "aG Vs bG 8h"};
    for (const char* text : wrapped) EXPECT_EQ(Cryptography::FromBase64(text), "hello!") << text;
    EXPECT_EQ(Cryptography::FromBase64("aG\nk="), "hi");
    EXPECT_FALSE(Cryptography::FromBase64("aGV\nsbG8")) << "still whole groups of four once the breaks are gone";
}
