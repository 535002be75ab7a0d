// Cost of one rendered frame of play on the largest board: the Game scene with a 20 x 30 level
// (no walls but the border) and every cell painted, so 600 tiles and 600 raised tops are drawn.
// One iteration is one Application::Frame() on the virtual clock: the update of every
// component, then the render stage.
//   GatherOnly  the render stage gathers the world and interface draw lists (no graphics API):
//               the engine's whole share of a frame.
//   WithGL      the desktop renderer also submits the frame to OpenGL in a real window (needs a
//               display; under Xvfb that is Mesa's llvmpipe). The time the GPU (or llvmpipe's
//               threads) needs to finish, and the swap, are left out: this is CPU time of the
//               calling thread, update plus submission.
// Read the CPU column; the target is under 2 ms a frame. A run whose frames did not hold the
// painted board (fewer than 1,200 instances) fails.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchBoard.h"
#include "Board/CellActor.h"
#include "Board/LevelManager.h"
#include "Engine/Application.h"
#include "Engine/Log.h"
#include "Engine/Paths.h"
#include "Engine/PreferenceStore.h"
#include "Engine/Rendering/SceneDrawList.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/Screen.h"
#include "Engine/UI/UIDrawList.h"
#include "Scenes/SceneCatalog.h"

#ifdef SLIDEPAINT_DESKTOP
#include <epoxy/gl.h>

#include "App/Desktop/DesktopWindow.h"
#include "App/Desktop/GLRenderer.h"
#endif

namespace {

namespace fs = std::filesystem;

// A copy of the shipped resources whose levels are an empty 20 x 30 board, framed by the
// default camera record for that size.
fs::path LargeBoardResources() { return BenchBoard::MakeResources("render-bench", BenchBoard::OpenLevel(20, 30)); }

// Loads the Game scene on the large board and paints every cell; the raise animations are
// run to their end, so the measured frames are steady play.
bool StartPaintedBoard(const fs::path& folder) {
    LevelManager* board = BenchBoard::StartGame(folder);
    if (!board || board->Width() != 20 || board->Height() != 30) return false;
    for (const Engine::Ref<CellActor>& cell : board->CellActors)
        if (cell) cell->DrawCell(true);
    for (int i = 0; i < 60; ++i) Engine::Application::Frame();
    return true;
}

void Finish() {
    Engine::Application::SetStageHook(Engine::FrameStage::Render, nullptr);
    Engine::Application::ResetForTests();
}

void GatherOnly(benchmark::State& state) {
    const fs::path folder = LargeBoardResources();
    Engine::Screen::width = 1080;
    Engine::Screen::height = 1920;
    Engine::SceneDrawList scene;
    Engine::UIDrawList ui;
    if (!StartPaintedBoard(folder)) {
        state.SkipWithError("the 20 x 30 board was not built");
        return;
    }
    Engine::Application::SetStageHook(Engine::FrameStage::Render, [&] {
        scene.Gather();
        ui.Gather();
    });
    for (auto _ : state) Engine::Application::Frame();
    state.counters["instances"] = static_cast<double>(scene.InstanceCount());
    state.counters["batches"] = static_cast<double>(scene.Batches().size());
    state.counters["ui_items"] = static_cast<double>(ui.items.size());
    // 600 tiles and 600 raised tops at least: a frame that gathered less drew no painted board.
    if (scene.InstanceCount() < 1200) state.SkipWithError("the frames gathered no painted 20 x 30 board");
    Finish();
    fs::remove_all(folder);
}

#ifdef SLIDEPAINT_DESKTOP
void WithGL(benchmark::State& state) {
    App::DesktopWindow window;
    std::string error;
    bool noDisplay = false;
    if (!window.Open(error, noDisplay)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    App::GLRenderer renderer;
    if (!renderer.Initialize(window.IsEmbeddedGL(), error)) {
        state.SkipWithError(("no renderer: " + error).c_str());
        window.Close();
        return;
    }
    const fs::path folder = LargeBoardResources();
    window.BeginFrame(); // the drawable size into Engine::Screen
    Engine::SceneDrawList scene;
    Engine::UIDrawList ui;
    if (!StartPaintedBoard(folder)) {
        state.SkipWithError("the 20 x 30 board was not built");
    } else {
        Engine::Application::SetStageHook(Engine::FrameStage::Render, [&] {
            scene.Gather();
            ui.Gather();
            renderer.Draw(scene, ui, window.DrawableWidth(), window.DrawableHeight());
        });
        for (auto _ : state) {
            window.BeginFrame();
            Engine::Application::Frame();
            state.PauseTiming();
            glFinish();
            window.Present();
            state.ResumeTiming();
        }
        state.counters["instances"] = static_cast<double>(renderer.LastStats().instances);
        state.counters["draw_calls"] = static_cast<double>(renderer.LastStats().drawCalls);
        if (renderer.LastStats().instances < 1200 || renderer.LastStats().drawCalls == 0)
            state.SkipWithError("the frames submitted no painted 20 x 30 board");
    }
    Finish();
    renderer.Shutdown();
    window.Close();
    fs::remove_all(folder);
}
#endif

} // namespace

BENCHMARK(GatherOnly)->Unit(benchmark::kMicrosecond);
#ifdef SLIDEPAINT_DESKTOP
BENCHMARK(WithGL)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK_MAIN();
