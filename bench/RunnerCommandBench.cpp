// Runner command lines on the native headless game, timed as the browser build's page times
// the very same lines (tests/Web/measure.js runs both and prints them side by side):
// - BoardBuild: "scene Game" and the frame after it, in which the level's board is built;
// - Frame: the game scene with the board standing, run as "frames 100" (reported per frame);
// - EndlessBoard: one late board of the endless run made, proven and proven again for its
//   fewest swipes, as the game makes its next board ("board endless SEED 60" over ten seeds,
//   reported per board);
// - ProveLateLevel: the proof of a late shipped level from its link ("board prove TEXT" over
//   levels 180 to 199, reported per level).
// The headless game draws nothing; the browser's frame also draws with WebGL.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "App/Runner/Boot.h"
#include "App/Runner/ScriptRunner.h"
#include "Board/LevelFile.h"
#include "Engine/Application.h"
#include "Engine/Log.h"
#include "Levels/LevelLink.h"

namespace {

namespace fs = std::filesystem;

// The game booted once for the whole program, in a data folder of its own.
App::ScriptRunner& Runner() {
    static std::ostringstream out, err;
    static App::ScriptRunner* runner = [] {
        Engine::Log::SetEcho(false);
        App::LaunchOptions options;
        options.scene = "Game";
        options.dataDir =
            (fs::temp_directory_path() / ("slidepaint-command-bench-" + std::to_string(::getpid()))).string();
        options.resources = std::string(SLIDEPAINT_SOURCE_DIR) + "/Assets/Resources";
        Engine::Application::isHeadless = true;
        std::string error;
        if (!App::Boot(options, true, error)) std::cerr << "RunnerCommandBench: " << error << "\n";
        return new App::ScriptRunner(App::HeadlessHost(), out, err);
    }();
    return *runner;
}

void Run(const char* line) {
    if (!Runner().RunLine(line, 1)) std::cerr << "RunnerCommandBench: \"" << line << "\" failed\n";
}

void BoardBuild(benchmark::State& state) {
    for (auto _ : state) {
        Run("scene Game");
        Run("frames 1");
    }
}
BENCHMARK(BoardBuild)->Unit(benchmark::kMicrosecond);

void Frame(benchmark::State& state) {
    Run("scene Game");
    Run("frames 60");
    for (auto _ : state) Run("frames 100");
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(Frame)->Unit(benchmark::kMicrosecond);

void EndlessBoard(benchmark::State& state) {
    Runner();
    int seed = 0;
    for (auto _ : state) {
        const std::string line = "board endless " + std::to_string(1 + seed++ % 10) + " 60";
        Run(line.c_str());
    }
    state.counters["boards"] = static_cast<double>(state.iterations());
}
BENCHMARK(EndlessBoard)->Unit(benchmark::kMillisecond);

void ProveLateLevel(benchmark::State& state) {
    Runner();
    std::vector<std::string> lines;
    for (int id = 180; id < 200; ++id) {
        const LevelFile::ReadResult read = LevelFile::Read(std::to_string(id));
        const auto link = read.level ? Levels::LevelLink::Encode(*read.level) : std::nullopt;
        if (link) lines.push_back("board prove " + *link);
    }
    size_t at = 0;
    for (auto _ : state) Run(lines[at++ % lines.size()].c_str());
    state.counters["proofs"] = static_cast<double>(state.iterations());
}
BENCHMARK(ProveLateLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
