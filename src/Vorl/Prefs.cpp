/*
 * Stores and reads settings by key in the typed sections of the one Prefs instance. Setters and
 * getters pick a section by type and go through SetValue or GetValue, so a key set as an int is
 * not looked up by GetString. HasKey, DeleteKey and DeleteAll go over the sections together.
 */
#include "Vorl/Prefs.h"

namespace Vorl {
namespace {
template <class Section, class T>
void SetValue(Section& section, const std::string& key, const T& value) {
    if (!Section::Storable(key, value)) return; // nothing is created for a refused value
    section.InitKey(key, T{});
    section.Set(key, value);
}
template <class Section, class T>
T GetValue(Section& section, const std::string& key, const T& defaultValue) {
    // Reading is not passive: the default is offered to the section before the lookup, so a get
    // can create the key.
    section.InitKey(key, defaultValue);
    return section.HasKey(key) ? section[key] : defaultValue; // absent: the key or the default was refused
}
} // namespace

void Prefs::SetInt(const std::string& key, int32_t value) { SetValue(instance()->Int, key, value); }
void Prefs::SetFloat(const std::string& key, float value) { SetValue(instance()->Float, key, value); }
void Prefs::SetBool(const std::string& key, bool value) { SetValue(instance()->Bool, key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { SetValue(instance()->String, key, value); }

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) {
    return GetValue(instance()->Int, key, defaultValue);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return GetValue(instance()->Float, key, defaultValue);
}
bool Prefs::GetBool(const std::string& key, bool defaultValue) { return GetValue(instance()->Bool, key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetValue(instance()->String, key, defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
    bool found = false;
    // Once one section has the key, `found ||` skips the lookup in the rest.
    instance()->ForEachSection([&](const auto& section) { found = found || section.HasKey(key); });
    return found;
}

void Prefs::DeleteKey(const std::string& key) {
    // The same key may be in several sections at once, so each is asked to delete it.
    instance()->ForEachSection([&](auto& section) { section.Delete(key); });
}

void Prefs::DeleteAll() {
    instance()->ForEachSection([](auto& section) { section.Clear(); });
}

} // namespace Vorl
