// The binary stream around an encrypted record: the exact bytes written, and what the reader
// accepts and refuses.
#include <gtest/gtest.h>

#include <string>

#include "Vorl/NrbfString.h"

namespace {

// Reads two hex digits per byte; a single digit left at the end is dropped, and a pair that does
// not start with a hex digit makes stoi throw. Zero bytes are kept, because the result is built by
// appending and not from a C string.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Header with root id 1, header id -1, version 1.0, then a string record with object id 1.
const std::string Header = FromHex("00"
                                   "01000000"
                                   "ffffffff"
                                   "01000000"
                                   "00000000");
// Holds only the record type and the object id. A test must add the length prefix and the text
// itself, which lets it pair a text with a wrong length.
const std::string StringRecord = FromHex("06"
                                         "01000000");
const std::string End = FromHex("0b");

} // namespace

TEST(NrbfString, WritesTheByteTableForAKnownString) {
    const std::string text = "U6FlO67BggsGob0HAmcTpqsF7J+yEE4PG1nzdbEaTEc=";
    // The byte 2c after the object id is the length, 44 characters. The whole stream is 17 header
    // bytes, 5 for the record start, 1 for the length, 44 of text and 1 end byte.
    EXPECT_EQ(Vorl::NrbfString::Write(text),
              FromHex("0001000000ffffffff010000000000000006010000002c5536466c4f363742676773476f623048416d6354707173"
                      "46374a2b794545345047316e7a646245615445633d0b"));
}

TEST(NrbfString, LengthIsWrittenSevenBitsAByteLowGroupFirst) {
    struct Case {
        size_t length;
        const char* prefix;
    };
    // The lengths sit on both sides of each step to a longer prefix. For 200, the low seven bits
    // are 72 (48 hex); with the high bit set for "more follows" that gives c8, and the remaining 1
    // gives 01.
    const Case cases[] = {{0, "00"},       {127, "7f"},       {128, "8001"},        {200, "c801"},
                          {16383, "ff7f"}, {16384, "808001"}, {2097152, "80808001"}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'A');
        const std::string stream = Vorl::NrbfString::Write(text);
        EXPECT_EQ(stream, Header + StringRecord + FromHex(c.prefix) + text + End) << c.length;
        std::string read, error;
        ASSERT_TRUE(Vorl::NrbfString::Read(stream, read, error)) << c.length << ": " << error;
        EXPECT_EQ(read, text);
    }
}

TEST(NrbfString, ReaderAcceptsOtherRootIdsAndLibraryRecordsBeforeTheRoot) {
    // Root id 7, then a library record (id 2, name "Lib"), then the string as object 7.
    const std::string stream = FromHex("00"
                                       "07000000"
                                       "ffffffff"
                                       "01000000"
                                       "00000000") +
                               FromHex("0c02000000034c6962") + FromHex("0607000000") + FromHex("05") + "hello" + End;
    std::string text, error;
    // The reader has to take the root id from the header, 7 here, and step over the library record
    // by its own name length of 3.
    ASSERT_TRUE(Vorl::NrbfString::Read(stream, text, error)) << error;
    EXPECT_EQ(text, "hello");
}

// The format's own readers stop at the message end; what follows it is not part of the stream.
TEST(NrbfString, ReaderIgnoresBytesAfterTheMessageEnd) {
    // The second tail is built by count because a literal would end at its first zero byte. The
    // third is a complete stream, so reading on would give "other".
    for (const std::string& tail : {std::string("x"), std::string(3, '\0'), Vorl::NrbfString::Write("other")}) {
        std::string text, error;
        ASSERT_TRUE(Vorl::NrbfString::Read(Vorl::NrbfString::Write("hello") + tail, text, error)) << error;
        EXPECT_EQ(text, "hello");
    }
}

TEST(NrbfString, ReaderRefusesEverythingElse) {
    const std::string good = Vorl::NrbfString::Write("hello");
    struct Case {
        const char* what;
        std::string stream;
        const char* reason;
    };
    // The header takes 17 bytes, so substr(17) keeps everything after it. Dropping three bytes
    // removes the end mark and "lo". The prefix ffffffff07 is 2147483647, a valid length with too
    // little data behind it, while ffffffff0f needs 32 bits and is refused as a number.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not a header", FromHex("06") + good.substr(1), "serialization header"},
        {"header only", Header, "cut short"},
        {"cut inside the header", good.substr(0, 9), "cut short"},
        {"cut inside the text", good.substr(0, good.size() - 3), "cut short"},
        {"no message end", good.substr(0, good.size() - 1), "cut short"},
        {"version 2.0", FromHex("0001000000ffffffff0200000000000000") + good.substr(17), "version 2.0"},
        {"a class as root", Header + FromHex("0501000000") + "junk" + End, "root object is not a string"},
        {"a primitive as root", Header + FromHex("0808") + FromHex("05000000") + End, "root object is not a string"},
        {"a string array as root", Header + FromHex("110100000001000000") + End, "root object is not a string"},
        {"a string that is not the root", Header + FromHex("0602000000") + FromHex("02") + "hi" + End,
         "is not the root"},
        {"a length beyond the stream", Header + StringRecord + FromHex("ffffffff07") + "abc" + End, "cut short"},
        {"a length beyond 31 bits", Header + StringRecord + FromHex("ffffffff0f") + "abc" + End, "out of range"},
        {"a length of six bytes", Header + StringRecord + FromHex("808080808001") + End, "out of range"},
        {"another record after the root", good.substr(0, good.size() - 1) + FromHex("0601000000") + End,
         "after the root string"},
    };
    for (const Case& c : cases) {
        // The starting text lets the last check prove that a refused stream leaves the caller's
        // string alone, even when the fault comes after the text was read.
        std::string text = "unchanged", error;
        EXPECT_FALSE(Vorl::NrbfString::Read(c.stream, text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << " gave: " << error;
        EXPECT_EQ(text, "unchanged") << c.what;
    }
}
