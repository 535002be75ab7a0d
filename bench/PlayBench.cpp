// What a level costs the engine when nothing is drawn: the headless runner's share of play.
//   PlayLevel   the Game scene on a 20 x 30 board with 16 walls and 6 enemies, swiped around
//               (a stroke every 40 frames; the start prompt, the next level and restart are
//               pressed when shown). One iteration is one frame; `x_realtime` is how many
//               seconds of play one second of CPU runs (goal at least 2,000).
//   IdleBoard   the same scene on an open 20 x 30 board that nobody touches (goal 5,000).
//   WarmBuild   LevelManager::LoadNextLevel on that played board once the pools have grown and
//               the level has been read: the time of one build (goal 0.2 ms) and `allocs`, the
//               heap allocations it makes (goal 0). Frames between builds are not timed.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchBoard.h"
#include "Board/Direction.h"
#include "Engine/Input.h"
#include "Engine/UI/Button.h"

namespace {

// Heap allocations made while `counting` is on, by any operator new of the program.
std::atomic<long long> allocations{0};
std::atomic<bool> counting{false};

} // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t alignment = static_cast<std::size_t>(align);
    if (void* memory = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

constexpr int StrokeEvery = 40;
const Direction Strokes[] = {Direction::Right, Direction::Top,    Direction::Left,  Direction::Top,
                             Direction::Right, Direction::Bottom, Direction::Left,  Direction::Top,
                             Direction::Right, Direction::Top,    Direction::Right, Direction::Bottom};

// One frame of a player: every StrokeEvery frames a shown prompt or panel button is pressed,
// or else a stroke of 40 px begins (down, move next frame, up the frame after).
struct Player {
    long long frame = 0;
    int stroke = 0;
    Engine::Vector2 centre{540.0f, 960.0f}, delta{0.0f};

    void Frame() {
        const long long phase = frame % StrokeEvery;
        if (phase == 0) {
            if (!Engine::Button::PressBound("StartGame") && !Engine::Button::PressBound("nextbutton") &&
                !Engine::Button::PressBound("restrtbutton")) {
                delta = Extentions::GetNormal(Strokes[stroke++ % std::size(Strokes)]) * 40.0f;
                Engine::Input::QueueTouchDown(0, centre);
            } else {
                delta = Engine::Vector2(0.0f);
            }
        } else if (phase == 1 && delta != Engine::Vector2(0.0f)) {
            Engine::Input::QueueTouchMove(0, centre + delta);
        } else if (phase == 2 && delta != Engine::Vector2(0.0f)) {
            Engine::Input::QueueTouchUp(0, centre + delta);
        }
        Engine::Application::Frame();
        ++frame;
    }
};

void RealTimeCounter(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

void PlayLevel(benchmark::State& state) {
    const auto folder = BenchBoard::MakeResources("play-bench", BenchBoard::WallsAndEnemies());
    if (!BenchBoard::StartGame(folder)) {
        state.SkipWithError("the board was not built");
        return;
    }
    Player player;
    for (int i = 0; i < 2000; ++i) player.Frame(); // into steady play
    for (auto _ : state) player.Frame();
    RealTimeCounter(state);
    BenchBoard::Finish(folder);
}

void IdleBoard(benchmark::State& state) {
    const auto folder = BenchBoard::MakeResources("idle-bench", BenchBoard::OpenLevel(20, 30));
    if (!BenchBoard::StartGame(folder, 120)) {
        state.SkipWithError("the board was not built");
        return;
    }
    for (auto _ : state) Engine::Application::Frame();
    RealTimeCounter(state);
    BenchBoard::Finish(folder);
}

void WarmBuild(benchmark::State& state) {
    const auto folder = BenchBoard::MakeResources("build-bench", BenchBoard::WallsAndEnemies());
    LevelManager* board = BenchBoard::StartGame(folder);
    if (!board) {
        state.SkipWithError("the board was not built");
        return;
    }
    for (int i = 0; i < 3; ++i) { // pools grown, level read
        board->LoadNextLevel(0);
        for (int f = 0; f < 5; ++f) Engine::Application::Frame();
    }
    long long builds = 0, made = 0;
    for (auto _ : state) {
        allocations = 0;
        counting = true;
        board->LoadNextLevel(0);
        counting = false;
        made += allocations;
        ++builds;
        state.PauseTiming();
        for (int f = 0; f < 5; ++f) Engine::Application::Frame();
        state.ResumeTiming();
    }
    state.counters["allocs"] = static_cast<double>(made) / static_cast<double>(builds);
    BenchBoard::Finish(folder);
}

} // namespace

BENCHMARK(PlayLevel)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(IdleBoard)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(WarmBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
