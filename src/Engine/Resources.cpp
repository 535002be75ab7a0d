/*
 * Finds the folder of shipped content and reads files out of it. The folder is one process-wide
 * path, replaced by SetRoot or by a successful FindRoot; the loaders and Locate build their file
 * names from it on each call, so a change affects later calls only. LoadText and LoadTextInto run
 * the same search over three candidate names, the first through streams and a fresh string, the
 * second through system calls and storage that is kept between calls.
 */
#include "Engine/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace Engine::Resources {
namespace {
std::filesystem::path g_root = "Assets/Resources";

bool IsResourceRoot(const std::filesystem::path& candidate) {
    std::error_code error;
    return std::filesystem::is_directory(candidate, error);
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    // The kind is checked before opening, since opening a FIFO would wait for a writer.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    // An empty file inserts no characters and so sets failbit on `text`, but str() still gives an
    // empty string: the caller gets empty text, not nullopt.
    text << stream.rdbuf();
    return text.str();
}
// Reads a regular file whole into `text` with plain system calls, which allocate nothing.
bool ReadFileInto(const char* file, std::string& text) {
    text.clear();
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a FIFO must not block
    if (fd < 0) return false;
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (read) {
        // The size is a hint: a file that grows or shrinks while read is taken as it ends.
        text.resize(static_cast<size_t>(info.st_size));
        size_t filled = 0;
        // One read may return fewer bytes than asked for, so the loop goes on from `filled` until
        // the expected size is reached or the file ends.
        while (read && filled < text.size()) {
            const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
            if (got == 0) break;
            if (got < 0) read = false;
            else
                filled += static_cast<size_t>(got);
        }
        // Cuts off the zero bytes that resize added but no read filled: with st_size 100 and only
        // 60 bytes read, the last 40 go.
        text.resize(filled);
        char more[4096];
        // Picks up what was appended after fstat. For a file of unchanged size the first read here
        // returns 0, and the stack buffer keeps that check free of allocation.
        while (read) {
            const ssize_t got = ::read(fd, more, sizeof more);
            if (got == 0) break;
            if (got < 0) read = false;
            else
                text.append(more, static_cast<size_t>(got));
        }
        if (!read) text.clear();
    }
    ::close(fd);
    return read;
}
} // namespace

void SetRoot(const std::filesystem::path& root) { g_root = root; }

bool FindRoot(const std::filesystem::path& executable, const std::filesystem::path& sourceTree) {
    std::vector<std::filesystem::path> candidates{std::filesystem::current_path() / "Assets" / "Resources"};
    if (!executable.empty()) {
        // Climbs from the executable's folder: /opt/game/bin/app tries /opt/game/bin, /opt/game,
        // /opt and then /.
        for (std::filesystem::path at = executable.parent_path(); !at.empty(); at = at.parent_path()) {
            candidates.push_back(at / "Assets" / "Resources");
            // The parent of "/" is "/" itself, so the empty test alone would never end the climb
            // of an absolute path.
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
    // The order decides which file wins: with both a.txt and a.json present, "a" gives a.txt.
    for (const char* extension : {".txt", ".json", ""})
        if (auto text = ReadFile(g_root / (path + extension))) return text;
    return std::nullopt;
}

bool LoadTextInto(const std::string& path, std::string& text) {
    // The candidate file names, as `g_root / (path + extension)` would spell them, in a kept
    // buffer.
    static thread_local std::string file;
    for (const char* extension : {".txt", ".json", ""}) {
        file.clear();
        const std::string& root = g_root.native();
        // A path that starts with '/' replaces the root, as operator/ does. Otherwise root
        // "Assets/Resources" and path "Levels/1" first give "Assets/Resources/Levels/1.txt".
        if (!root.empty() && (path.empty() || path.front() != '/')) {
            file += root;
            if (file.back() != '/') file += '/';
        }
        file += path;
        file += extension;
        if (ReadFileInto(file.c_str(), text)) return true;
    }
    text.clear();
    return false;
}

std::filesystem::path Locate(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path file = g_root / fileName;
    return std::filesystem::is_regular_file(file, error) ? file : std::filesystem::path{};
}

} // namespace Engine::Resources
