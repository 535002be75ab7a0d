// Runner command lines on the native headless game, timed as the browser build's page times
// the very same lines (tests/Web/measure.js runs both and prints them side by side):
// - BoardBuild: "scene Game" and the frame after it, in which the level's board is built;
// - Frame: the game scene with the board standing, run as "frames 100" (reported per frame);
// - EndlessBoard: one late board of the endless run made, proven and proven again for its
//   fewest swipes, as the game makes its next board ("board endless SEED 60" over ten seeds,
//   reported per board);
// - ProveLateLevel: the proof of a late shipped level from its link ("board prove TEXT" over
//   levels 180 to 199, reported per level).
// The headless game draws nothing; the browser's frame also draws with WebGL. Each benchmark
// fails when its lines did not do their work (a line failed, no board built or frame run, a
// board not made, a level not proven).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "App/Runner/Boot.h"
#include "App/Runner/ScriptRunner.h"
#include "Board/LevelFile.h"
#include "Board/LevelManager.h"
#include "Engine/Application.h"
#include "Engine/Log.h"
#include "Engine/Time.h"
#include "Levels/LevelLink.h"

namespace {

namespace fs = std::filesystem;

std::ostringstream out, err; // what the runner prints

// The game booted once for the whole program, in a data folder of its own.
App::ScriptRunner& Runner() {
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

std::string Printed() { return out.str(); }

// How often `what` occurs in `text`.
benchmark::IterationCount Count(const std::string& text, const std::string& what) {
    benchmark::IterationCount count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// Proofs that ended with the board proven (fewest swipes, or some solution).
benchmark::IterationCount Proofs(const std::string& text) {
    return Count(text, "proof verdict=shortest") + Count(text, "proof verdict=found");
}

// Lines that failed, so that a benchmark whose lines did nothing fails rather than times it.
long long failedLines = 0;

void Run(const char* line) {
    if (Runner().RunLine(line, 1)) return;
    ++failedLines;
    std::cerr << "RunnerCommandBench: \"" << line << "\" failed\n";
}

// Fails the run when a line failed or `done` is false.
void Check(benchmark::State& state, bool done, const char* what) {
    if (failedLines > 0) state.SkipWithError("a runner line failed");
    else if (!done)
        state.SkipWithError(what);
}

void BoardBuild(benchmark::State& state) {
    failedLines = 0;
    Engine::Ref<LevelManager> before; // reads empty once the load destroyed it
    long long built = 0;
    for (auto _ : state) {
        Run("scene Game");
        Run("frames 1");
        // Each load makes a new board manager, which builds its board once.
        LevelManager* board = LevelManager::instance.Get();
        built += board && !before && board->BuildCount() > 0 && !board->CellActors.empty();
        before = board;
    }
    state.counters["boards"] = static_cast<double>(built);
    Check(state, built == static_cast<long long>(state.iterations()), "a scene load built no board");
}
BENCHMARK(BoardBuild)->Unit(benchmark::kMicrosecond);

void Frame(benchmark::State& state) {
    Run("scene Game");
    Run("frames 60");
    const int first = Engine::Time::frameCount;
    for (auto _ : state) Run("frames 100");
    state.SetItemsProcessed(state.iterations() * 100);
    Check(state,
          Engine::Time::frameCount - first == static_cast<int>(state.iterations()) * 100 &&
              LevelManager::instance.Get(),
          "the frames did not run on the board");
}
BENCHMARK(Frame)->Unit(benchmark::kMicrosecond);

void EndlessBoard(benchmark::State& state) {
    Runner();
    int seed = 0;
    failedLines = 0;
    const size_t printed = Printed().size();
    for (auto _ : state) {
        const std::string line = "board endless " + std::to_string(1 + seed++ % 10) + " 60";
        Run(line.c_str());
    }
    state.counters["boards"] = static_cast<double>(state.iterations());
    Check(state, Count(Printed().substr(printed), "endless seed=") == state.iterations(), "a board was not made");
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
    failedLines = 0;
    const size_t printed = Printed().size();
    for (auto _ : state) Run(lines[at++ % lines.size()].c_str());
    state.counters["proofs"] = static_cast<double>(state.iterations());
    Check(state, !lines.empty() && Proofs(Printed().substr(printed)) == state.iterations(),
          "a late level was not proven");
}
BENCHMARK(ProveLateLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
