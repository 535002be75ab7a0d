// One typed section of Vorl::Prefs: two parallel lists, Keys and Values, always of equal
// length; entry i of Values belongs to entry i of Keys. Keys compare by exact text. A key
// stored twice (only by editing the lists or the file) is read from its first entry, deleted
// from its last and written in all. Only what the record's file gives back as it was set is
// stored: a key or text that is not valid UTF-8, or a number that is NaN or infinite (alone or
// in a vector, rotation or colour), is refused with a line in the log, and nothing changes.
#pragma once

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

#include "Engine/Json.h"
#include "Engine/Log.h"
#include "Engine/Math.h"
#include "Vorl/Device.h"
#include "Vorl/String.h"

namespace Vorl::PrefsType {

template <class T>
class KeyValuePair {
public:
    std::vector<std::string> Keys;
    std::vector<T> Values;

    template <class V>
    void Fields(V& v) {
        v("Keys", Keys);
        v("Values", Values);
    }

    // Lists of different lengths are damage (only a file can hold them): the read fails and
    // the record's file is replaced as any damaged record is, instead of a later read throwing.
    std::string Problem() const {
        if (Keys.size() == Values.size()) return {};
        return "Keys has " + std::to_string(Keys.size()) + " entries but Values " + std::to_string(Values.size());
    }

    void Clear() {
        Keys.clear();
        Values.clear();
    }

    // Removes the last entry with the key; nothing happens when there is none.
    void Delete(const std::string& key) {
        for (size_t i = Keys.size(); i-- > 0;) {
            if (Keys[i] != key) continue;
            Keys.erase(Keys.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < Values.size()) Values.erase(Values.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }

    bool HasKey(const std::string& key) const { return Find(key) < Keys.size(); }

    // Adds the key with `defaultValue` when it is absent (logged with the device's Info flag).
    void InitKey(const std::string& key, const T& defaultValue) {
        if (HasKey(key) || !Storable(key, defaultValue)) return;
        Keys.push_back(key);
        Values.resize(Keys.size() - 1); // a file may have left the lists uneven
        Values.push_back(defaultValue);
        if (Device::instance()->Logs(LogType::Info))
            Engine::Log::Info(Vorl::String::format("[Prefs]Created key [{0}]", key));
    }

    // The value of the first entry with the key. An absent key is the caller's mistake:
    // std::out_of_range naming the key.
    T operator[](const std::string& key) const {
        const size_t at = Find(key);
        if (at >= Keys.size() || at >= Values.size()) throw std::out_of_range("[Prefs]Key [" + key + "] not found");
        return Values[at];
    }

    // Sets the value of every entry with the key; an absent key is not added.
    void Set(const std::string& key, const T& value) {
        if (!Storable(key, value)) return;
        for (size_t i = 0; i < Keys.size() && i < Values.size(); ++i)
            if (Keys[i] == key) Values[i] = value;
    }

    // Whether the key and the value come back from the file as they are; says why not.
    static bool Storable(const std::string& key, const T& value) {
        const char* why = !Engine::Json::IsUtf8(key) ? "its key is not valid UTF-8 text"
                          : !Keeps(value)            ? "its value is NaN, infinite or text that is not valid UTF-8"
                                                     : nullptr;
        if (!why) return true;
        const std::string name = Engine::Json::IsUtf8(key) ? "[" + key + "]" : std::string("a key");
        Engine::Log::Error("[Prefs]Refused " + name + ": " + why + ", which the saved file cannot hold.");
        return false;
    }

private:
    static bool Keeps(const T& value) {
        if constexpr (std::is_same_v<T, float>) return std::isfinite(value);
        else if constexpr (std::is_same_v<T, std::string>) return Engine::Json::IsUtf8(value);
        else if constexpr (std::is_same_v<T, Engine::Vector2>) return std::isfinite(value.x) && std::isfinite(value.y);
        else if constexpr (std::is_same_v<T, Engine::Vector3>)
            return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
        else if constexpr (std::is_same_v<T, Engine::Quaternion>)
            return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) && std::isfinite(value.w);
        else if constexpr (std::is_same_v<T, Engine::Color>)
            return std::isfinite(value.r) && std::isfinite(value.g) && std::isfinite(value.b) && std::isfinite(value.a);
        else
            return true;
    }

    size_t Find(const std::string& key) const {
        size_t at = 0;
        while (at < Keys.size() && Keys[at] != key) ++at;
        return at;
    }
};

} // namespace Vorl::PrefsType
