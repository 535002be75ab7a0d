// The saved-file opener, with the device's encryption off and on. The first byte picks how the
// rest lands in the record's file: as raw bytes with encryption off, as raw bytes with it on, or
// (with it on) as the encrypted stream of the rest, so that the JSON reader behind the cipher is
// reached too. Whatever the file held, the opened record is whole: opening the file again gives
// the same record, and no temporary file is left beside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Json.h"
#include "Engine/Paths.h"
#include "Engine/Resources.h"
#include "Flow/GameData.h"
#include "FuzzSupport.h"
#include "Vorl/Cryptography.h"
#include "Vorl/Device.h"
#include "Vorl/File.h"
#include "Vorl/NrbfString.h"

namespace {

std::filesystem::path DataFolder() { return Fuzz::ScratchFolder() / "data"; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    std::filesystem::create_directories(Fuzz::ScratchFolder() / "resources");
    std::filesystem::create_directories(DataFolder());
    // No settings assets: the device settings are the defaults, then set per input below.
    Engine::Resources::SetRoot(Fuzz::ScratchFolder() / "resources");
    Engine::Paths::SetPersistentDataPath(DataFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    Vorl::Device::instance()->encrypt = mode != 0;
    std::string content(rest);
    if (mode == 2) {
        const std::optional<std::string> sealed = Vorl::Cryptography::Encrypt(rest);
        Fuzz::Expect(sealed.has_value(), "the default cipher settings encrypt");
        content = Vorl::NrbfString::Write(*sealed);
    }
    const std::filesystem::path file = Vorl::Device::filePath(Vorl::File::FileName<GameData>());
    Fuzz::WriteWhole(file, content);

    const auto first = Vorl::File::Open<GameData>();
    const auto second = Vorl::File::Open<GameData>();
    Fuzz::Expect(Engine::Json::Write(*first) == Engine::Json::Write(*second),
                 "an opened record's file opens again to the same record");
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        Fuzz::Expect(entry.path().filename().string().find(".tmp") == std::string::npos,
                     "no temporary file is left beside a record");
    return 0;
}
