// Runs the built game binary as a child process with a script on standard input, for tests
// of the runner's command line and exit statuses.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// `arguments` are appended to the binary's path unquoted; keep them free of shell syntax.
inline ProcessResult RunGame(const std::string& arguments, const std::string& script) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("slidepaint-run-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "script.txt") << script;
    const std::string command = std::string(SLIDEPAINT_BINARY) + " " + arguments + " < " + (folder / "script.txt").string() +
                                " > " + (folder / "out.txt").string() + " 2> " + (folder / "err.txt").string();
    const int raw = std::system(command.c_str());
    ProcessResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadWhole(folder / "out.txt");
    result.err = ReadWhole(folder / "err.txt");
    std::filesystem::remove_all(folder);
    return result;
}
