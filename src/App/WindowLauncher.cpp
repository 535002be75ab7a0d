#include "App/WindowLauncher.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace App {

int OpenWindowProgram(const char* name, char** argv) {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    const std::filesystem::path folder = failed ? std::filesystem::path(argv[0]).parent_path() : self.parent_path();
    const std::string program = (folder / name).string();
    // The window program finds Assets/ beside its executable as this one would: it is given
    // its own path as argv[0].
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    std::cerr << "slidepaint: cannot start the window (" << program << ": " << std::strerror(errno)
              << "); run it with --headless, or build " << name << ".\n";
    return 1;
}

} // namespace App
