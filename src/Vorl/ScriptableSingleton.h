// Settings assets: one JSON file per settings type at the root of the shipped resources,
// named like the type ("Device.json", "GameConfig.json"), loaded on first read of instance()
// and kept for the whole run. Init() runs OnInitialized once per type.
//
// A settings type is default-constructible and declares its fields with Fields() (see
// Engine/Json.h). A missing asset, or one that is not a JSON object, is logged with its name
// and the type's defaults are used, so a reader never finds an empty reference. A field that
// cannot be read keeps its default and is named in its own line; the other fields are read. A
// type may declare `void KeepInRange(std::vector<std::string>& notes)`, called after loading,
// which puts values the game cannot use back in range and notes each change for the log.
// intact() tells whether the asset was found and every field was used as written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Json.h"
#include "Engine/Log.h"
#include "Engine/Resources.h"
#include "Engine/TypeName.h"
#include "Vorl/String.h"

namespace Vorl {

template <class T = void>
class ScriptableSingleton;

// The untyped base of every settings asset.
template <>
class ScriptableSingleton<void> {
public:
    virtual ~ScriptableSingleton() = default;
    virtual void OnInitialized() = 0;
    // The asset's name: its file name without extension.
    const std::string& name() const { return _name; }
    // Whether the asset was found and every one of its fields used as written: false after
    // defaults stood in for a missing or damaged asset or field, or a value was put in range.
    bool intact() const { return _intact; }

protected:
    std::string _name;
    bool _intact = false;
};

template <class T>
class ScriptableSingleton : public ScriptableSingleton<void> {
public:
    static constexpr const char* pattern = "----------";
    static inline bool IsInitialized = false;

    static std::string resourceName() { return Engine::SimpleTypeName<T>(); }

    static T* instance() {
        if (!_instance) _instance = Load();
        return _instance.get();
    }

    static void Init() {
        if (IsInitialized) return;
        IsInitialized = true;
        instance()->OnInitialized();
    }

    std::string Nickname() const { return std::string(pattern) + name() + pattern; }

    void OnInitialized() override { Engine::Log::Info(Vorl::String::blue(String::format("{0} Initialized", Nickname()))); }

    // Drops the loaded asset and the initialised mark (tests and tools only).
    static void Unload() {
        _instance.reset();
        IsInitialized = false;
    }

protected:
    static inline std::unique_ptr<T> _instance;

private:
    static std::unique_ptr<T> Load() {
        auto asset = std::make_unique<T>();
        asset->_name = resourceName();
        const std::string quoted = "Settings asset \"" + resourceName() + "\"";
        const auto text = Engine::Resources::LoadText(resourceName());
        if (!text) {
            Engine::Log::Error(quoted + " was not found in the resources; using defaults.");
        } else if (std::vector<std::string> problems; auto result = Engine::Json::ReadLenient(*text, *asset, problems)) {
            for (const std::string& problem : problems)
                Engine::Log::Error(quoted + ": " + problem + "; keeping the default of that field.");
            asset->_intact = problems.empty();
        } else {
            Engine::Log::Error(quoted + " could not be read (" + result.Error() + "); using defaults.");
        }
        if constexpr (requires(std::vector<std::string>& notes) { asset->KeepInRange(notes); }) {
            std::vector<std::string> notes;
            asset->KeepInRange(notes);
            for (const std::string& note : notes) Engine::Log::Error(quoted + ": " + note);
            if (!notes.empty()) asset->_intact = false;
        }
        return asset;
    }
};

} // namespace Vorl
