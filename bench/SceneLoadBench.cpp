// What loading the Game scene again costs as the board grows: one iteration unloads the scene
// standing on a square board of the given side (its cells, walls, renderers, colliders) and
// loads it again, up to its first frame, which builds the same board. `us_per_cell` is the
// time over the board's cells: an unload and load that are linear in the objects keep it
// about the same from 20 x 20 to 128 x 128 (the ratio `make bench` prints).
#include <benchmark/benchmark.h>

#include "BenchBoard.h"
#include "Engine/Rendering/MeshRenderer.h"

namespace {

void SceneReload(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto folder = BenchBoard::MakeResources("scene-load-bench", BenchBoard::OpenLevel(side, side));
    if (!BenchBoard::StartGame(folder, 5)) {
        state.SkipWithError("the board was not built");
        BenchBoard::Finish(folder);
        return;
    }
    long long rebuilt = 0;
    for (auto _ : state) {
        Engine::SceneManager::LoadSceneNow("Game");
        Engine::Application::Frame();
        const LevelManager* board = LevelManager::instance.Get();
        rebuilt += board && static_cast<int>(board->CellActors.size()) == side * side;
    }
    const double cells = static_cast<double>(side) * side;
    state.counters["cells"] = cells;
    state.counters["renderers"] = static_cast<double>(Engine::MeshRenderer::All().size());
    state.counters["us_per_cell"] =
        benchmark::Counter(cells * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (rebuilt != static_cast<long long>(state.iterations())) state.SkipWithError("a load did not build the board");
    BenchBoard::Finish(folder);
}

} // namespace

BENCHMARK(SceneReload)->Arg(20)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
