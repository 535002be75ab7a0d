#include "Engine/Resources.h"

#include <fstream>
#include <vector>
#include <sstream>
#include <system_error>

namespace Engine::Resources {
namespace {
std::filesystem::path g_root = "Assets/Resources";

bool IsResourceRoot(const std::filesystem::path& candidate) {
    std::error_code error;
    return std::filesystem::is_directory(candidate, error);
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}
} // namespace

void SetRoot(const std::filesystem::path& root) { g_root = root; }

bool FindRoot(const std::filesystem::path& executable, const std::filesystem::path& sourceTree) {
    std::vector<std::filesystem::path> candidates{std::filesystem::current_path() / "Assets" / "Resources"};
    if (!executable.empty()) {
        for (std::filesystem::path at = executable.parent_path(); !at.empty(); at = at.parent_path()) {
            candidates.push_back(at / "Assets" / "Resources");
            if (at == at.parent_path()) break;
        }
    }
    if (!sourceTree.empty()) candidates.push_back(sourceTree / "Assets" / "Resources");
    for (const auto& candidate : candidates) {
        if (IsResourceRoot(candidate)) {
            g_root = candidate;
            return true;
        }
    }
    return false;
}

const std::filesystem::path& Root() { return g_root; }

std::optional<std::string> LoadText(const std::string& path) {
    for (const char* extension : {".txt", ".json", ""})
        if (auto text = ReadFile(g_root / (path + extension))) return text;
    return std::nullopt;
}

std::filesystem::path Locate(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path file = g_root / fileName;
    return std::filesystem::is_regular_file(file, error) ? file : std::filesystem::path{};
}

} // namespace Engine::Resources
