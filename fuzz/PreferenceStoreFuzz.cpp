// The preference store: any prefs.json loads without a crash, and what it saves is stable:
// loading the saved file and saving again writes the very same file; a damaged file is kept
// aside in a few copies at most.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Engine/Paths.h"
#include "Engine/PreferenceStore.h"
#include "Engine/SafeFile.h"
#include "FuzzSupport.h"

namespace {

std::filesystem::path PrefsFile() { return Fuzz::ScratchFolder() / "prefs.json"; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    Engine::Paths::SetPersistentDataPath(Fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::WriteWhole(PrefsFile(), std::string_view(reinterpret_cast<const char*>(data), size));
    Engine::PreferenceStore::Load();
    Engine::PreferenceStore::Save();
    const std::string saved = Fuzz::ReadWhole(PrefsFile());
    Engine::PreferenceStore::Load();
    Engine::PreferenceStore::Save();
    Fuzz::Expect(Fuzz::ReadWhole(PrefsFile()) == saved, "saved preferences load and save to the same file");
    // A file that did not parse is kept aside before it is replaced, in a few copies at most.
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Fuzz::ScratchFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.unreadable", 0) == 0) {
            ++keptAside;
            continue;
        }
        Fuzz::Expect(name == "prefs.json", "no file but prefs.json and its kept copies is left behind");
    }
    Fuzz::Expect(keptAside <= Engine::SafeFile::KeptCopies, "at most the kept copies of a damaged prefs.json");
    return 0;
}
