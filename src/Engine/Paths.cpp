/*
 * Resolves the data folder anew on each request, an override before the environment's default, and
 * creates it if needed, so a folder set later applies from the next call.
 */
#include "Engine/Paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "Engine/Log.h"

namespace Engine::Paths {
namespace {
std::optional<std::filesystem::path> g_override;
std::filesystem::path g_reportedFolder; // the folder whose failure was logged last
} // namespace

std::filesystem::path DefaultPersistentDataPath() {
    // An empty variable counts as unset and falls through; XDG_DATA_HOME=/data gives
    // /data/slidepaint.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "slidepaint";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "slidepaint";
    return std::filesystem::current_path() / "slidepaint-data";
}

std::filesystem::path PersistentDataPath() {
    std::filesystem::path folder = g_override ? *g_override : DefaultPersistentDataPath();
    std::error_code error;
    // With an error_code, a failure is reported rather than thrown; an existing folder is no
    // error.
    std::filesystem::create_directories(folder, error);
    // Said once per folder: every record and the preference store ask for the folder.
    if (error && folder != g_reportedFolder) {
        g_reportedFolder = folder;
        Log::Error("Could not create the data folder " + folder.string() + ": " + error.message() +
                   "; the game plays on, but saving may fail.");
    }
    // Returned even when creation failed, so a caller can't take the folder's existence for
    // granted.
    return folder;
}

void SetPersistentDataPath(const std::filesystem::path& folder) { g_override = folder; }

} // namespace Engine::Paths
