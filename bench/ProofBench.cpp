// The proof of a board on the device and the endless run's board maker.
//   EndlessLateBoard  making one endless board of the late plan (14 x 20, 8 walls, 6 enemies):
//                     layouts drawn and proven in slices until one fits (goal at most 50 ms);
//                     `attempts` is the layouts drawn per board, `states` the states searched
//   PlainSolveLate    the straightforward way on the same boards: Solve with the generator's
//                     limits (the exact search and then the fallback), one board per iteration
//   GeneratorLate     the generator's own way to a level of that plan (GenerateLevel: up to
//                     600 layouts, each solved in full), one level per iteration
//   ShippedProofs     proving each of the 200 shipped levels, opened from their links, with ProofTask::Run and the 5 s
//                     budget; one iteration proves them all, `max_ms` is the slowest level and
//                     `unproven` how many gave up (goal 0)
//   SliceOverrun/N    every shipped level proven by Advance(N ms) calls, as a frame does, for
//                     the slice of 4 ms and the 3 ms the game asks for to leave a margin;
//                     `worst_ms` is the longest call over all of them (goal: at most 4)
//   The ratios to read: PlainSolveLate / EndlessLateBoard and GeneratorLate / EndlessLateBoard.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "Board/LevelFile.h"
#include "Levels/EndlessRun.h"
#include "Levels/LevelLink.h"
#include "Levels/ProofTask.h"

namespace {

using namespace Levels;
using Clock = std::chrono::steady_clock;

// A step of the run well past the curve's end: the late plan, held.
constexpr int LateStep = 60;

// The 200 shipped levels as a player receives them: each file read, sent through its link and
// opened from the link text (the board the proof sees is the link's).
const std::vector<LevelModel>& ShippedLevels() {
    static const std::vector<LevelModel> levels = [] {
        std::vector<LevelModel> read;
        for (int id = 0; id < 200; ++id) {
            std::ifstream in(std::string(SLIDEPAINT_SOURCE_DIR) + "/Assets/Resources/Levels/" + std::to_string(id) +
                             ".txt");
            std::stringstream text;
            text << in.rdbuf();
            const LevelFile::ReadResult result = LevelFile::Parse(text.str());
            const auto link = result.level ? LevelLink::Encode(*result.level) : std::nullopt;
            LevelLink::Decoded opened = link ? LevelLink::Decode(*link) : LevelLink::Decoded{};
            if (opened.level) read.push_back(std::move(*opened.level));
        }
        return read;
    }();
    return levels;
}

// The late boards the maker makes for seeds 1, 2, ... (made once, for the plain solve).
std::vector<LevelModel> LateBoards(int count) {
    std::vector<LevelModel> boards;
    for (int seed = 1; seed <= count; ++seed) {
        EndlessMaker maker(static_cast<uint64_t>(seed), LateStep + seed % 16);
        maker.Run();
        boards.push_back(maker.Board().level);
    }
    return boards;
}

void EndlessLateBoard(benchmark::State& state) {
    uint64_t seed = 1;
    long long attempts = 0, boards = 0;
    for (auto _ : state) {
        // Sixteen late steps in turn: every kind of layout the run draws at the late plan.
        EndlessMaker maker(seed, LateStep + static_cast<int>(seed % 16));
        ++seed;
        while (!maker.Advance(0.004)) {}
        attempts += maker.Board().attempts;
        ++boards;
        benchmark::DoNotOptimize(maker.Board().par);
    }
    state.counters["attempts"] = static_cast<double>(attempts) / static_cast<double>(boards);
}

void PlainSolveLate(benchmark::State& state) {
    static const std::vector<LevelModel> boards = LateBoards(16);
    size_t at = 0;
    long long states = 0, solved = 0;
    for (auto _ : state) {
        std::string problem;
        const auto board = Board::FromLevel(boards[at++ % boards.size()], problem);
        const Solution solution = Solve(*board);
        states += static_cast<long long>(solution.states);
        ++solved;
    }
    state.counters["states"] = static_cast<double>(states) / static_cast<double>(solved);
}

void GeneratorLate(benchmark::State& state) {
    uint64_t seed = 1;
    long long attempts = 0, made = 0;
    for (auto _ : state) {
        const GeneratedLevel level = GenerateLevel(EndlessPlan(LateStep + static_cast<int>(seed % 16)), seed, {});
        ++seed;
        attempts += level.attempts;
        ++made;
    }
    state.counters["attempts"] = static_cast<double>(attempts) / static_cast<double>(made);
}

void ShippedProofs(benchmark::State& state) {
    double slowest = 0.0;
    int unproven = 0;
    for (auto _ : state) {
        unproven = 0;
        for (const LevelModel& level : ShippedLevels()) {
            const Clock::time_point started = Clock::now();
            ProofTask task(level);
            task.Run();
            slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - started).count());
            unproven += !task.Proven();
        }
    }
    state.counters["levels"] = static_cast<double>(ShippedLevels().size());
    state.counters["max_ms"] = slowest * 1e3;
    state.counters["unproven"] = unproven;
}

void SliceOverrun(benchmark::State& state) {
    double worst = 0.0;
    long long calls = 0;
    for (auto _ : state) {
        for (const LevelModel& level : ShippedLevels()) {
            ProofTask task(level);
            for (bool done = false; !done; ++calls) {
                const Clock::time_point started = Clock::now();
                done = task.Advance(static_cast<double>(state.range(0)) * 1e-3);
                worst = std::max(worst, std::chrono::duration<double>(Clock::now() - started).count());
            }
        }
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["calls"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(EndlessLateBoard)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PlainSolveLate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(GeneratorLate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ShippedProofs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SliceOverrun)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(4)->Arg(3);
BENCHMARK_MAIN();
