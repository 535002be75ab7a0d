// Settings assets: one JSON file per settings type at the root of the shipped resources,
// named like the type ("Device.json", "GameConfig.json"), loaded on first read of instance()
// and kept for the whole run. Init() runs OnInitialized once per type.
//
// A settings type is default-constructible and declares its fields with Fields() (see
// Engine/Json.h). A missing or unreadable asset is logged with its name and the type's
// defaults are used, so a reader never finds an empty reference.
#pragma once

#include <memory>
#include <string>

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

protected:
    std::string _name;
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
        const auto text = Engine::Resources::LoadText(resourceName());
        if (!text) {
            Engine::Log::Error("Settings asset \"" + resourceName() + "\" was not found in the resources; using defaults.");
            return asset;
        }
        if (auto result = Engine::Json::Read(*text, *asset); !result) {
            Engine::Log::Error("Settings asset \"" + resourceName() + "\" could not be read (" + result.Error() +
                               "); using defaults.");
            asset = std::make_unique<T>();
            asset->_name = resourceName();
        }
        return asset;
    }
};

} // namespace Vorl
