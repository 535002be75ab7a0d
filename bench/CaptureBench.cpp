// Cost of the area capture that runs each time a trail closes: the game's linear flood
// (Board/AreaCapture) against a straightforward version that follows the rule's list
// operations word for word (a candidate list searched and erased from, a frontier copied per
// wave, removals by search). Both run on open square boards cut by a painted trail down the
// middle column; compare the two figures of each size, and how each grows with the size.
// Before timing, both are run on random boards and must paint the same cells wherever the
// outcome does not depend on the seeds.
//   Capture     the flood alone (AreaCapture::Run) on the cut board's spots and candidates
//   PlainFlood  its floor: a plain breadth-first flood fill that labels the same regions from
//               the same spots, with no seeds, no wall test and no ordering. The table of
//               `make bench` prints Capture / PlainFlood per size (goal at most 1.3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Board/AreaCapture.h"
#include "Board/Direction.h"
#include "Board/GridPosition.h"
#include "Engine/Random.h"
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
    if (areas.size() < 2 || !areas.back().HasWall) return true;
    return areas[areas.size() - 2].Cells.size() != areas.back().Cells.size() || !areas[areas.size() - 2].HasWall;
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

// The cut board as the flood sees it: spots and candidates in the board's cell order.
struct Spots {
    int width = 0, height = 0;
    std::vector<Spot> spots;
    std::vector<int> candidates;
    explicit Spots(int side) : width(side), height(side) {
        Board board = CutBoard(side);
        spots.assign(board.map.size(), Spot::None);
        for (const Cell& cell : board.cells) {
            const int p = cell.position.x * side + cell.position.y;
            spots[static_cast<size_t>(p)] = cell.IsDrawn ? Spot::Painted : Spot::Unpainted;
            if (!cell.IsDrawn) candidates.push_back(p);
        }
    }
};

// Labels every unpainted region, seeds taken in position order, one queue for the board.
struct PlainFloodFill {
    std::vector<int> label, queue;
    int Run(const Spots& board) {
        const int w = board.width, h = board.height;
        label.assign(board.spots.size(), -1);
        queue.resize(board.spots.size());
        int regions = 0;
        for (int start = 0; start < w * h; ++start) {
            if (board.spots[static_cast<size_t>(start)] != Spot::Unpainted || label[static_cast<size_t>(start)] >= 0)
                continue;
            int head = 0, tail = 0;
            queue[tail++] = start;
            label[static_cast<size_t>(start)] = regions;
            while (head < tail) {
                const int c = queue[head++];
                const int x = c / h, y = c % h;
                auto visit = [&](int nx, int ny) {
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
                    const int n = nx * h + ny;
                    if (board.spots[static_cast<size_t>(n)] != Spot::Unpainted || label[static_cast<size_t>(n)] >= 0)
                        return;
                    label[static_cast<size_t>(n)] = regions;
                    queue[tail++] = n;
                };
                visit(x, y + 1);
                visit(x, y - 1);
                visit(x - 1, y);
                visit(x + 1, y);
            }
            ++regions;
        }
        return regions;
    }
};

void Capture(benchmark::State& state) {
    const Spots board(static_cast<int>(state.range(0)));
    AreaCapture capture;
    Engine::Random::InitState(1);
    for (auto _ : state) {
        capture.Run(board.width, board.height, board.spots, board.candidates);
        benchmark::DoNotOptimize(capture.Areas().data());
    }
}

void PlainFlood(benchmark::State& state) {
    const Spots board(static_cast<int>(state.range(0)));
    PlainFloodFill flood;
    for (auto _ : state) benchmark::DoNotOptimize(flood.Run(board));
}

} // namespace

BENCHMARK(Capture)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainFlood)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(Literal)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(Linear)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    CheckBothAgree();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
