// One copy of the game per data folder: two copies saving into one folder would overwrite each
// other's progress (whichever saves last wins) and clear each other's unfinished saves. The
// first copy holds a lock on "slidepaint.lock" in the folder for as long as it runs; a second
// copy finds it held and does not start. The lock goes with the process, however it ends.
// In the browser the page keeps one tab per saved game instead, and this lock always succeeds.
#pragma once

#include <filesystem>
#include <string>

namespace Engine::DataFolderLock {

enum class Outcome {
    Held,      // this process holds the folder
    InUse,     // another process holds it; `message` says which
    NotLocked, // the lock file could not be made (a read-only folder, no folder): play goes on
};

// Takes the lock on `folder` for the rest of the process. `message` is the line for the player
// (InUse) or for the log (NotLocked).
Outcome Acquire(const std::filesystem::path& folder, std::string& message);

// The lock file's name in the data folder.
inline constexpr const char* FileName = "slidepaint.lock";

} // namespace Engine::DataFolderLock
