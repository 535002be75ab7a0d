// Whole-file reads and replacements for the game's saved files (records and preferences).
// Reads use the system's calls, so every failure comes back as a reason and never as a throw.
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
};

// Reads the whole file at `path`; for NotReadable, `error` says why ("a folder is in its place",
// "the file could not be read: Input/output error").
ReadStatus Read(const std::string& path, std::string& content, std::string& error);

// Puts `content` in place of the file at `path` as described above. `midway`, when set, is
// called after half of the content is written (tests use it to interrupt a write).
bool Replace(const std::string& path, std::string_view content, std::string& error, void (*midway)() = nullptr);

// Temporary files of replacements of `path` that a process left when it died mid-write.
// Removed by RemoveLeftovers; one game process owns its data folder.
void RemoveLeftovers(const std::string& path);

// Moves what is at `path` out of the way to "<path>.unreadable" (or "-2", "-3" ... when that
// name is taken), so a file that may be whole survives. The new name, or empty when it stays.
std::string KeepAside(const std::string& path);

} // namespace Engine::SafeFile
