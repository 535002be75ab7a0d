// The frames of the Game scene while a board's proof runs: the hardest shipped level (the one
// whose proof searches the most states) opened as a link, as a player opening it would, on the
// virtual clock with nothing drawn. Every frame from the scene's load until the board is proven
// is timed on the wall clock.
//   ProvingFrames  one iteration is one opening of the link; `worst_ms` is the longest frame
//                  while the proof runs (goal under 16.7, a frame at 60 Hz), `median_ms` the
//                  median one, `build_ms` the scene's first frame, which builds the board and
//                  makes its objects before the proof begins, `frames` the frames one proof
//                  took, `level` the level opened. A run whose proof did not end with the
//                  board proven fails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Board/LevelFile.h"
#include "Engine/Application.h"
#include "Engine/Find.h"
#include "Engine/Log.h"
#include "Engine/Paths.h"
#include "Engine/PreferenceStore.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Flow/BoardProof.h"
#include "Flow/BoardSession.h"
#include "Levels/LevelLink.h"
#include "Levels/ProofTask.h"
#include "Scenes/SceneCatalog.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The shipped level whose proof searches the most states, and its link.
struct Hardest {
    int id = -1;
    std::string link;
};

Hardest FindHardest() {
    Hardest hardest;
    size_t most = 0;
    for (int id = 0; id < 200; ++id) {
        LevelFile::ReadResult read = LevelFile::Read(std::to_string(id));
        if (!read.level) continue;
        Levels::ProofTask task(*read.level);
        task.Run();
        if (task.Result().states <= most) continue;
        const std::optional<std::string> link = Levels::LevelLink::Encode(*read.level);
        if (!link) continue;
        most = task.Result().states;
        hardest = {id, *link};
    }
    return hardest;
}

void ProvingFrames(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    const fs::path data = fs::temp_directory_path() / ("slidepaint-proof-frames-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    Engine::Application::ResetForTests();
    Engine::Resources::SetRoot(fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources");
    Engine::Paths::SetPersistentDataPath(data);
    Engine::PreferenceStore::DeleteAll();
    Scenes::RegisterAll();
    static const Hardest hardest = FindHardest();
    if (hardest.id < 0) {
        state.SkipWithError("no shipped level could be opened as a link");
        return;
    }
    std::vector<double> frames;
    double build = 0.0; // the scene's first frame: the board built, its objects made; no proof yet
    long long perProof = 0, unproven = 0;
    for (auto _ : state) {
        BoardSession::OpenLink(hardest.link);
        Engine::SceneManager::LoadSceneNow("Game");
        long long count = 0;
        for (const BoardProof* proof = nullptr; count < 100000; ++count) {
            const Clock::time_point started = Clock::now();
            Engine::Application::Frame();
            const double took = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            if (count == 0) build = std::max(build, took);
            else
                frames.push_back(took);
            if (!proof) proof = Engine::FindObjectOfType<BoardProof>();
            if (proof && proof->Done()) break;
        }
        perProof = count + 1;
        // The frames are those of a proof only if the proof ran to its end and proved the board.
        const BoardProof* proof = Engine::FindObjectOfType<BoardProof>();
        unproven += !proof || !proof->Done() || !proof->Task()->Proven();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["worst_ms"] = frames.empty() ? 0.0 : frames.back();
    state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["build_ms"] = build;
    state.counters["frames"] = static_cast<double>(perProof);
    state.counters["level"] = hardest.id;
    if (unproven > 0) state.SkipWithError("a proof did not end with the board proven");
    std::printf("proving level %d as a link: %lld frames a proof, worst frame %.2f ms, median %.2f ms; the scene's "
                "first frame, which builds the board, %.2f ms\n",
                hardest.id, perProof, frames.empty() ? 0.0 : frames.back(),
                frames.empty() ? 0.0 : frames[frames.size() / 2], build);
    BoardSession::PlayCampaign();
    Engine::Application::ResetForTests();
    fs::remove_all(data);
}

} // namespace

BENCHMARK(ProvingFrames)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
