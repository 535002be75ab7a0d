/*
 * Turns a resource name into a shared clip. A name passes through the cache, the path check, the
 * file search and the installed backend's loader in that order, and only a clip that comes through
 * all of them is stored. A refused or failed name is therefore tried and logged again on the next
 * call.
 */
#include "Engine/Audio/AudioClip.h"

#include <unordered_map>

#include "Engine/Audio/AudioBackend.h"
#include "Engine/Log.h"
#include "Engine/Resources.h"

namespace Engine {
namespace {

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    return clips;
}

// Settings assets name clips, so a name is outside input that reaches a file path: it must
// stay a relative path inside the resources.
bool IsSafeResourceName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Whole parts are compared, so "a/../b" is refused although it stays inside, while "a..b"
    // passes.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourceName) {
    if (auto found = Cache().find(resourceName); found != Cache().end()) return found->second;
    if (!IsSafeResourceName(resourceName)) {
        Log::Error("Audio clip \"" + resourceName +
                   "\" is not a relative name inside the resources; it is not loaded.");
        return nullptr;
    }
    std::filesystem::path file;
    // For "Audio/Slide.wav" this tries "Audio/Slide.wav.wav", then "Audio/Slide.wav.ogg", and the
    // name as given last.
    for (const char* extension : {".wav", ".ogg", ""})
        if (file = Resources::Locate(resourceName + extension); !file.empty()) break;
    if (file.empty()) {
        Log::Error("Audio clip \"" + resourceName + "\" was not found in the resources.");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<AudioClip> clip = AudioBackend::Current().LoadClip(file.stem().string(), file, error);
    if (!clip) {
        Log::Error("Audio clip \"" + resourceName + "\" could not be read: " + error);
        return nullptr;
    }
    Cache().emplace(resourceName, clip);
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

} // namespace Engine
