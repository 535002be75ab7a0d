#include "Engine/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <variant>

#include "Engine/Json.h"
#include "Engine/JsonInstances.h"
#include "Engine/Log.h"
#include "Engine/Paths.h"
#include "Engine/SafeFile.h"

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value> stored;
    std::map<std::string, Value> overrides;
    bool keepFile = false; // the file could not be read and stays as it is: never saved over
};

Store& State() {
    static Store store;
    return store;
}

const Value* Find(const std::string& key) {
    Store& store = State();
    if (auto it = store.overrides.find(key); it != store.overrides.end()) return &it->second;
    if (auto it = store.stored.find(key); it != store.stored.end()) return &it->second;
    return nullptr;
}

Value Parse(const std::string& text) {
    int asInt = 0;
    const char* end = text.data() + text.size();
    if (auto [at, error] = std::from_chars(text.data(), end, asInt); error == std::errc{} && at == end && !text.empty())
        return asInt;
    float asFloat = 0.0f;
    if (auto [at, error] = std::from_chars(text.data(), end, asFloat);
        error == std::errc{} && at == end && !text.empty())
        return asFloat;
    return text;
}

std::filesystem::path FilePath() { return Paths::PersistentDataPath() / "prefs.json"; }

// Whether a value may be stored under the key: only what the file can give back as it was set.
// Says why not in the log (without the key when it is not text).
bool Storable(const std::string& key, const Value& value) {
    const auto refuse = [&key](const std::string& why) {
        Log::Error((Json::IsUtf8(key) ? "The preference \"" + key + "\"" : std::string("A preference")) +
                   " was not set: " + why + ".");
        return false;
    };
    if (!Json::IsUtf8(key)) return refuse("its key is not valid UTF-8 text");
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number))
        return refuse("the preference file holds only finite numbers, not NaN or infinity");
    if (const std::string* text = std::get_if<std::string>(&value); text && !Json::IsUtf8(*text))
        return refuse("its text is not valid UTF-8");
    return true;
}

void Keep(const std::string& key, Value value) {
    if (Storable(key, value)) State().stored[key] = std::move(value);
}

} // namespace

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    const Value* value = Find(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    const Value* value = Find(key);
    if (!value) return defaultValue;
    if (std::holds_alternative<float>(*value)) return std::get<float>(*value);
    if (std::holds_alternative<int>(*value)) return static_cast<float>(std::get<int>(*value));
    return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    const Value* value = Find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : defaultValue;
}

bool PreferenceStore::HasKey(const std::string& key) { return Find(key) != nullptr; }

void PreferenceStore::SetInt(const std::string& key, int value) { Keep(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Keep(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Keep(key, value); }
void PreferenceStore::DeleteKey(const std::string& key) { State().stored.erase(key); }
void PreferenceStore::DeleteAll() { State().stored.clear(); }

bool PreferenceStore::SetOverride(const std::string& assignment) {
    const auto equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    State().overrides[assignment.substr(0, equals)] = Parse(assignment.substr(equals + 1));
    return true;
}

void PreferenceStore::ClearOverrides() { State().overrides.clear(); }

void PreferenceStore::Load() {
    Store& store = State();
    store.stored.clear();
    store.keepFile = false;
    const std::string path = FilePath().string();
    SafeFile::RemoveLeftovers(path);
    std::error_code ignored;
    std::filesystem::remove(path + ".tmp", ignored); // the fixed name older saves used
    std::string text, error;
    // A file that was read but holds no preferences is put aside before the next save replaces
    // it, so that whatever it holds can still be looked at.
    const auto keepGarbage = [&path](const std::string& why) {
        const std::string aside = SafeFile::KeepAside(path);
        Log::Warning("The preference file " + path + " could not be read (" + why + "); " +
                     (aside.empty() ? std::string("it will be replaced") : "kept it as " + aside) +
                     " and started with default preferences.");
    };
    switch (SafeFile::Read(path, text, error)) {
    case SafeFile::ReadStatus::Missing: return;
    case SafeFile::ReadStatus::NotReadable:
        // It may be whole: never written over. Moved aside when that can be done, so this run's
        // preferences can still be saved.
        if (const std::string aside = SafeFile::KeepAside(path); !aside.empty()) {
            Log::Warning("The preference file " + path + " could not be read (" + error + "); kept it as " + aside +
                         " and started with default preferences.");
        } else {
            store.keepFile = true;
            Log::Warning("The preference file " + path + " could not be read (" + error +
                         "); left it in place and started with default preferences, which are not saved over it.");
        }
        return;
    case SafeFile::ReadStatus::TooLarge: return keepGarbage(error);
    case SafeFile::ReadStatus::Read: break;
    }
    // Each value stands on its own: a number beyond a double's range is held at the range's end
    // like any other number beyond a preference's range, and the rest of the file is read.
    Json::Document parsed;
    if (const Json::Result result = Json::Parse(text, parsed, Json::HugeNumbers::HoldAtRangeEnd); !result)
        return keepGarbage(result.Damage());
    if (!parsed.is_object()) return keepGarbage(std::string("it holds ") + parsed.type_name() + ", not an object");
    // The lines name the key and what is wrong, never the value read.
    const auto refuse = [&path](const std::string& key, const std::string& why) {
        Log::Warning("The preference file " + path + ": \"" + key + "\" " + why);
    };
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_number_integer()) {
            // Whole numbers beyond an int are held at the nearest end, never wrapped around.
            int kept = 0;
            bool beyond = false;
            if (value.is_number_unsigned()) {
                const auto given = value.get<unsigned long long>();
                beyond = given > static_cast<unsigned long long>(INT_MAX);
                kept = beyond ? INT_MAX : static_cast<int>(given);
            } else {
                const auto given = value.get<long long>();
                kept = static_cast<int>(std::clamp<long long>(given, INT_MIN, INT_MAX));
                beyond = kept != given;
            }
            if (beyond)
                refuse(key, "is beyond the range of a whole-number preference; using " + std::to_string(kept) + ".");
            store.stored[key] = kept;
        } else if (value.is_number()) {
            const double given = value.get<double>();
            const double largest = std::numeric_limits<float>::max();
            if (std::fabs(given) > largest) {
                const float kept = static_cast<float>(std::copysign(largest, given));
                refuse(key, "is beyond the range of a number preference; using " + nlohmann::json(kept).dump() + ".");
                store.stored[key] = kept;
            } else {
                store.stored[key] = static_cast<float>(given);
            }
        } else if (value.is_string()) {
            store.stored[key] = value.get<std::string>();
        } else {
            refuse(key, std::string("holds ") + value.type_name() +
                            ", which is not a number or a text; it is left out and not saved again.");
        }
    }
}

void PreferenceStore::Save() {
    const std::string path = FilePath().string();
    if (State().keepFile) {
        Log::Error("The preferences were not saved: " + path + " could not be read at start and is kept as it is.");
        return;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : State().stored)
        std::visit([&out, &key = entry.first](const auto& held) { out[key] = held; }, entry.second);
    std::string error;
    if (!SafeFile::Replace(path, out.dump(), error))
        Log::Error("Could not write the preference file " + path + ": " + error);
}

} // namespace Engine
