// The leaf work of the JSON records: number and string text on the way out, parsing and typed
// reads with their error messages on the way in. Only this file includes nlohmann's full header.
//
// Sections: [SECTION] Writing, [SECTION] Reading values, [SECTION] Parsing and entry points.
#include "Engine/Json.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Engine::Json {
namespace detail {

// ------------------------------------------------------------------------------------------------
// [SECTION] Writing
// ------------------------------------------------------------------------------------------------

namespace {

template <class T>
void AppendChars(std::string& out, T value) {
    char buffer[64];
    const auto [end, code] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
    (void)code; // 64 characters hold any shortest float, double or 64-bit integer
}

// Whether reading `text` gives back exactly `value`. Reading goes through a double first (that is
// what the parser keeps), and rounding twice can land on the neighbouring float when the double
// falls exactly halfway between two floats.
bool FloatTextReadsBack(std::string_view text, float value) {
    double parsed = 0.0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return code == std::errc() && static_cast<float>(parsed) == value;
}

} // namespace

void WriteSigned(std::string& out, std::int64_t value) { AppendChars(out, value); }
void WriteUnsigned(std::string& out, std::uint64_t value) { AppendChars(out, value); }

void WriteFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0.0f && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[64];
    auto [end, code] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The shortest text fails the double step for a single value pair (+-7.038531e-26); nine
    // significant digits always survive it.
    if (!FloatTextReadsBack(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), value)) {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9).ptr;
    }
    out.append(buffer, end);
    (void)code;
}

void WriteDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
    } else if (value == 0.0 && std::signbit(value)) {
        out += "-0.0";
    } else {
        AppendChars(out, value);
    }
}

void WriteString(std::string& out, std::string_view value) {
    bool plain = true;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += value;
        out += '"';
        return;
    }
    // Escapes and UTF-8 checks are nlohmann's; broken UTF-8 becomes U+FFFD so that the text we
    // write always parses again.
    out += Document(std::string(value)).dump(-1, ' ', false, Document::error_handler_t::replace);
}

void WriteDocument(std::string_view text, Document& value) { value = Document::parse(text); }

// ------------------------------------------------------------------------------------------------
// [SECTION] Reading values
// ------------------------------------------------------------------------------------------------

std::string Describe(const Path* path) {
    std::vector<const Path*> steps;
    for (const Path* step = path; step; step = step->parent) steps.push_back(step);
    std::string text;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const Path& step = **it;
        if (step.isIndex) {
            text += '[';
            text += std::to_string(step.index);
            text += ']';
        } else {
            if (!text.empty()) text += '.';
            text += step.name;
        }
    }
    return text;
}

namespace {

bool Fail(const Path* path, std::string_view problem, std::string& error) {
    error = Describe(path);
    if (!error.empty()) error += ": ";
    error += problem;
    return false;
}

bool FailType(const Path* path, std::string_view expected, const Document& found, std::string& error) {
    return Fail(path, std::string("expected ") + std::string(expected) + ", found " + found.type_name(), error);
}

bool FailRange(const Path* path, const Document& found, std::string_view range, std::string& error) {
    return Fail(path, found.dump() + " is out of range (" + std::string(range) + ")", error);
}

// A whole number written with a fraction or an exponent (3.0, 1e3) still counts as whole.
bool IsWhole(double value) { return std::isfinite(value) && std::trunc(value) == value; }

} // namespace

bool ExpectObject(const Document& node, const Path* path, std::string& error) {
    return node.is_object() || FailType(path, "an object", node, error);
}

bool ExpectArray(const Document& node, const Path* path, std::string& error) {
    return node.is_array() || FailType(path, "an array", node, error);
}

const Document* FindMember(const Document& object, std::string_view name) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::size_t ItemCount(const Document& array) { return array.size(); }

const Document* Item(const Document& array, std::size_t index) {
    const Document& item = array[index];
    return item.is_null() ? nullptr : &item;
}

bool FailTooManyItems(std::size_t limit, const Path* path, std::string& error) {
    return Fail(path, "expected at most " + std::to_string(limit) + " items", error);
}

bool ReadBool(const Document& node, bool& out, const Path* path, std::string& error) {
    if (!node.is_boolean()) return FailType(path, "a boolean", node, error);
    out = node.get<bool>();
    return true;
}

bool ReadSigned(const Document& node, std::int64_t min, std::int64_t max, std::int64_t& out, const Path* path,
                std::string& error) {
    // Spelled out only for a message.
    const auto range = [&] { return std::to_string(min) + ".." + std::to_string(max); };
    std::int64_t value = 0;
    if (node.is_number_unsigned()) {
        const auto given = node.get<std::uint64_t>();
        if (given > static_cast<std::uint64_t>(max)) return FailRange(path, node, range(), error);
        value = static_cast<std::int64_t>(given);
    } else if (node.is_number_integer()) {
        value = node.get<std::int64_t>();
    } else if (node.is_number_float()) {
        const double given = node.get<double>();
        if (!IsWhole(given)) return FailType(path, "a whole number", node, error);
        if (given < -0x1p63 || given >= 0x1p63) return FailRange(path, node, range(), error);
        value = static_cast<std::int64_t>(given);
    } else {
        return FailType(path, "a number", node, error);
    }
    if (value < min || value > max) return FailRange(path, node, range(), error);
    out = value;
    return true;
}

bool ReadUnsigned(const Document& node, std::uint64_t max, std::uint64_t& out, const Path* path, std::string& error) {
    const auto range = [&] { return "0.." + std::to_string(max); };
    std::uint64_t value = 0;
    if (node.is_number_unsigned()) {
        value = node.get<std::uint64_t>();
    } else if (node.is_number_integer()) {
        return FailRange(path, node, range(), error); // the parser keeps only negatives as signed
    } else if (node.is_number_float()) {
        const double given = node.get<double>();
        if (!IsWhole(given)) return FailType(path, "a whole number", node, error);
        if (given < 0.0 || given >= 0x1p64) return FailRange(path, node, range(), error);
        value = static_cast<std::uint64_t>(given);
    } else {
        return FailType(path, "a number", node, error);
    }
    if (value > max) return FailRange(path, node, range(), error);
    out = value;
    return true;
}

bool ReadFloat(const Document& node, float& out, const Path* path, std::string& error) {
    if (node.is_number_unsigned()) {
        out = static_cast<float>(node.get<std::uint64_t>());
    } else if (node.is_number_integer()) {
        out = static_cast<float>(node.get<std::int64_t>());
    } else if (node.is_number_float()) {
        const double given = node.get<double>();
        // Past the halfway point between the largest float and 2^128 a value would round to
        // infinity; below it, it rounds to the largest float.
        constexpr double limit = 0x1.ffffffp127;
        if (!(std::fabs(given) < limit)) return FailRange(path, node, "a 32-bit float", error);
        const double largest = std::numeric_limits<float>::max();
        out =
            std::fabs(given) > largest ? static_cast<float>(std::copysign(largest, given)) : static_cast<float>(given);
    } else {
        return FailType(path, "a number", node, error);
    }
    return true;
}

bool ReadDouble(const Document& node, double& out, const Path* path, std::string& error) {
    if (!node.is_number()) return FailType(path, "a number", node, error);
    out = node.get<double>(); // the parser refuses numbers beyond a double's range
    return true;
}

bool ReadString(const Document& node, std::string& out, const Path* path, std::string& error) {
    if (!node.is_string()) return FailType(path, "a string", node, error);
    out = node.get_ref<const std::string&>();
    return true;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Parsing and entry points
// ------------------------------------------------------------------------------------------------

namespace {

// nlohmann's messages start with an id like "[json.exception.parse_error.101] "; the rest
// ("parse error at line 1, column 7: ...") is what a person needs.
std::string WithoutExceptionId(const char* what) {
    std::string_view text(what);
    if (text.starts_with("[json.exception.")) {
        if (const auto close = text.find("] "); close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

Result Guarded(const Document& root, RootReader read, void* record) {
    try {
        std::string error;
        if (!read(root, record, error)) return Result::Failure(std::move(error));
        return Result();
    } catch (const std::exception& exception) {
        return Result::Failure(WithoutExceptionId(exception.what()));
    } catch (...) { return Result::Failure("unexpected failure while reading JSON"); }
}

} // namespace

Result ReadText(std::string_view text, RootReader read, void* record) {
    Document root;
    if (Result parsed = Parse(text, root); !parsed) return parsed;
    return Guarded(root, read, record);
}

Result ReadDocument(const Document& root, RootReader read, void* record) { return Guarded(root, read, record); }

Result ReadTextLenient(std::string_view text, LenientRootReader read, void* record, Problems& problems) {
    Document root;
    if (Result parsed = Parse(text, root); !parsed) return parsed;
    try {
        std::string error;
        if (!read(root, record, error, problems)) return Result::Failure(std::move(error));
        return Result();
    } catch (const std::exception& exception) {
        return Result::Failure(WithoutExceptionId(exception.what()));
    } catch (...) { return Result::Failure("unexpected failure while reading JSON"); }
}

namespace {

// The deepest nesting of arrays and objects in the text, counted outside strings. Stops
// counting once the limit is passed.
std::size_t NestingDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest && (deepest = depth) > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

} // namespace

} // namespace detail

Result Parse(std::string_view text, Document& document) {
    if (detail::NestingDepth(text, MaxDepth) > MaxDepth)
        return Result::Failure("the text nests arrays and objects deeper than " + std::to_string(MaxDepth) + " levels");
    try {
        document = Document::parse(text.data(), text.data() + text.size());
        return Result();
    } catch (const std::exception& exception) {
        return Result::Failure(detail::WithoutExceptionId(exception.what()));
    } catch (...) { return Result::Failure("unexpected failure while parsing JSON"); }
}

Result Parse(std::string_view text) {
    Document document;
    return Parse(text, document);
}

} // namespace Engine::Json
