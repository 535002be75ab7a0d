// Times a program's start from outside, for the start-up benchmarks: spawns it with one of its
// output streams piped back (the other to /dev/null) and takes the seconds from the spawn to
// the first line of that stream the caller accepts. The rest of the output is read and the
// program waited for, so each run ends before the next begins.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace SpawnTimer {

// `stream` is 1 (standard output) or 2 (standard error); `environment` as for posix_spawn.
// `accept(line)` is asked of each line, without its newline, until it says yes. Negative when
// the program could not start or no line was accepted before 20 s passed without output.
template <class Accept>
double SecondsToLine(std::vector<std::string> args, int stream, char* const* environment, Accept accept) {
    using Clock = std::chrono::steady_clock;
    int fds[2];
    if (pipe(fds) != 0) return -1.0;
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], stream);
    posix_spawn_file_actions_addopen(&actions, stream == 1 ? 2 : 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double seconds = -1.0;
    if (!failed) {
        std::string line;
        pollfd wait{fds[0], POLLIN, 0};
        for (char c; poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1;) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (accept(line)) {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
                break;
            }
            line.clear();
        }
        for (char c; read(fds[0], &c, 1) == 1;) {}
        waitpid(child, nullptr, 0);
    }
    close(fds[0]);
    return seconds;
}

} // namespace SpawnTimer
