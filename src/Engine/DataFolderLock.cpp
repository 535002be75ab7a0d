/*
 * Takes an exclusive flock on a file in the data folder and keeps its descriptor in g_held, since
 * closing it would drop the lock. The paths that fail leave g_held at -1, so a later call tries
 * again.
 */
#include "Engine/DataFolderLock.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace Engine::DataFolderLock {

#ifdef __EMSCRIPTEN__
Outcome Acquire(const std::filesystem::path&, std::string&) { return Outcome::Held; }
#else
namespace {
int g_held = -1; // the open lock file, kept open (and so locked) until the process ends
} // namespace

Outcome Acquire(const std::filesystem::path& folder, std::string& message) {
    // A second open of the file would conflict with this process's own lock and be reported as
    // InUse.
    if (g_held >= 0) return Outcome::Held;
    const std::string path = (folder / FileName).string();
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and holding the
    // lock after this process ends. O_NOFOLLOW refuses a symbolic link, whose target would be
    // truncated below.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        message = "The data folder " + folder.string() + " cannot hold a lock (" + std::strerror(errno) +
                  "); another copy of the game on this folder would not be noticed.";
        return Outcome::NotLocked;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        char holder[32] = {};
        const ssize_t got = taken ? ::pread(fd, holder, sizeof holder - 1, 0) : -1;
        ::close(fd);
        if (!taken) {
            message = "The data folder " + folder.string() + " cannot be locked (" + std::strerror(errno) +
                      "); another copy of the game on this folder would not be noticed.";
            return Outcome::NotLocked;
        }
        std::string process(holder, got > 0 ? static_cast<size_t>(got) : 0);
        // Keeps the leading digits: "4312\n" gives "4312". An empty file gives an empty string,
        // and the message then names no process.
        process = process.substr(0, process.find_first_not_of("0123456789"));
        message = "The game is already running on the data folder " + folder.string() +
                  (process.empty() ? "" : " (process " + process + ")") +
                  ". Close that copy first: two copies would overwrite each other's saved progress.";
        return Outcome::InUse;
    }
    // The holder's process id, for the message of a second copy.
    const std::string id = std::to_string(::getpid()) + "\n";
    // Done only under the lock. A failure here costs the id in the message, not the lock.
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
        const ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
    g_held = fd;
    return Outcome::Held;
}
#endif

} // namespace Engine::DataFolderLock
