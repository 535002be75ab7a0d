#include "Vorl/NrbfString.h"

#include <cstdint>

namespace Vorl::NrbfString {
namespace {

enum RecordType : uint8_t {
    SerializedStreamHeader = 0x00,
    BinaryObjectString = 0x06,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
};

void WriteInt32(std::string& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

void WriteLengthPrefixed(std::string& out, std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    do {
        uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        out += static_cast<char>(group);
    } while (length != 0);
    out += text;
}

// Reads the stream front to back; every read checks what remains first.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : _bytes(bytes) {}

    size_t Remaining() const { return _bytes.size() - _at; }

    bool Byte(uint8_t& out) {
        if (Remaining() < 1) return false;
        out = static_cast<uint8_t>(_bytes[_at++]);
        return true;
    }
    bool Int32(int32_t& out) {
        if (Remaining() < 4) return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(_bytes[_at++])) << (8 * i);
        out = static_cast<int32_t>(bits);
        return true;
    }
    // A length-prefixed string: at most five length bytes, a length of at most 2^31 - 1, and
    // that many bytes still in the stream.
    bool String(std::string& out, std::string& error) {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t group = 0;
            if (!Byte(group)) return Cut(error);
            if (i == 4 && group > 0x07) {
                error = "a string length is out of range";
                return false;
            }
            length |= static_cast<uint32_t>(group & 0x7F) << (7 * i);
            if ((group & 0x80) == 0) break;
        }
        if (length > Remaining()) return Cut(error);
        out.assign(_bytes.substr(_at, length));
        _at += length;
        return true;
    }
    static bool Cut(std::string& error) {
        error = "the stream is cut short";
        return false;
    }

private:
    std::string_view _bytes;
    size_t _at = 0;
};

} // namespace

std::string Write(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 28);
    out += static_cast<char>(SerializedStreamHeader);
    WriteInt32(out, 1);  // root object id
    WriteInt32(out, -1); // header id
    WriteInt32(out, 1);  // major version
    WriteInt32(out, 0);  // minor version
    out += static_cast<char>(BinaryObjectString);
    WriteInt32(out, 1); // object id
    WriteLengthPrefixed(out, text);
    out += static_cast<char>(MessageEnd);
    return out;
}

bool Read(std::string_view stream, std::string& text, std::string& error) {
    if (stream.empty()) {
        error = "the stream is empty";
        return false;
    }
    Cursor cursor(stream);
    uint8_t type = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!cursor.Byte(type)) return Cursor::Cut(error);
    if (type != SerializedStreamHeader) {
        error = "the stream does not start with a serialization header";
        return false;
    }
    if (!cursor.Int32(rootId) || !cursor.Int32(headerId) || !cursor.Int32(major) || !cursor.Int32(minor))
        return Cursor::Cut(error);
    if (major != 1 || minor != 0) {
        error = "the stream has version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0";
        return false;
    }

    // Library records may come first; the next record must be the root, and it must be a string.
    for (;;) {
        if (!cursor.Byte(type)) return Cursor::Cut(error);
        if (type != BinaryLibrary) break;
        int32_t libraryId = 0;
        std::string libraryName;
        if (!cursor.Int32(libraryId)) return Cursor::Cut(error);
        if (!cursor.String(libraryName, error)) return false;
    }
    if (type != BinaryObjectString) {
        error = "the root object is not a string (record type " + std::to_string(type) + ")";
        return false;
    }
    int32_t objectId = 0;
    if (!cursor.Int32(objectId)) return Cursor::Cut(error);
    if (objectId != rootId) {
        error = "the root object is not a string (object " + std::to_string(objectId) + " is not the root " +
                std::to_string(rootId) + ")";
        return false;
    }
    std::string root;
    if (!cursor.String(root, error)) return false;

    if (!cursor.Byte(type)) return Cursor::Cut(error);
    if (type != MessageEnd) {
        error = "unexpected record type " + std::to_string(type) + " after the root string";
        return false;
    }
    // Whatever follows the message end is not part of the stream: the format's own readers stop
    // there too, so a file with bytes after it (padding a copy tool added) is still whole.
    text = std::move(root);
    return true;
}

} // namespace Vorl::NrbfString
