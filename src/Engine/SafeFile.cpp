/*
 * Reads, replaces and sets aside whole files through system calls, handing failures back as
 * values. Read checks the opened descriptor rather than the path, so the file it judged is the
 * file it reads. Replace and RemoveLeftovers share the ".tmp-" name pattern, which must stay the
 * same in both. KeepAside moves a file by rename, without reading or copying its content.
 */
#include "Engine/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine::SafeFile {
namespace {

// Reads errno, so it must be called before any other call that could change it, such as close.
std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            error = SystemError("write failed");
            return false;
        }
        // write may take only part of the bytes: if 300 of 1000 went out, the next turn starts at
        // byte 300.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

ReadStatus Read(const std::string& path, std::string& content, std::string& error) {
    content.clear();
    // O_NONBLOCK: opening a FIFO (or a device) for reading would otherwise wait for a writer
    // for ever; the file's kind is checked on the open descriptor before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Nothing there, or a file where a folder of the path should be: nothing to keep.
        const bool absent = errno == ENOENT || errno == ENOTDIR;
        // A symbolic link whose target is gone also fails to open with ENOENT, but lstat finds the
        // link itself, so it counts as NotReadable and not as Missing. `absent` is worked out
        // first because lstat may overwrite errno.
        if (struct stat info {}; absent && ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
            return ReadStatus::Missing;
        error = SystemError("the file could not be opened");
        return ReadStatus::NotReadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat itself failed, `info` is still all zero, so the second text is chosen.
        error = S_ISDIR(info.st_mode) ? "a folder is in its place" : "it is not a regular file";
        ::close(fd);
        return ReadStatus::NotReadable;
    }
    const auto tooLarge = [&] {
        error = "it is larger than " + std::to_string(MaxFileSize / (1024 * 1024)) + " MB";
        ::close(fd);
        content.clear();
        return ReadStatus::TooLarge;
    };
    // A file of exactly MaxFileSize is still accepted.
    if (info.st_size > MaxFileSize) return tooLarge();
    // A regular file never blocks a read; the flag is taken off all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) {
            error = SystemError("the file could not be read");
            ::close(fd);
            content.clear();
            return ReadStatus::NotReadable;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
        // The size from fstat was only a snapshot, so the limit is checked again after each block;
        // `content` can pass it by at most one buffer before it is dropped.
        if (static_cast<long long>(content.size()) > MaxFileSize) return tooLarge(); // it grew meanwhile
    }
    ::close(fd);
    return ReadStatus::Read;
}

bool Replace(const std::string& path, std::string_view content, std::string& error, void (*midway)()) {
    std::string temporary = path + ".tmp-XXXXXX";
    // mkstemp writes the name it chose over the six X's, so `temporary` holds the real name from
    // here on. It lies in the target's folder because rename cannot cross file systems.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = SystemError("the temporary file could not be created");
        return false;
    }
    // For 5 bytes the halves are 2 and 3; for empty content both are empty and an empty file
    // results.
    const size_t half = content.size() / 2;
    bool ok = WriteAll(fd, content.substr(0, half), error);
    if (ok && midway) midway();
    ok = ok && WriteAll(fd, content.substr(half), error);
    // Must come before the rename: otherwise a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        error = SystemError("flushing to disk failed");
        ok = false;
    }
    // The descriptor is closed whatever happened before, but an earlier error keeps its own
    // reason.
    if (::close(fd) != 0 && ok) {
        error = SystemError("closing failed");
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError("replacing the file failed");
        ok = false;
    }
    // Covers a failed rename too, since the temporary file then still exists.
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a correct file, so it is not reported.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void RemoveLeftovers(const std::string& path) {
    const std::filesystem::path target(path);
    // For "saves/records" this is "records.tmp-", the start of the names that Replace makes.
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code error;
    // A folder that cannot be opened sets `error`, and the loop does not run.
    std::filesystem::directory_iterator entries(target.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (!entries->path().filename().string().starts_with(prefix)) continue;
        // Kept apart from `error`, which steers the loop, so that one file that cannot be removed
        // does not end the walk.
        std::error_code ignored;
        std::filesystem::remove(entries->path(), ignored);
    }
}

std::string KeepAside(const std::string& path) {
    const auto nameOf = [&path](int copy) {
        return path + ".unreadable" + (copy == 1 ? "" : "-" + std::to_string(copy));
    };
    std::string oldest;
    struct timespec oldestTime {};
    for (int copy = 1; copy <= KeptCopies; ++copy) {
        const std::string aside = nameOf(copy);
        struct stat taken {};
        // lstat, not stat, so a symbolic link counts as taking the name even when its target is
        // gone.
        if (::lstat(aside.c_str(), &taken) == 0) {
            // Seconds decide and nanoseconds break a tie; on equal times the lower number stays
            // chosen. A rename keeps the modification time, so age means the last write, not when
            // the copy was set aside.
            const bool older =
                oldest.empty() || taken.st_mtim.tv_sec < oldestTime.tv_sec ||
                (taken.st_mtim.tv_sec == oldestTime.tv_sec && taken.st_mtim.tv_nsec < oldestTime.tv_nsec);
            if (S_ISREG(taken.st_mode) && older) {
                oldest = aside;
                oldestTime = taken.st_mtim;
            }
            continue;
        }
        // Only ENOENT proves the name free. After any other error a rename might overwrite a copy,
        // so the file stays where it is.
        if (errno != ENOENT) return {};
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    // Every name is taken: the oldest plain copy makes room (rename replaces it in one step).
    if (oldest.empty()) return {};
    return std::rename(path.c_str(), oldest.c_str()) == 0 ? oldest : std::string();
}

} // namespace Engine::SafeFile
