// The area capture's flood: splits the board's unpainted cells into connected regions and
// orders them the way a closed trail paints them. It works on positions (x * height + y), not
// on cell objects, so the piece and the benchmarks share it, and it costs about what a plain
// breadth-first labelling of the same grid costs: the board is copied once into a grid with a
// border of walls (so the flood needs no edge tests and no division), the flood is one queue,
// and the painting order is two passes over the regions.
//
// The rule it serves: every region that touches neither the board's edge nor a wall is
// painted; of the regions that do touch, all but the largest are painted. When several
// touching regions share the largest size, the one kept is drawn uniformly among them
// (Engine::Random, one draw for the tie; no draw without one). The finder keeps its buffers
// between runs; one finder per board owner, main thread only.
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

// One connected region: its positions in the order the flood reached them from its first cell
// (a view into the finder's buffer, valid until its next run), and whether some cell of it
// lacks a neighbour in one of the four directions (the board's edge or a wall).
struct CellArea {
    std::span<const int> Cells;
    bool HasWall = false;
};

class AreaCapture {
public:
    // Finds the regions. `spots` has width * height entries indexed x * height + y.
    void Run(int width, int height, std::span<const Spot> spots);
    // The same; `candidates`, every Unpainted position exactly once, is only checked against
    // the spots in debug builds (the flood finds the unpainted cells itself).
    void Run(int width, int height, std::span<const Spot> spots, std::span<const int> candidates);

    // The regions in painting order: paint every one but the last, then paint the last only
    // when it touches nothing. The regions that touch nothing come first, then those that
    // touch, each group in the order found, and the largest touching region last (the one
    // kept). Empty when there was nothing unpainted.
    std::span<const CellArea> Areas() const { return _sorted; }

private:
    struct Found {
        int begin = 0;
        int count = 0;
        bool hasWall = false;
    };
    // Puts the found regions in painting order into _sorted.
    void Order();

    std::vector<Spot> _grid;   // the spots inside a border of walls; a reached cell reads Painted
    std::vector<int> _queue;   // flood order as positions in _grid
    std::vector<int> _order;   // the same cells as board positions
    std::vector<Found> _found; // regions in the order they were found
    std::vector<CellArea> _sorted;
};
