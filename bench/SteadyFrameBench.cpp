// What a steady frame costs once the board is built: its CPU time and the heap allocations it
// makes (the goal is none), for a board being played, a board nobody touches, and the idle
// board of the shipped headless runner with its simulated ad networks.
//   SteadyPlay   the Game scene on a 20 x 30 board with 16 walls and 6 enemies (one the level
//                generator makes, with its solution), played as a player would: the
//                solution's next swipe each time the piece has come to rest, NEXT after each
//                win. Prints its swipes and wins and fails when it made none.
//   SteadyIdle   an open 20 x 30 board that nobody touches.
//   RunnerIdle   the runner's own start (its options, the shipped resources, the simulated ad
//                networks), the Game scene's first level left alone; /walls on the played board.
// One iteration is one frame; `x_realtime` is how many seconds of play one second of CPU runs,
// `allocs_per_frame` the operator new calls made inside the frames.
#include <benchmark/benchmark.h>

#include "App/Runner/Boot.h"
#include "BenchBoard.h"
#include "Board/Direction.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "CountingAllocator.h"
#include "Engine/Input.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Flow/GameManager.h"
#include "Levels/Generator.h"

namespace {

// One frame, its allocations counted.
void CountedFrame() {
    counting.store(true, std::memory_order_relaxed);
    Engine::Application::Frame();
    counting.store(false, std::memory_order_relaxed);
}

bool Shown(const Engine::Ref<Engine::SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); }

// A player: once the piece is at rest during play, a stroke of 40 px (down, a move the next
// frame, up the frame after), the next swipe of the board's solution; NEXT when the
// level-complete panel shows (the same board again, played from the solution's start), the
// start prompt when it shows.
struct Player {
    std::vector<Direction> solution;
    size_t next = 0;
    long long swipes = 0, wins = 0;
    int phase = 0; // frames into the stroke under way, 0 when none
    int restingFrames = 0;
    int sinceBuild = 0; // frames since the board was built
    Engine::Vector2 centre{540.0f, 960.0f}, delta{0.0f};

    void Frame() {
        if (phase == 0) {
            // The panels are looked at first, as a player's eye would: the buttons are
            // searched for only when one shows.
            const GameManager* game = GameManager::Instance();
            if (game && Shown(game->levelcomplteui) && Engine::Button::PressBound("nextbutton")) {
                ++wins;
                next = 0;
                sinceBuild = 0;
            } else if (!(game && Shown(game->touchStartUI) && Engine::Button::PressBound("StartGame"))) {
                BeginStroke();
            }
        } else if (phase == 1) {
            Engine::Input::QueueTouchMove(0, centre + delta);
            phase = 2;
        } else {
            Engine::Input::QueueTouchUp(0, centre + delta);
            phase = 0;
        }
        CountedFrame();
        ++sinceBuild;
    }

    void BeginStroke() {
        const GameManager* game = GameManager::Instance();
        const PlayerActor* piece = PlayerActor::instance.Get();
        if (!game || !piece || !game->IsGameStarted || game->IsGameEnded) return;
        // At rest: the slide is over for the steering and the piece, and the enemies of a new
        // board have grown in (half a second).
        const PlayerController* steering = PlayerController::instance.Get();
        const bool resting = steering && !steering->isMoving && !piece->IsMoving;
        restingFrames = resting ? restingFrames + 1 : 0;
        if (restingFrames < 2 || sinceBuild < 40 || next >= solution.size()) return;
        const Direction direction = solution[next++];
        delta = Extentions::GetNormal(direction) * 40.0f;
        Engine::Input::QueueTouchDown(0, centre);
        phase = 1;
        ++swipes;
    }
};

void Report(benchmark::State& state, long long made) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(made) / frames : 0.0;
}

// A 20 x 30 board of bars with 16 walls and 6 enemies, made by the level generator with its
// solution, so that the player wins it again and again.
Levels::GeneratedLevel WinnableBoard() {
    Levels::LevelPlan plan;
    plan.width = 20;
    plan.height = 30;
    plan.layout = Levels::Layout::Bars;
    plan.wallPieces = 16;
    plan.enemies = 6;
    return Levels::GenerateLevel(plan, 7, {});
}

void SteadyPlay(benchmark::State& state) {
    const Levels::GeneratedLevel board = WinnableBoard();
    if (!board.solution.found || board.level.WallModels.size() != 16 || board.level.EnemyModels.size() != 6) {
        state.SkipWithError("the generator made no such board");
        return;
    }
    const auto folder = BenchBoard::MakeResources("steady-play", board.level);
    if (!BenchBoard::StartGame(folder)) {
        state.SkipWithError("the board was not built");
        return;
    }
    Player player;
    player.solution = board.solution.swipes;
    for (int i = 0; i < 20000; ++i) player.Frame(); // into steady play: pools and lists grown
    const long long swipesBefore = player.swipes, winsBefore = player.wins;
    allocations = 0;
    for (auto _ : state) player.Frame();
    Report(state, allocations);
    state.counters["swipes"] = static_cast<double>(player.swipes - swipesBefore);
    state.counters["wins"] = static_cast<double>(player.wins - winsBefore);
    if (player.swipes == swipesBefore || player.wins == winsBefore)
        state.SkipWithError("the player made no swipe or no win");
    BenchBoard::Finish(folder);
}

void SteadyIdle(benchmark::State& state) {
    const auto folder = BenchBoard::MakeResources("steady-idle", BenchBoard::OpenLevel(20, 30));
    if (!BenchBoard::StartGame(folder, 600)) {
        state.SkipWithError("the board was not built");
        return;
    }
    allocations = 0;
    for (auto _ : state) CountedFrame();
    Report(state, allocations);
    BenchBoard::Finish(folder);
}

// The runner's start as `slidepaint --headless --scene Game` makes it (with the board of
// `walls` in place of the shipped levels when asked), then ten seconds of frames.
void RunnerIdle(benchmark::State& state) {
    const bool walls = state.range(0) == 1;
    const auto folder = walls ? BenchBoard::MakeResources("runner-idle", BenchBoard::WallsAndEnemies())
                              : BenchBoard::fs::temp_directory_path() / "slidepaint-runner-idle-shipped";
    Engine::Log::SetEcho(false);
    Engine::Application::ResetForTests();
    Engine::Application::isHeadless = true;
    App::LaunchOptions options;
    options.headless = true;
    options.scene = "Game";
    options.dataDir = (folder / "data").string();
    options.resources =
        walls ? (folder / "resources").string() : std::string(SLIDEPAINT_SOURCE_DIR) + "/Assets/Resources";
    std::string error;
    if (!App::Boot(options, true, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 600; ++i) Engine::Application::Frame();
    allocations = 0;
    for (auto _ : state) CountedFrame();
    Report(state, allocations);
    App::Shutdown();
    BenchBoard::Finish(folder);
}

} // namespace

// A fixed count of frames, so that every run plays long enough to show its swipes and wins.
BENCHMARK(SteadyPlay)->Unit(benchmark::kMicrosecond)->Iterations(200000);
BENCHMARK(SteadyIdle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(RunnerIdle)->ArgName("walls")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_MAIN();
