// The area capture's flood: splits the board's unpainted cells into connected regions and
// orders them the way a closed trail paints them. It works on positions (x * height + y), not
// on cell objects, so the piece and the benchmarks share it, and it costs time linear in the
// number of cells: seeds come from a swap-remove list, the flood is one queue, and the regions
// are sorted by counting.
//
// The rule it serves: every region that touches neither the board's edge nor a wall is
// painted; of the regions that do touch, all but the largest are painted. Regions are sorted
// by (touches, size) with a stable sort, so among equally large touching regions the one found
// last is kept; which one that is depends on the seeds, drawn uniformly (Engine::Random) from
// the cells not reached yet. The finder keeps its buffers between runs; one finder per board
// owner, main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// What the capture sees at a board position.
enum class Spot : uint8_t {
    None,      // no cell: a wall stands there
    Unpainted, // a cell that is neither painted nor in the closed trail
    Painted,   // the player's ground
};

// One connected region: its positions in the order the flood reached them (a view into the
// finder's buffer, valid until its next run), and whether some cell of it lacks a neighbour in
// one of the four directions (the board's edge or a wall).
struct CellArea {
    std::span<const int> Cells;
    bool HasWall = false;
};

class AreaCapture {
public:
    // Finds the regions. `spots` has width * height entries indexed x * height + y;
    // `candidates` lists every Unpainted position exactly once, in the board's cell order.
    void Run(int width, int height, std::span<const Spot> spots, std::span<const int> candidates);

    // The regions in painting order: paint every one but the last, then paint the last only
    // when it touches nothing. Empty when there was nothing unpainted.
    std::span<const CellArea> Areas() const { return _sorted; }

private:
    struct Found {
        int begin = 0;
        int count = 0;
        bool hasWall = false;
    };
    void SortFound(int cellCount);

    std::vector<int> _remaining; // candidates not reached yet, in no particular order
    std::vector<int> _slot;      // per position: index in _remaining, or -1 once reached / not a candidate
    std::vector<int> _order;     // flood order, one region after another
    std::vector<Found> _found;   // regions in the order they were found
    std::vector<Found> _ordered; // regions in painting order
    std::vector<int> _counts;    // counting-sort buckets
    std::vector<CellArea> _sorted;
};
