// JSON records: settings assets, level files and saves are plain structs that list their fields
// once, in declaration order, through a member template `Fields`. The serialiser writes them as
// compact JSON in that order and reads them back leniently (missing members keep their
// constructed values, unknown members are ignored) but never silently wrong (a member of the
// wrong type is an error naming it). Reads never throw; the caller decides what to log.
//
//     struct WallModel {
//         Engine::Vector3 Position;
//         float Angle = 0;
//         std::vector<int> Ids;
//         template <class V> void Fields(V& v) { v("Position", Position); v("Angle", Angle); v("Ids", Ids); }
//     };
//     std::string text = Engine::Json::Write(wall);            // {"Position":{"x":0,...},"Angle":0,"Ids":[]}
//     if (auto result = Engine::Json::Read(text, wall); !result) Log::Warning(result.Error());
//
// Field types: bool; every integer type; float; double; std::string; enums (as their integer
// value); std::vector and fixed arrays (T[N], std::array) of any of these; nested records;
// Vector2, Vector3 ({"x","y","z"}), Quaternion ({"x","y","z","w"}), Color and Color32
// ({"r","g","b","a"}). Any other type stops the build with a message.
//
// Numbers:
// - A float is written as the shortest text that reads back to the same 32-bit float
//   (0.1f -> 0.1, 1.0f -> 1, 1e20f -> 1e+20); a double as the shortest text that reads back to
//   the same double. Negative zero is written -0.0 (a bare -0 would read back as integer 0).
//   Text is read through a double, so a hand-written number that lands within a double's
//   rounding of the exact midpoint between two floats may read as the other float; what Write
//   produces always reads back exactly.
// - JSON has no NaN or infinity: they are written as null, and null always reads as "member not
//   given", so such a member keeps its constructed value.
// - An integer member accepts a whole number written in any form (3, 3.0, 3e0); a fraction or a
//   value outside the member's range is an error. A float member rejects values beyond its range.
//
// Damage: text nested deeper than MaxDepth arrays and objects is refused before it is parsed (no
// record nests more than a few levels, and deep text would only cost stack further on). A record
// may declare `std::string Problem() const`, asked after its members are read: a non-empty
// answer ("Keys has 3 entries but Values 2") fails the read, named by the record's path.
//
// Settings assets are read with ReadLenient: a member that cannot be read keeps its constructed
// value and is named in the list of problems, and the other members are still read.
//
// Sections of this file: [SECTION] API, [SECTION] Details (templates the API needs).
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Math.h"

namespace Engine::Json {

// ------------------------------------------------------------------------------------------------
// [SECTION] API
// ------------------------------------------------------------------------------------------------

// What a read or a parse reports: success, or a readable message. For bad text the message is
// the parser's, with line and column; for a bad member it starts with the member's path, like
// "Walls[2].Angle: expected a number, found string". Damage() says the same without any of the
// text that was read (no value, no "last read"), for logs of saved data, which may be private:
// "Walls[2].Angle: a number out of range (a 32-bit float)", "parse error at line 1, column 9:
// syntax error while parsing value - invalid literal".
class [[nodiscard]] Result {
public:
    Result() = default;
    // Parts of `message` between detail::ValueBegins and detail::ValueEnds are text that was read:
    // Error() keeps them, Damage() leaves them out.
    static Result Failure(std::string message) { return Result(std::move(message)); }

    bool Ok() const { return _error.empty(); }
    explicit operator bool() const { return Ok(); }
    // Empty on success.
    const std::string& Error() const { return _error; }
    // Where and what kind of damage, without what was read; empty on success.
    const std::string& Damage() const { return _damage; }

private:
    explicit Result(std::string message);
    std::string _error, _damage;
};

namespace detail {
struct FieldProbe;
} // namespace detail

// A record: a type whose `Fields(visitor)` member template calls `visitor("Name", field)` once
// per field, in declaration order. Writing calls it on a const record through a visitor that
// only reads, so Fields must not do anything but list the fields.
template <class T>
concept Record = requires(T& record, detail::FieldProbe& probe) {
    record.Fields(probe);
};

// Compact JSON of the record, members in declaration order.
template <Record T>
std::string Write(const T& record);

// Reads a JSON object into the record. On success, members present in the text are replaced;
// missing ones keep their values. On failure the record is left exactly as it was.
template <Record T>
Result Read(std::string_view text, T& record);

// Like Read, but a member that cannot be read (wrong type, out of range, a list item that does
// not fit) is left as it was and named in `problems`, while the other members are read; a list
// keeps the items that could be read. Fails only when the text is not JSON or not an object.
template <Record T>
Result ReadLenient(std::string_view text, T& record, std::vector<std::string>& problems);

// Deepest nesting of arrays and objects that parsing accepts.
inline constexpr std::size_t MaxDepth = 512;

// Whether the text is well-formed JSON (any value, not only an object).
Result Parse(std::string_view text);

// Whether the text is valid UTF-8: what a JSON string gives back as it was written (Write puts
// U+FFFD in place of broken sequences).
bool IsUtf8(std::string_view text);

// What a parse does with a number beyond a double's range (1e400): refuse the text (as JSON
// readers do), or read it as the largest double of its sign, so that the rest of a file of
// independent values (the preference file) is still read.
enum class HugeNumbers { Refuse, HoldAtRangeEnd };

// Escape hatch for callers that need the document itself: several records in one file, a
// record inside a larger document, or members that are not known in advance. A Document is
// nlohmann's ordered_json (include <nlohmann/json.hpp> to use it); it keeps member order.
// Parsing takes time in proportion to the text, however many members an object has (a repeated
// member keeps its first place and its last value).
using Document = nlohmann::ordered_json;
Result Parse(std::string_view text, Document& document, HugeNumbers huge = HugeNumbers::Refuse);
// Same contract as Read, from a parsed value.
template <Record T>
Result ReadValue(const Document& value, T& record);
// Replaces `value` with the record. Numbers go through their written text, so a float member
// holds the double nearest its shortest text (0.1f becomes 0.1) and the document dumps the same
// digits Write would.
template <Record T>
void WriteValue(const T& record, Document& value);

// ------------------------------------------------------------------------------------------------
// [SECTION] Details
// ------------------------------------------------------------------------------------------------
// Everything below is what the templates above need; nothing here is for callers. The templates
// walk a record's fields; each leaf value is written or read by a plain function in Json.cpp,
// which is also the only place that sees nlohmann's full header.

namespace detail {

// Only ever used unevaluated, to recognise records.
struct FieldProbe {
    template <class F>
    void operator()(std::string_view name, F& field);
};

template <class>
inline constexpr bool AlwaysFalse = false;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Engine value types are written as small objects too, with these member names.
template <class T>
inline constexpr bool IsEngineValue =
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion> ||
    std::is_same_v<T, Color> || std::is_same_v<T, Color32>;

template <class T>
concept Object = Record<T> || IsEngineValue<T>;

template <class T, class V>
void VisitFields(T& value, V& visitor) {
    if constexpr (Record<T>) {
        value.Fields(visitor);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        visitor("x", value.x);
        visitor("y", value.y);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        visitor("x", value.x);
        visitor("y", value.y);
        visitor("z", value.z);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        visitor("x", value.x);
        visitor("y", value.y);
        visitor("z", value.z);
        visitor("w", value.w);
    } else {
        static_assert(std::is_same_v<T, Color> || std::is_same_v<T, Color32>);
        visitor("r", value.r);
        visitor("g", value.g);
        visitor("b", value.b);
        visitor("a", value.a);
    }
}

// --- Writing ---

void WriteSigned(std::string& out, std::int64_t value);
void WriteUnsigned(std::string& out, std::uint64_t value);
void WriteFloat(std::string& out, float value);
void WriteDouble(std::string& out, double value);
void WriteString(std::string& out, std::string_view value);
void WriteDocument(std::string_view text, Document& value);

template <class T>
void WriteAny(std::string& out, const T& value);

template <class T>
void WriteItems(std::string& out, const T* items, std::size_t count) {
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        WriteAny(out, items[i]);
    }
    out += ']';
}

class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out) : _out(out) {}
    template <class F>
    void operator()(std::string_view name, const F& field) {
        _out += _first ? '{' : ',';
        _first = false;
        WriteString(_out, name);
        _out += ':';
        WriteAny(_out, field);
    }
    void Close() { _out += _first ? "{}" : "}"; }

private:
    std::string& _out;
    bool _first = true;
};

template <class T>
void WriteAny(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        WriteAny(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        WriteSigned(out, value);
    } else if constexpr (std::is_integral_v<T>) {
        WriteUnsigned(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        WriteFloat(out, value);
    } else if constexpr (std::is_same_v<T, double>) {
        WriteDouble(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString(out, value);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& item : value) { // a plain loop also serves std::vector<bool>
            if (!first) out += ',';
            first = false;
            // Some standard libraries hand out a bit proxy, not a bool, for std::vector<bool>.
            if constexpr (std::is_same_v<T, std::vector<bool>>) WriteAny(out, static_cast<bool>(item));
            else WriteAny(out, item);
        }
        out += ']';
    } else if constexpr (IsStdArray<T>::value) {
        WriteItems(out, value.data(), value.size());
    } else if constexpr (std::is_array_v<T>) {
        WriteItems(out, value, std::extent_v<T>);
    } else if constexpr (Object<T>) {
        ObjectWriter writer(out);
        // The writer only reads the fields; Fields is non-const so one declaration serves both ways.
        VisitFields(const_cast<T&>(value), writer);
        writer.Close();
    } else {
        static_assert(AlwaysFalse<T>, "Engine::Json: this field type cannot be written or read");
    }
}

// --- Reading ---

// Where a value sits in the record being read, kept on the stack and spelled out only for an
// error ("Walls[2].Angle").
struct Path {
    const Path* parent = nullptr;
    std::string_view name;
    std::size_t index = 0;
    bool isIndex = false;
};

// The path in text form ("Walls[2].Angle"); empty at the root.
std::string Describe(const Path* path);
// Each of these returns false after putting a message naming `path` in `error`.
bool ExpectObject(const Document& node, const Path* path, std::string& error);
bool ExpectArray(const Document& node, const Path* path, std::string& error);
// The member, or null when it is absent or written as null.
const Document* FindMember(const Document& object, std::string_view name);
std::size_t ItemCount(const Document& array);
// The item, or null when it is written as null.
const Document* Item(const Document& array, std::size_t index);
bool FailTooManyItems(std::size_t limit, const Path* path, std::string& error);
bool ReadBool(const Document& node, bool& out, const Path* path, std::string& error);
bool ReadSigned(const Document& node, std::int64_t min, std::int64_t max, std::int64_t& out, const Path* path,
                std::string& error);
bool ReadUnsigned(const Document& node, std::uint64_t max, std::uint64_t& out, const Path* path, std::string& error);
bool ReadFloat(const Document& node, float& out, const Path* path, std::string& error);
bool ReadDouble(const Document& node, double& out, const Path* path, std::string& error);
bool ReadString(const Document& node, std::string& out, const Path* path, std::string& error);

// Where a lenient read puts the members it had to leave: null for a strict read.
using Problems = std::vector<std::string>;

// Around text that was read, inside a failure's message (see Result).
inline constexpr char ValueBegins = '\x1e', ValueEnds = '\x1f';
// The message with the marks taken out, the text between them kept.
std::string Unmarked(std::string_view message);

// In a lenient read, notes the failure in `error` as a problem and clears it; true when it did.
inline bool Excuse(Problems* problems, std::string& error) {
    if (!problems || error.empty()) return false;
    problems->push_back(Unmarked(error));
    error.clear();
    return true;
}

template <class T>
bool ReadAny(const Document& node, T& value, const Path* path, std::string& error, Problems* problems = nullptr);

// Fixed-size lists: the items given replace the first ones, the rest keep their values.
template <class T>
bool ReadItems(const Document& node, T* items, std::size_t count, const Path* path, std::string& error,
               Problems* problems) {
    if (!ExpectArray(node, path, error)) return false;
    const std::size_t given = ItemCount(node);
    if (given > count) return FailTooManyItems(count, path, error);
    for (std::size_t i = 0; i < given; ++i) {
        const Path itemPath{path, {}, i, true};
        if (const Document* item = Item(node, i); item && !ReadAny(*item, items[i], &itemPath, error, problems)) {
            if (!Excuse(problems, error)) return false;
        }
    }
    return true;
}

class ObjectReader {
public:
    ObjectReader(const Document& object, const Path* path, std::string& error, Problems* problems)
        : _object(object), _path(path), _error(error), _problems(problems) {}
    template <class F>
    void operator()(std::string_view name, F& field) {
        if (!_error.empty()) return;
        if (const Document* member = FindMember(_object, name)) {
            const Path memberPath{_path, name, 0, false};
            if (!ReadAny(*member, field, &memberPath, _error, _problems)) Excuse(_problems, _error);
        }
    }

private:
    const Document& _object;
    const Path* _path;
    std::string& _error;
    Problems* _problems;
};

template <class T>
bool CheckProblem(const T& value, const Path* path, std::string& error) {
    if constexpr (requires {
                      { value.Problem() } -> std::convertible_to<std::string>;
                  }) {
        if (std::string problem = value.Problem(); !problem.empty()) {
            error = Describe(path);
            if (!error.empty()) error += ": ";
            error += problem;
            return false;
        }
    }
    return true;
}

template <class T>
bool ReadAny(const Document& node, T& value, const Path* path, std::string& error, Problems* problems) {
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(node, value, path, error);
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(value);
        if (!ReadAny(node, raw, path, error, problems)) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        std::int64_t raw = 0;
        if (!ReadSigned(node, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), raw, path, error)) {
            return false;
        }
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        std::uint64_t raw = 0;
        if (!ReadUnsigned(node, std::numeric_limits<T>::max(), raw, path, error)) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadFloat(node, value, path, error);
    } else if constexpr (std::is_same_v<T, double>) {
        return ReadDouble(node, value, path, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadString(node, value, path, error);
    } else if constexpr (IsVector<T>::value) {
        // A list is replaced as a whole; items written as null are default-constructed.
        if (!ExpectArray(node, path, error)) return false;
        const std::size_t count = ItemCount(node);
        T items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            typename T::value_type item{};
            const Path itemPath{path, {}, i, true};
            if (const Document* given = Item(node, i); given && !ReadAny(*given, item, &itemPath, error, problems)) {
                if (!Excuse(problems, error)) return false;
                continue; // a lenient read drops the item that does not fit
            }
            items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    } else if constexpr (IsStdArray<T>::value) {
        return ReadItems(node, value.data(), value.size(), path, error, problems);
    } else if constexpr (std::is_array_v<T>) {
        return ReadItems(node, value, std::extent_v<T>, path, error, problems);
    } else if constexpr (Object<T>) {
        if (!ExpectObject(node, path, error)) return false;
        ObjectReader reader(node, path, error, problems);
        VisitFields(value, reader);
        return error.empty() && CheckProblem(value, path, error);
    } else {
        static_assert(AlwaysFalse<T>, "Engine::Json: this field type cannot be written or read");
    }
}

// Reads into a copy, so a failed read leaves the caller's record untouched.
template <class T>
bool ReadRoot(const Document& root, void* record, std::string& error) {
    T& target = *static_cast<T*>(record);
    T copy = target;
    if (!ReadAny(root, copy, nullptr, error)) return false;
    target = std::move(copy);
    return true;
}

template <class T>
bool ReadRootLenient(const Document& root, void* record, std::string& error, Problems& problems) {
    T& target = *static_cast<T*>(record);
    T copy = target;
    if (!ExpectObject(root, nullptr, error)) return false;
    const std::size_t before = problems.size();
    if (!ReadAny(root, copy, nullptr, error, &problems)) {
        problems.resize(before);
        return false;
    }
    target = std::move(copy);
    return true;
}

using RootReader = bool (*)(const Document& root, void* record, std::string& error);
using LenientRootReader = bool (*)(const Document& root, void* record, std::string& error, Problems& problems);
Result ReadTextLenient(std::string_view text, LenientRootReader read, void* record, Problems& problems);
// Run `read` with exceptions caught, after parsing `text` (the first) or on `root` (the second).
Result ReadText(std::string_view text, RootReader read, void* record);
Result ReadDocument(const Document& root, RootReader read, void* record);

} // namespace detail

template <Record T>
std::string Write(const T& record) {
    std::string out;
    detail::WriteAny(out, record);
    return out;
}

template <Record T>
Result Read(std::string_view text, T& record) {
    return detail::ReadText(text, &detail::ReadRoot<T>, &record);
}

template <Record T>
Result ReadLenient(std::string_view text, T& record, std::vector<std::string>& problems) {
    return detail::ReadTextLenient(text, &detail::ReadRootLenient<T>, &record, problems);
}

template <Record T>
Result ReadValue(const Document& value, T& record) {
    return detail::ReadDocument(value, &detail::ReadRoot<T>, &record);
}

template <Record T>
void WriteValue(const T& record, Document& value) {
    detail::WriteDocument(Write(record), value);
}

} // namespace Engine::Json
