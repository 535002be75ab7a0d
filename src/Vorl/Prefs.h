// The toolkit's typed preferences: named values in ten typed sections of one saved record,
// "(Vorl.Prefs)" plus the device extension, written with the other records at the save points.
// Not the engine's PreferenceStore; the game itself does not use this store. Reading a key
// that is absent stores the reader's default first.
#pragma once

#include <cstdint>
#include <string>

#include "Vorl/PrefsType/Sections.h"
#include "Vorl/Serializable.h"

namespace Vorl {

class Prefs : public Serializable<Prefs> {
public:
    static constexpr const char* fullName = "Vorl.Prefs";

    PrefsType::IntPrefs Int;
    PrefsType::StringPrefs String;
    PrefsType::FloatPrefs Float;
    PrefsType::BoolPrefs Bool;
    PrefsType::RotationPrefs Rotation;
    PrefsType::Float2Prefs Float2;
    PrefsType::Float3Prefs Float3;
    PrefsType::SpritePrefs Sprite;
    PrefsType::ColorPrefs Color;
    PrefsType::ByteColorPrefs ByteColor;

    template <class V>
    void Fields(V& v) {
        v("Int", Int);
        v("String", String);
        v("Float", Float);
        v("Bool", Bool);
        v("Rotation", Rotation);
        v("Float2", Float2);
        v("Float3", Float3);
        v("Sprite", Sprite);
        v("Color", Color);
        v("ByteColor", ByteColor);
    }

    // Store operations on the shared record. Set* creates the key with the section's zero
    // value first; Get* creates it with `defaultValue` and returns the stored value.
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetBool(const std::string& key, bool value);
    static void SetString(const std::string& key, const std::string& value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Whether any of the ten sections holds the key; DeleteKey removes it from all of them.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Empties all ten sections.
    static void DeleteAll();

private:
    template <class F>
    void ForEachSection(F&& f) {
        f(Int), f(String), f(Float), f(Bool), f(Rotation), f(Float2), f(Float3), f(Sprite), f(Color), f(ByteColor);
    }
};

} // namespace Vorl
