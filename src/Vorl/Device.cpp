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

std::filesystem::path Device::filePath(const std::string& fileName) {
    return Engine::Paths::PersistentDataPath() / fileName;
}

} // namespace Vorl
