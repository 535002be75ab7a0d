// Whole-file reads and replacements for the game's saved files (records and preferences).
// Reads use the system's calls, so every failure comes back as a reason and never as a throw;
// only regular files are read, opened without waiting (a FIFO in a save's place never blocks),
// and never beyond MaxFileSize.
// A replacement writes a temporary file beside the target, flushes it to disk and renames it
// over the target, so a reader sees the old file or the new one, whole; a failed replacement
// removes its temporary file and leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace Engine::SafeFile {

// What reading found.
enum class ReadStatus {
    Read,        // the content is in `content`
    Missing,     // nothing at the path
    NotReadable, // something is there but could not be read (permission, a folder, an I/O error)
    TooLarge,    // a regular file larger than MaxFileSize: damaged content, found before it is read
};

// The largest saved file the game reads. Real records and preferences are a few hundred bytes
// (the designer's drafts a few hundred KB at most); anything beyond is damage, and reading it
// whole would only cost memory before that is found.
inline constexpr long long MaxFileSize = 4LL * 1024 * 1024;

// Reads the whole file at `path`; for NotReadable, `error` says why ("a folder is in its place",
// "it is not a regular file", "the file could not be read: Input/output error").
ReadStatus Read(const std::string& path, std::string& content, std::string& error);

// Puts `content` in place of the file at `path` as described above. `midway`, when set, is
// called after half of the content is written (tests use it to interrupt a write).
bool Replace(const std::string& path, std::string_view content, std::string& error, void (*midway)() = nullptr);

// Temporary files of replacements of `path` that a process left when it died mid-write.
// Removed by RemoveLeftovers; one game process owns its data folder.
void RemoveLeftovers(const std::string& path);

// How many copies of one file KeepAside keeps: "<path>.unreadable", "-2" and "-3".
inline constexpr int KeptCopies = 3;

// Moves what is at `path` out of the way to "<path>.unreadable" (or "-2", "-3" when that name is
// taken), so bytes that may still matter survive. When every name is taken, the oldest copy that
// is a plain file gives its name up (copies that are folders are never removed). The new name,
// or empty when it stays.
std::string KeepAside(const std::string& path);

} // namespace Engine::SafeFile
