// Time from spawning the headless game to the answer of its first command, beside the start of
// a trivial C++ program (bench/Helpers/TrivialProgram.cpp) measured in the same loop: each
// iteration starts both, one after the other, and times each from the spawn to its first line
// on standard output. The game runs `slidepaint --headless` on a script whose first line is
// `dump state` (the saved files of an earlier run in its data folder, as a player's second
// start would find them); what it does after that line is not timed. Counters: `game_ms`,
// `trivial_ms` (means) and `ratio`, the game's start in trivial starts (goal at most 4), and
// `window_program_ms`, the same headless run by the window's program (slidepaint-window, which
// loads the window, GL and audio libraries), for what the split saves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "SpawnTimer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The seconds from spawning the program to its first line on standard output (negative when
// it printed none).
double SecondsToFirstLine(std::vector<std::string> args) {
    return SpawnTimer::SecondsToLine(std::move(args), 1, environ, [](const std::string&) { return true; });
}

void HeadlessStart(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("slidepaint-headless-start-" + std::to_string(::getpid()));
    fs::create_directories(folder / "data");
    std::ofstream(folder / "script.txt") << "dump state\nquit\n";
    const std::vector<std::string> game{
        SLIDEPAINT_BINARY_DIR "/slidepaint", "--headless", "--data-dir",
        (folder / "data").string(),          "--script",   (folder / "script.txt").string()};
    const std::vector<std::string> trivial{SLIDEPAINT_BINARY_DIR "/bench-helpers/TrivialProgram"};
    std::vector<std::string> window = game;
    window[0] = SLIDEPAINT_BINARY_DIR "/slidepaint-window";
    const bool withWindow = fs::exists(window[0]);
    if (SecondsToFirstLine(game) < 0 || SecondsToFirstLine(trivial) < 0) { // the saved files written
        state.SkipWithError("the game or the trivial program printed nothing");
        fs::remove_all(folder);
        return;
    }
    double gameTotal = 0.0, trivialTotal = 0.0, windowTotal = 0.0;
    for (auto _ : state) {
        const double gameSeconds = SecondsToFirstLine(game);
        const double trivialSeconds = SecondsToFirstLine(trivial);
        if (gameSeconds < 0 || trivialSeconds < 0) {
            state.SkipWithError("the game or the trivial program printed nothing");
            break;
        }
        gameTotal += gameSeconds;
        trivialTotal += trivialSeconds;
        state.SetIterationTime(gameSeconds);
        if (withWindow) {
            state.PauseTiming();
            windowTotal += std::max(SecondsToFirstLine(window), 0.0);
            state.ResumeTiming();
        }
    }
    if (state.iterations() > 0 && trivialTotal > 0) {
        const double runs = static_cast<double>(state.iterations());
        state.counters["game_ms"] = gameTotal * 1000.0 / runs;
        state.counters["trivial_ms"] = trivialTotal * 1000.0 / runs;
        state.counters["ratio"] = gameTotal / trivialTotal;
        if (withWindow) state.counters["window_program_ms"] = windowTotal * 1000.0 / runs;
    }
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(HeadlessStart)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
