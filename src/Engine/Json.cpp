// The leaf work of the JSON records: number and string text on the way out, parsing and typed
// reads with their error messages on the way in. Only this file includes nlohmann's full header.
//
// Sections: [SECTION] Writing, [SECTION] Reading values, [SECTION] Parsing and entry points.
#include "Engine/Json.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "Engine/JsonInstances.h"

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

std::string Unmarked(std::string_view message) {
    std::string text;
    text.reserve(message.size());
    for (const char c : message)
        if (c != ValueBegins && c != ValueEnds) text += c;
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
    // The value is marked as read text: Damage() says "a number out of range" instead.
    return Fail(path,
                std::string(1, ValueBegins) + found.dump() + " is" + ValueEnds + " out of range (" +
                    std::string(range) + ")",
                error);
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

namespace {

// Builds a Document from the parser's events. nlohmann's own builder inserts each member with a
// search of the members before it, which makes an object of n members cost n^2 / 2 key
// comparisons; here a member is appended, and a repeated name is found through an index that
// large objects get (small ones are searched, which is quicker for a handful of members).
class DocumentBuilder {
public:
    explicit DocumentBuilder(Document& root) : _root(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Document::number_integer_t value) { return Put(value); }
    bool number_unsigned(Document::number_unsigned_t value) { return Put(value); }
    bool number_float(Document::number_float_t value, const std::string&) { return Put(value); }
    bool string(std::string& value) { return Put(std::move(value)); }
    bool binary(Document::binary_t& value) { return Put(Document::binary(value)); } // never from JSON text

    bool start_object(std::size_t) {
        _open.push_back({Place(Document::object()), nullptr});
        return true;
    }
    bool key(std::string& name) {
        // The members as the vector they are kept in (ordered_map hides its indexing).
        Document::object_t::Container& members = *_open.back().value->get_ptr<Document::object_t*>();
        std::unique_ptr<Index>& index = _open.back().index;
        constexpr std::size_t searched = 16; // members searched one by one before an index is made
        std::size_t at = members.size();
        if (!index && members.size() >= searched) {
            index = std::make_unique<Index>();
            index->reserve(members.size() * 2);
            for (std::size_t i = 0; i < members.size(); ++i) index->emplace(members[i].first, i);
        }
        if (index) {
            if (const auto found = index->find(name); found != index->end()) at = found->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == name) at = i;
        }
        if (at == members.size()) {
            if (index) index->emplace(name, at);
            members.emplace_back(std::move(name), nullptr);
        }
        _member = &members[at].second;
        return true;
    }
    bool end_object() {
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        _open.push_back({Place(Document::array()), nullptr});
        return true;
    }
    bool end_array() {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& failure) {
        _failure = failure.what();
        _position = position;
        _overflow = failure.id == 406;
        return false;
    }

    bool Failed() const { return !_failure.empty(); }
    // The failure as a Result: the parser's message, with the text it quotes marked as read.
    Result Failure() const {
        std::string message = WithoutExceptionId(_failure.c_str());
        if (_overflow) // "number overflow parsing '1e400'"
            return Result::Failure("a number at byte " + std::to_string(_position) +
                                   " is beyond the range of a double" + std::string(1, ValueBegins) + " (" + message +
                                   ")" + ValueEnds);
        // "...; last read: '<text>'" and perhaps "; expected <token>" after it.
        if (const std::size_t quote = message.find("; last read: '"); quote != std::string::npos) {
            std::size_t end = message.rfind("'; expected ");
            end = end == std::string::npos || end < quote ? message.size() : end + 1;
            message.insert(end, 1, ValueEnds);
            message.insert(quote, 1, ValueBegins);
        }
        return Result::Failure(std::move(message));
    }

private:
    using Index = std::unordered_map<std::string, std::size_t>;
    struct Open {
        Document* value;
        std::unique_ptr<Index> index; // names to places, for objects with many members
    };

    // Puts a value where the parse stands: the root, the end of the open array, or the member
    // whose name came last. Returns where it went.
    Document* Place(Document&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Document& container = *_open.back().value;
        if (container.is_array()) {
            auto& items = *container.get_ptr<Document::array_t*>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *_member = std::move(value);
        return _member;
    }
    template <class V>
    bool Put(V&& value) {
        Place(Document(std::forward<V>(value)));
        return true;
    }

    Document& _root;
    std::vector<Open> _open;
    Document* _member = nullptr;
    std::string _failure;
    std::size_t _position = 0;
    bool _overflow = false;
};

// The text with every number beyond a double's range written as the largest double of its sign.
std::string WithHugeNumbersHeld(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            out += c;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
            ++end;
        const std::string number(text.substr(i, end - i));
        char* stop = nullptr;
        const double value = std::strtod(number.c_str(), &stop); // the game keeps the "C" locale
        if (std::isinf(value) && stop == number.c_str() + number.size())
            out += value < 0 ? "-1.7976931348623157e308" : "1.7976931348623157e308";
        else
            out += number;
        i = end;
    }
    return out;
}

} // namespace

} // namespace detail

Result::Result(std::string message) {
    if (message.empty()) message = "unknown error";
    _error.reserve(message.size());
    bool read = false;
    for (const char c : message) {
        if (c == detail::ValueBegins) read = true;
        else if (c == detail::ValueEnds) read = false;
        else {
            _error += c;
            if (!read) _damage += c;
        }
    }
    // "x: 12 is out of range" loses its value: "x: a number out of range".
    if (const std::size_t at = _damage.find(":  out of range"); at != std::string::npos)
        _damage.replace(at, 15, ": a number out of range");
    else if (_damage.starts_with(" out of range"))
        _damage.replace(0, 13, "a number out of range");
}

Result Parse(std::string_view text, Document& document, HugeNumbers huge) {
    if (detail::NestingDepth(text, MaxDepth) > MaxDepth)
        return Result::Failure("the text nests arrays and objects deeper than " + std::to_string(MaxDepth) + " levels");
    std::string held;
    if (huge == HugeNumbers::HoldAtRangeEnd) {
        held = detail::WithHugeNumbersHeld(text);
        text = held;
    }
    try {
        Document parsed;
        detail::DocumentBuilder builder(parsed);
        Document::sax_parse(text.data(), text.data() + text.size(), &builder);
        if (builder.Failed()) return builder.Failure();
        document = std::move(parsed);
        return Result();
    } catch (const std::exception& exception) {
        return Result::Failure(detail::WithoutExceptionId(exception.what()));
    } catch (...) { return Result::Failure("unexpected failure while parsing JSON"); }
}

// Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80           ? 1
                           : (byte >> 5) == 0x6  ? 2
                           : (byte >> 4) == 0xE  ? 3
                           : (byte >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) return false;
        char32_t point = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

Result Parse(std::string_view text) {
    Document document;
    return Parse(text, document);
}

} // namespace Engine::Json
