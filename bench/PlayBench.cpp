// What a level costs the engine when nothing is drawn: the headless runner's share of play.
//   PlayLevel   the Game scene on a 20 x 30 board with 16 walls and 6 enemies, played as a
//               player plays it (see Player): a swipe as soon as the piece stops, NEXT after
//               each win. One iteration is one frame; `x_realtime` is how many seconds of play
//               one second of CPU runs (goal at least 2,000); `swipes`, `captures`, `wins` and
//               `restarts` count what the timed frames did, and a run without a swipe, a
//               capture or a win fails.
//   IdleBoard   the same scene on an open 20 x 30 board that nobody touches (goal 5,000);
//               fails unless the board stood through every frame.
//   WarmBuild   LevelManager::LoadNextLevel on that played board once the pools have grown and
//               the level has been read: the time of one build (goal 0.2 ms) and `allocs`, the
//               heap allocations it makes (goal 0). Frames between builds are not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchBoard.h"
#include "Board/Direction.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "CountingAllocator.h"
#include "Engine/Input.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Flow/GameManager.h"
#include "Levels/ProofTask.h"

namespace {

const Direction Strokes[] = {Direction::Right, Direction::Top,    Direction::Left,  Direction::Top,
                             Direction::Right, Direction::Bottom, Direction::Left,  Direction::Top,
                             Direction::Right, Direction::Top,    Direction::Right, Direction::Bottom};

// A player on the played board: presses the start prompt when it shows and NEXT once the board
// is won; otherwise, once the piece has stopped, swipes the board's solution (the solver's,
// found once), a stroke of 40 px each (down, move the next frame, up the frame after). A
// board not won after three times the solution's swipes is restarted. It counts what it did,
// so that a run which made no swipe or won nothing shows as the failure it is.
struct Player {
    std::vector<Direction> solution;
    size_t next = 0;        // the solution's next swipe in this attempt
    int stroke = 0;         // 0: no stroke under way; 1: the finger is down; 2: it has moved
    long long sinceWin = 0; // swipes since the last win or restart
    double shareBefore = 0.0;
    Engine::Vector2 centre{540.0f, 960.0f}, delta{0.0f};
    long long swipes = 0, captures = 0, wins = 0, restarts = 0;

    static bool PieceAtRest() {
        const PlayerController* controller = PlayerController::instance.Get();
        const PlayerActor* piece = PlayerActor::instance.Get();
        const GameManager* manager = GameManager::Instance();
        return controller && piece && manager && !controller->IsInputDisabled && !controller->isMoving &&
               !piece->IsMoving && manager->IsGameStarted && !manager->IsGameEnded;
    }
    static double Share() {
        const LevelManager* board = LevelManager::instance.Get();
        return board ? board->GetDrawnPercentage() : 0.0;
    }

    void Frame() {
        if (stroke == 1) {
            Engine::Input::QueueTouchMove(0, centre + delta);
            stroke = 2;
        } else if (stroke == 2) {
            Engine::Input::QueueTouchUp(0, centre + delta);
            stroke = 0;
        } else if (Engine::Button::PressBound("StartGame")) {
            next = 0;
            shareBefore = Share();
        } else if (Engine::Button::PressBound("nextbutton")) {
            ++wins;
            next = 0;
            sinceWin = 0;
        } else if (PieceAtRest()) {
            const double share = Share();
            if (share > shareBefore) ++captures; // the last slide closed its trail and painted
            shareBefore = share;
            if (sinceWin >= 3 * static_cast<long long>(std::max<size_t>(solution.size(), 10)) &&
                Engine::Button::PressBound("restrtbutton")) {
                ++restarts;
                sinceWin = 0;
            } else {
                const Direction way = next < solution.size() ? solution[next] : Strokes[swipes % std::size(Strokes)];
                ++next;
                delta = Extentions::GetNormal(way) * 40.0f;
                Engine::Input::QueueTouchDown(0, centre);
                stroke = 1;
                ++swipes;
                ++sinceWin;
            }
        }
        Engine::Application::Frame();
    }

    // The counts as counters of the run, and as one line; a run that did not play fails.
    void Report(benchmark::State& state) const {
        state.counters["swipes"] = static_cast<double>(swipes);
        state.counters["captures"] = static_cast<double>(captures);
        state.counters["wins"] = static_cast<double>(wins);
        state.counters["restarts"] = static_cast<double>(restarts);
        std::printf("PlayLevel played %lld swipes, %lld captures, %lld wins, %lld restarts in %lld frames\n", swipes,
                    captures, wins, restarts, static_cast<long long>(state.iterations()));
        if (swipes == 0 || captures == 0 || wins == 0) state.SkipWithError("the player made no swipe, capture or win");
    }
};

// The swipes that win `level` on the board rules, or none when the solver finds none.
std::vector<Direction> SolutionOf(const LevelModel& level) {
    Levels::ProofTask proof(level);
    proof.Run();
    std::printf("the played board's proof: %s%s%s (%zu swipes)\n", Levels::VerdictName(proof.Verdict()),
                proof.Reason().empty() ? "" : ": ", proof.Reason().c_str(),
                proof.Proven() ? proof.Result().swipes.size() : size_t{0});
    return proof.Proven() ? proof.Result().swipes : std::vector<Direction>{};
}

void RealTimeCounter(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

void PlayLevel(benchmark::State& state) {
    const LevelModel level = BenchBoard::WallsAndEnemies();
    const auto folder = BenchBoard::MakeResources("play-bench", level);
    if (!BenchBoard::StartGame(folder)) {
        state.SkipWithError("the board was not built");
        return;
    }
    Player player;
    player.solution = SolutionOf(level);
    for (int i = 0; i < 2000; ++i) player.Frame(); // into steady play
    const Player warm = player;
    for (auto _ : state) player.Frame();
    RealTimeCounter(state);
    // What the timed frames did.
    player.swipes -= warm.swipes;
    player.captures -= warm.captures;
    player.wins -= warm.wins;
    player.restarts -= warm.restarts;
    player.Report(state);
    BenchBoard::Finish(folder);
}

void IdleBoard(benchmark::State& state) {
    const auto folder = BenchBoard::MakeResources("idle-bench", BenchBoard::OpenLevel(20, 30));
    if (!BenchBoard::StartGame(folder, 120)) {
        state.SkipWithError("the board was not built");
        return;
    }
    const LevelManager* board = LevelManager::instance.Get();
    const long long firstFrame = Engine::Time::frameCount;
    for (auto _ : state) Engine::Application::Frame();
    RealTimeCounter(state);
    // The board stood through every frame, and every iteration was a frame.
    const long long frames = Engine::Time::frameCount - firstFrame;
    state.counters["cells"] = board ? static_cast<double>(board->CellActors.size()) : 0.0;
    if (!LevelManager::instance.Get() || board->CellActors.size() != 600 ||
        frames != static_cast<long long>(state.iterations()))
        state.SkipWithError("the 20 x 30 board did not stand through the frames");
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
    long long builds = 0, made = 0, badBuilds = 0;
    const size_t cells = board->CellActors.size();
    for (auto _ : state) {
        allocations = 0;
        counting = true;
        board->LoadNextLevel(0);
        counting = false;
        made += allocations;
        ++builds;
        badBuilds += board->CellActors.size() != cells || board->EnemyActors.size() != 6;
        state.PauseTiming();
        for (int f = 0; f < 5; ++f) Engine::Application::Frame();
        state.ResumeTiming();
    }
    state.counters["allocs"] = static_cast<double>(made) / static_cast<double>(builds);
    state.counters["builds"] = static_cast<double>(builds);
    state.counters["cells"] = static_cast<double>(cells);
    // Each build stood the whole board again: its cells and its 6 enemies.
    if (cells == 0 || badBuilds > 0) state.SkipWithError("a build did not stand the board");
    BenchBoard::Finish(folder);
}

} // namespace

// A fixed run of frames, long enough for many boards to be won: a short run would prove nothing.
BENCHMARK(PlayLevel)->Unit(benchmark::kMicrosecond)->Iterations(30000);
BENCHMARK(IdleBoard)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(WarmBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
