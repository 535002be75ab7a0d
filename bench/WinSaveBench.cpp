// What one win's save costs: the player's progress and the counter record written together
// (a journal, then each record file, each flushed to disk), as CountCampaignWin does it, and
// one record written alone (a switch in the settings) beside it for the ratio. The game's own
// records in the data folder of a built board, with the shipped device settings.
// The file work runs on the save's worker thread, so the CPU time here is the whole process's
// (`MeasureProcessCPUTime`); the wall time adds the waits for the disk. A fixed count of saves, so
// that system call counts (strace -f -c) compare between builds. Each run prints how many
// saves it made, the heap allocations a save makes (on both threads), and checks that the last
// one reached the files.
#include <benchmark/benchmark.h>

#include "BenchBoard.h"
#include "CountingAllocator.h"
#include "Engine/SafeFile.h"
#include "Flow/EyeOfFate.h"
#include "Flow/GameData.h"
#include "Vorl/File.h"

namespace {

// The record file's bytes, or empty when it cannot be read.
std::string OnDisk(const std::string& path) {
    std::string content, error;
    return Engine::SafeFile::Read(path, content, error) == Engine::SafeFile::ReadStatus::Read ? content : "";
}

template <class Save>
void RunSaves(benchmark::State& state, const char* name, Save save) {
    const auto folder = BenchBoard::MakeResources(name, BenchBoard::OpenLevel(10, 10));
    // Opened afresh in this folder: the benchmark library runs this function more than once.
    GameData::Unload();
    EyeOfFate::Unload();
    if (!BenchBoard::StartGame(folder)) {
        state.SkipWithError("the board was not built");
        return;
    }
    GameData& data = *GameData::instance();
    long long saves = 0;
    std::string before = OnDisk(data.path());
    allocations = 0;
    for (auto _ : state) {
        // A changed record each time, as after a win: nothing the save could skip.
        data.currentLevel = data.currentLevel % 1000 + 1;
        counting.store(true, std::memory_order_relaxed);
        const bool saved = save();
        counting.store(false, std::memory_order_relaxed);
        if (!saved) state.SkipWithError("a save failed");
        ++saves;
    }
    state.counters["saves"] = static_cast<double>(saves);
    state.counters["allocs_per_save"] = saves > 0 ? static_cast<double>(allocations) / static_cast<double>(saves) : 0.0;
    if (saves > 0 && OnDisk(data.path()) == before) state.SkipWithError("the saves never reached the file");
    BenchBoard::Finish(folder);
}

void WinSave(benchmark::State& state) {
    RunSaves(state, "win-save", [] {
        EyeOfFate::instance()->eyeOfFate += 1;
        return Vorl::File::SaveNow(*GameData::instance(), *EyeOfFate::instance());
    });
}

void SingleSave(benchmark::State& state) {
    RunSaves(state, "single-save", [] { return GameData::SaveNow(); });
}

} // namespace

BENCHMARK(WinSave)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(300);
BENCHMARK(SingleSave)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(600);
BENCHMARK_MAIN();
