// Cost of the area capture that runs each time a trail closes, each figure beside its
// reference, on square boards of side 10, 30, 100 and 128, cut (a painted column down the
// middle) and fragmented (random paint and walls; see MakeSpots):
//   Capture      the flood alone (AreaCapture::Run) on the board's spots
//   Reference    its floor: a straightforward breadth-first labelling of the same grid (one
//                queue, a region label per cell, a touches-the-edge-or-a-wall flag per
//                region). `make bench` prints Capture / Reference (goal at most 1.3)
//   GameCapture  the capture as the game runs it (PlayerActor::CalculateAreas in the Game
//                scene: the flood and painting what it captured). Goal: at most 3 x Capture
//   Literal      the rule's list operations word for word (a candidate list searched and
//                erased from, a frontier copied per wave), on the cut board
//   Linear       the piece's way on the same bench board as Literal
// Before timing, Literal and Linear are run on random boards and must paint the same cells
// wherever the outcome does not depend on the seeds, and Capture must find the regions the
// reference finds. Each run reports the `regions` and `cells` it found.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "BenchBoard.h"
#include "Board/AreaCapture.h"
#include "Board/CellActor.h"
#include "Board/Direction.h"
#include "Board/GridPosition.h"
#include "Board/PlayerActor.h"
#include "Engine/Random.h"
#include "Engine/Tween.h"
#include "Vorl/Utility.h"

namespace {

// A board as the capture sees it: cells in build order (column by column), a map of
// positions, and the flags the rule reads and writes.
struct Cell {
    GridPosition position;
    bool IsDrawn = false;
    bool IsVisited = false;
};

struct Board {
    int width = 0, height = 0;
    std::vector<Cell> cells;
    std::vector<int> map; // x * height + y -> index in cells, -1 for a wall

    Board(int w, int h, const std::vector<bool>& walls = {})
        : width(w), height(h), map(static_cast<size_t>(w * h), -1) {
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                if (!walls.empty() && walls[static_cast<size_t>(x * h + y)]) continue;
                map[static_cast<size_t>(x * h + y)] = static_cast<int>(cells.size());
                cells.push_back({{x, y}});
            }
    }
    Cell* At(int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        const int index = map[static_cast<size_t>(x * height + y)];
        return index < 0 ? nullptr : &cells[static_cast<size_t>(index)];
    }
    Cell* Neighbour(const Cell& cell, Direction direction) {
        const GridPosition at = cell.position;
        switch (direction) {
        case Direction::Top: return At(at.x, at.y + 1);
        case Direction::Bottom: return At(at.x, at.y - 1);
        case Direction::Left: return At(at.x - 1, at.y);
        default: return At(at.x + 1, at.y);
        }
    }
    std::vector<bool> Painted() const {
        std::vector<bool> painted;
        for (const Cell& cell : cells) painted.push_back(cell.IsDrawn);
        return painted;
    }
};

// [Literal] The rule's list operations as written.
struct LiteralArea {
    std::vector<Cell*> Cells;
    bool HasWall = false;
};

template <class T>
void RemoveFirst(std::vector<T>& list, const T& item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

void CaptureLiteral(Board& board, std::vector<Cell*>& ground) {
    std::vector<Cell*> candidates;
    for (Cell& cell : board.cells)
        if (!cell.IsDrawn) candidates.push_back(&cell);
    std::vector<LiteralArea> areas;
    while (!candidates.empty()) {
        Cell* seed = Utility::GetRandom(candidates);
        if (!seed) break;
        LiteralArea area;
        std::vector<Cell*> frontier{seed};
        seed->IsVisited = true;
        area.Cells.push_back(seed);
        RemoveFirst(candidates, seed);
        while (!frontier.empty()) {
            const std::vector<Cell*> wave = frontier;
            for (Cell* c : wave) {
                for (Direction d : {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right}) {
                    Cell* n = board.Neighbour(*c, d);
                    if (!n) {
                        area.HasWall = true;
                        continue;
                    }
                    if (n->IsVisited || n->IsDrawn) continue;
                    area.Cells.push_back(n);
                    n->IsVisited = true;
                    frontier.push_back(n);
                    RemoveFirst(candidates, n);
                }
                RemoveFirst(frontier, c);
            }
        }
        areas.push_back(std::move(area));
    }
    auto paint = [&](Cell* cell) {
        ground.push_back(cell);
        cell->IsDrawn = true;
    };
    if (areas.size() > 1) {
        std::stable_sort(areas.begin(), areas.end(), [](const LiteralArea& a, const LiteralArea& b) {
            if (a.HasWall != b.HasWall) return !a.HasWall;
            return a.Cells.size() < b.Cells.size();
        });
        for (size_t i = 0; i + 1 < areas.size(); ++i)
            for (Cell* cell : areas[i].Cells) paint(cell);
        areas.erase(areas.begin(), areas.end() - 1);
    }
    if (!areas.empty()) {
        if (areas.back().HasWall)
            for (Cell* cell : areas.back().Cells) cell->IsVisited = false;
        else
            for (Cell* cell : areas.back().Cells) paint(cell);
    }
}

// [Linear] What the piece does: spots and candidates from the board, the game's flood, paint.
struct LinearCapture {
    AreaCapture capture;
    std::vector<Spot> spots;
    std::vector<int> candidates;

    void Run(Board& board, std::vector<Cell*>& ground) {
        spots.assign(board.map.size(), Spot::None);
        for (size_t p = 0; p < board.map.size(); ++p)
            if (board.map[p] >= 0)
                spots[p] = board.cells[static_cast<size_t>(board.map[p])].IsDrawn ? Spot::Painted : Spot::Unpainted;
        candidates.clear();
        for (const Cell& cell : board.cells)
            if (!cell.IsDrawn) candidates.push_back(cell.position.x * board.height + cell.position.y);
        capture.Run(board.width, board.height, spots, candidates);
        const auto areas = capture.Areas();
        for (size_t a = 0; a < areas.size(); ++a) {
            const bool kept = a + 1 == areas.size() && areas[a].HasWall;
            for (int p : areas[a].Cells) {
                Cell& cell = board.cells[static_cast<size_t>(board.map[static_cast<size_t>(p)])];
                cell.IsVisited = !kept;
                if (kept) continue;
                ground.push_back(&cell);
                cell.IsDrawn = true;
            }
        }
    }
};

// An open side x side board with the middle column painted, as a trail across it leaves it.
Board CutBoard(int side) {
    Board board(side, side);
    for (int y = 0; y < side; ++y) board.At(side / 2, y)->IsDrawn = true;
    return board;
}

// Whether the largest region touching the edge or a wall is unique, so that the outcome does
// not depend on the seeds.
bool OutcomeIsFixed(Board board) {
    std::vector<Cell*> ground;
    LinearCapture linear;
    linear.Run(board, ground);
    const auto areas = linear.capture.Areas();
    if (areas.empty() || !areas.back().HasWall) return true;
    const size_t largest = areas.back().Cells.size();
    return std::count_if(areas.begin(), areas.end(),
                         [largest](const CellArea& area) { return area.HasWall && area.Cells.size() == largest; }) == 1;
}

// Both versions on random boards with walls and paint: they must agree.
void CheckBothAgree() {
    std::srand(7);
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int w = 3 + std::rand() % 12, h = 3 + std::rand() % 12;
        std::vector<bool> walls(static_cast<size_t>(w * h));
        for (size_t i = 0; i < walls.size(); ++i) walls[i] = std::rand() % 10 == 0;
        Board board(w, h, walls);
        for (Cell& cell : board.cells) cell.IsDrawn = std::rand() % 100 < 45;
        if (!OutcomeIsFixed(board)) continue;
        Board literal = board, linear = board;
        std::vector<Cell*> a, b;
        CaptureLiteral(literal, a);
        LinearCapture().Run(linear, b);
        if (literal.Painted() != linear.Painted()) {
            std::fprintf(stderr, "capture versions disagree on trial %d (%d x %d)\n", trial, w, h);
            std::exit(1);
        }
        ++compared;
    }
    std::fprintf(stderr, "capture versions agree on %d random boards\n", compared);
}

void Literal(benchmark::State& state) {
    const Board start = CutBoard(static_cast<int>(state.range(0)));
    std::vector<Cell*> ground;
    Engine::Random::InitState(1);
    for (auto _ : state) {
        Board board = start;
        ground.clear();
        CaptureLiteral(board, ground);
        benchmark::DoNotOptimize(ground.data());
    }
    state.SetComplexityN(state.range(0) * state.range(0));
}

void Linear(benchmark::State& state) {
    const Board start = CutBoard(static_cast<int>(state.range(0)));
    std::vector<Cell*> ground;
    LinearCapture linear;
    Engine::Random::InitState(1);
    for (auto _ : state) {
        Board board = start;
        ground.clear();
        linear.Run(board, ground);
        benchmark::DoNotOptimize(ground.data());
    }
    state.SetComplexityN(state.range(0) * state.range(0));
}

// The boards the flood is timed on, as the capture sees them: spots indexed x * side + y.
//   cut         an open board with the middle column painted, as a trail across it leaves it:
//               two large regions, both touching the edge
//   fragmented  45 % of the cells painted and 5 % walls, at random (the same every run):
//               hundreds of small regions, most of them touching nothing
enum class Pattern { Cut, Fragmented };

std::vector<Spot> MakeSpots(int side, Pattern pattern) {
    std::vector<Spot> spots(static_cast<size_t>(side) * static_cast<size_t>(side), Spot::Unpainted);
    if (pattern == Pattern::Cut) {
        for (int y = 0; y < side; ++y) spots[static_cast<size_t>((side / 2) * side + y)] = Spot::Painted;
        return spots;
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> percent(0, 99);
    for (Spot& spot : spots) {
        const int roll = percent(random);
        spot = roll < 5 ? Spot::None : roll < 50 ? Spot::Painted : Spot::Unpainted;
    }
    return spots;
}

// The reference: what one would write to label the regions and tell which touch the edge or a
// wall. One queue for the board, a region label per cell, one flag per region; regions seeded
// in position order, no random seeds and no ordering.
struct StraightBfs {
    std::vector<int> label, queue;
    std::vector<char> touches;

    int Run(int w, int h, const std::vector<Spot>& spots) {
        const int n = w * h;
        label.assign(static_cast<size_t>(n), -1);
        queue.resize(static_cast<size_t>(n));
        touches.clear();
        int tail = 0;
        for (int start = 0; start < n; ++start) {
            if (spots[static_cast<size_t>(start)] != Spot::Unpainted || label[static_cast<size_t>(start)] >= 0)
                continue;
            const int region = static_cast<int>(touches.size());
            bool touch = false;
            int head = tail;
            queue[static_cast<size_t>(tail++)] = start;
            label[static_cast<size_t>(start)] = region;
            while (head < tail) {
                const int c = queue[static_cast<size_t>(head++)];
                const int x = c / h, y = c - x * h;
                const auto visit = [&](bool inside, int next) {
                    if (!inside || spots[static_cast<size_t>(next)] == Spot::None) {
                        touch = true;
                        return;
                    }
                    if (spots[static_cast<size_t>(next)] != Spot::Unpainted || label[static_cast<size_t>(next)] >= 0)
                        return;
                    label[static_cast<size_t>(next)] = region;
                    queue[static_cast<size_t>(tail++)] = next;
                };
                visit(y + 1 < h, c + 1);
                visit(y > 0, c - 1);
                visit(x > 0, c - h);
                visit(x + 1 < w, c + h);
            }
            touches.push_back(touch);
        }
        return static_cast<int>(touches.size());
    }
};

// The capture must find the regions the reference finds: as many, as large, touching alike.
void CheckFloodAgrees() {
    for (Pattern pattern : {Pattern::Cut, Pattern::Fragmented})
        for (int side : {3, 10, 31, 128}) {
            const std::vector<Spot> spots = MakeSpots(side, pattern);
            StraightBfs bfs;
            const int regions = bfs.Run(side, side, spots);
            std::vector<std::pair<int, bool>> expected, found;
            for (int r = 0; r < regions; ++r)
                expected.push_back({static_cast<int>(std::count(bfs.label.begin(), bfs.label.end(), r)),
                                    bfs.touches[static_cast<size_t>(r)] != 0});
            AreaCapture capture;
            capture.Run(side, side, spots);
            for (const CellArea& area : capture.Areas())
                found.push_back({static_cast<int>(area.Cells.size()), area.HasWall});
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            if (expected != found) {
                std::fprintf(stderr, "the capture's regions differ from the reference's on a %d x %d board\n", side,
                             side);
                std::exit(1);
            }
        }
}

// `regions` and `cells` say what one run found, so that a run that found nothing shows.
void Counters(benchmark::State& state, int regions, int cells) {
    state.counters["regions"] = regions;
    state.counters["cells"] = cells;
    if (regions == 0) state.SkipWithError("no region found");
}

void Capture(benchmark::State& state, Pattern pattern) {
    const int side = static_cast<int>(state.range(0));
    const std::vector<Spot> spots = MakeSpots(side, pattern);
    AreaCapture capture;
    Engine::Random::InitState(1);
    for (auto _ : state) {
        capture.Run(side, side, spots);
        benchmark::DoNotOptimize(capture.Areas().data());
    }
    int cells = 0;
    for (const CellArea& area : capture.Areas()) cells += static_cast<int>(area.Cells.size());
    Counters(state, static_cast<int>(capture.Areas().size()), cells);
}

void Reference(benchmark::State& state, Pattern pattern) {
    const int side = static_cast<int>(state.range(0));
    const std::vector<Spot> spots = MakeSpots(side, pattern);
    StraightBfs bfs;
    int regions = 0;
    for (auto _ : state) benchmark::DoNotOptimize(regions = bfs.Run(side, side, spots));
    Counters(state, regions,
             static_cast<int>(std::count_if(bfs.label.begin(), bfs.label.end(), [](int label) { return label >= 0; })));
}

// The capture as the game runs it: PlayerActor::CalculateAreas on the Game scene's board of
// that side and pattern (walls where the pattern has them, the painted cells the player's
// ground), with everything it does besides the flood: reading the board, painting each
// captured cell (its ground, its look, its rise) and the enemy test. Each iteration paints the
// board afresh, untimed, then times one capture by the clock (the figure is that time).
void GameCapture(benchmark::State& state, Pattern pattern) {
    const int side = static_cast<int>(state.range(0));
    const std::vector<Spot> spots = MakeSpots(side, pattern);
    LevelModel level = BenchBoard::OpenLevel(side, side);
    for (int p = 0; p < side * side; ++p)
        if (spots[static_cast<size_t>(p)] == Spot::None)
            level.WallModels.push_back(
                {{static_cast<float>(p / side), static_cast<float>(p % side), 0.0f}, {0, 0, 0}, {1, 1, 1}});
    const auto folder = BenchBoard::MakeResources("capture-bench", level);
    LevelManager* board = BenchBoard::StartGame(folder, 5);
    PlayerActor* piece = PlayerActor::instance.Get();
    if (!board || !piece || board->Width() != side) {
        state.SkipWithError("the board was not built");
        BenchBoard::Finish(folder);
        return;
    }
    long long painted = 0, captures = 0;
    for (auto _ : state) {
        piece->ResetActor();
        for (const Engine::Ref<CellActor>& cell : board->CellActors) cell->ResetActor();
        Engine::Tween::KillAll();
        for (int p = 0; p < side * side; ++p)
            if (spots[static_cast<size_t>(p)] == Spot::Painted)
                piece->AddCellToPlayer(*board->CellAt(p / side, p % side));
        const size_t before = piece->PlayerCells.size();
        Engine::Random::InitState(1);
        // Only the capture is timed, by the clock around it: pausing the benchmark's own timer
        // costs about half a microsecond a pause, as much as a whole 10 x 10 capture.
        const auto start = std::chrono::steady_clock::now();
        piece->CalculateAreas();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        painted += static_cast<long long>(piece->PlayerCells.size() - before);
        ++captures;
    }
    state.counters["painted"] = static_cast<double>(painted) / static_cast<double>(captures);
    if (painted == 0) state.SkipWithError("the capture painted nothing");
    BenchBoard::Finish(folder);
}

// The board sides every capture figure is taken at.
void Sides(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10)->Arg(30)->Arg(100)->Arg(128)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK_CAPTURE(Capture, cut, Pattern::Cut)->Apply(Sides);
BENCHMARK_CAPTURE(Reference, cut, Pattern::Cut)->Apply(Sides);
BENCHMARK_CAPTURE(Capture, fragmented, Pattern::Fragmented)->Apply(Sides);
BENCHMARK_CAPTURE(Reference, fragmented, Pattern::Fragmented)->Apply(Sides);
BENCHMARK_CAPTURE(GameCapture, cut, Pattern::Cut)->Apply(Sides)->UseManualTime();
BENCHMARK_CAPTURE(GameCapture, fragmented, Pattern::Fragmented)->Apply(Sides)->UseManualTime();
BENCHMARK(Literal)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(Linear)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    CheckBothAgree();
    CheckFloodAgrees();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
