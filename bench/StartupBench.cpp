// Time from process start to the first frame on screen: the release game is started in a
// window with a script that runs two frames and quits, and the time from spawning it to its
// "first frame shown" log line is taken (the program's own figure, from its statics to the
// first present, is printed beside it as `own_ms`). Without a display an Xvfb server is
// started for the runs; without Xvfb the benchmark is skipped. Sound is left to the machine,
// as a player's start would be.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SpawnTimer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

pid_t xvfb = 0;

// A display for the game: the caller's, or an Xvfb server started here.
std::string Display() {
    if (const char* own = std::getenv("DISPLAY"); own && *own) return own;
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&xvfb, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    if (!failed) {
        pollfd wait{fds[0], POLLIN, 0};
        for (char c; poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        if (!failed) kill(xvfb, SIGTERM);
        xvfb = 0;
        return {};
    }
    return ":" + number;
}

// Spawns the game; returns the seconds until its first frame line (or a negative number) and
// the program's own figure.
double TimeToFirstFrame(const std::string& display, const fs::path& script, const fs::path& data, double& ownMs) {
    std::vector<std::string> envText{"DISPLAY=" + display};
    for (char** at = environ; *at; ++at)
        if (std::string(*at).rfind("DISPLAY=", 0) != 0) envText.emplace_back(*at);
    std::vector<char*> env;
    for (std::string& entry : envText) env.push_back(entry.data());
    env.push_back(nullptr);
    return SpawnTimer::SecondsToLine(
        {SLIDEPAINT_BINARY_DIR "/slidepaint", "--script", script.string(), "--data-dir", data.string()}, 2, env.data(),
        [&ownMs](const std::string& line) {
            const auto at = line.find("first frame shown ");
            if (at == std::string::npos) return false;
            ownMs = std::atof(line.c_str() + at + 18);
            return true;
        });
}

void StartToFirstFrame(benchmark::State& state) {
    const std::string display = Display();
    if (display.empty()) {
        state.SkipWithError("no display and no Xvfb to start one");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("slidepaint-start-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "data");
    std::ofstream(folder / "script.txt") << "frames 2\nquit\n";
    double own = 0.0, ownTotal = 0.0;
    for (auto _ : state) {
        const double seconds = TimeToFirstFrame(display, folder / "script.txt", folder / "data", own);
        if (seconds < 0) {
            state.SkipWithError("the game showed no first frame");
            break;
        }
        ownTotal += own;
        state.SetIterationTime(seconds);
    }
    if (state.iterations() > 0) state.counters["own_ms"] = ownTotal / static_cast<double>(state.iterations());
    fs::remove_all(folder);
    if (xvfb) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        xvfb = 0;
    }
}

} // namespace

BENCHMARK(StartToFirstFrame)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
