#include "Vorl/Device.h"

#include "Engine/Paths.h"

namespace Vorl {
namespace {
// Characters of a UTF-8 text: every byte that does not continue a sequence starts one.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}
} // namespace

bool Device::PasswordHashVal(std::string_view ph) { return CharacterCount(ph) == 20; }
bool Device::SaltKeyVal(std::string_view sk) { return CharacterCount(sk) == 18; }
bool Device::VIKeyVal(std::string_view vi) { return CharacterCount(vi) == 16; }

void Device::KeepInRange(std::vector<std::string>& notes) {
    // An extension is a part of a file name: with a separator in it ("/../x") the record files
    // would lie outside the data folder.
    if (fileType.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
        notes.push_back("fileType is not a plain part of a file name; using \".ea\"; no record file is made this "
                        "run.");
        fileType = ".ea";
    }
    if (!encrypt) return;
    const auto check = [&notes](const char* name, bool sound, const char* length) {
        if (!sound)
            notes.push_back(std::string(name) + " does not have " + length +
                            " characters, so saved records cannot be read or written with it; they are left as they "
                            "are and no record is saved this run.");
    };
    check("passwordHash", PasswordHashVal(passwordHash), "20");
    check("saltKey", SaltKeyVal(saltKey), "18");
    check("viKey", VIKeyVal(viKey), "16");
}

std::filesystem::path Device::filePath(const std::string& fileName) {
    return Engine::Paths::PersistentDataPath() / fileName;
}

} // namespace Vorl
