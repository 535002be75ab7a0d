#include "Engine/PreferenceStore.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "Engine/Log.h"
#include "Engine/Paths.h"

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value> stored;
    std::map<std::string, Value> overrides;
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
    if (auto [at, error] = std::from_chars(text.data(), end, asFloat); error == std::errc{} && at == end && !text.empty())
        return asFloat;
    return text;
}

std::filesystem::path FilePath() { return Paths::PersistentDataPath() / "prefs.json"; }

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

void PreferenceStore::SetInt(const std::string& key, int value) { State().stored[key] = value; }
void PreferenceStore::SetFloat(const std::string& key, float value) { State().stored[key] = value; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { State().stored[key] = value; }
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
    const auto path = FilePath();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return;
    std::ifstream stream(path);
    const nlohmann::json parsed = nlohmann::json::parse(stream, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("The preference file " + path.string() + " could not be read; starting with default preferences.");
        return;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_number_integer()) store.stored[key] = value.get<int>();
        else if (value.is_number()) store.stored[key] = value.get<float>();
        else if (value.is_string()) store.stored[key] = value.get<std::string>();
    }
}

void PreferenceStore::Save() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : State().stored)
        std::visit([&out, &key = entry.first](const auto& held) { out[key] = held; }, entry.second);
    const auto path = FilePath();
    const auto temporary = path.string() + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::trunc);
        stream << out.dump();
        if (!stream.flush()) {
            Log::Error("Could not write the preference file " + temporary);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) Log::Error("Could not replace the preference file " + path.string() + ": " + error.message());
}

} // namespace Engine
