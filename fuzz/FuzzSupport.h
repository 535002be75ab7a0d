// What the fuzz targets share: a private folder for each run's files, a quiet log that still
// counts errors, and a stop that names the broken promise (libFuzzer keeps the input).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "Engine/Log.h"

namespace Fuzz {

// A fresh folder under the system's temporary folder, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        // Memory-backed when the system has it: the record and preference saves sync each file.
        std::error_code noShm;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", noShm) ? "/dev/shm" : std::filesystem::temp_directory_path();
        const auto path = base / ("slidepaint-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

// The game's log lines are expected by the thousand from bad input; keep them off the terminal.
inline void QuietLog() { Engine::Log::SetEcho(false); }

[[noreturn]] inline void Broken(const std::string& promise) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise.c_str());
    std::abort();
}

inline void Expect(bool holds, const std::string& promise) {
    if (!holds) Broken(promise);
}

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

inline void WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace Fuzz
