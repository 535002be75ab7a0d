#include "Board/AreaCapture.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "Engine/Random.h"

void AreaCapture::Run(int width, int height, std::span<const Spot> spots, std::span<const int> candidates) {
#ifndef NDEBUG
    const auto unpainted = std::count(spots.begin(), spots.end(), Spot::Unpainted);
    assert(static_cast<long>(candidates.size()) == static_cast<long>(unpainted) && "one candidate per unpainted cell");
    for (int p : candidates) assert(spots[static_cast<size_t>(p)] == Spot::Unpainted && "candidates are unpainted");
#else
    (void)candidates;
#endif
    Run(width, height, spots);
}

void AreaCapture::Run(int width, int height, std::span<const Spot> spots) {
    const int cellCount = width * height;
    assert(static_cast<int>(spots.size()) == cellCount && "one spot per board position");
    // The board inside a border of walls, column by column: a step to a neighbour is a fixed
    // offset, and a step off the board lands on a wall, which is what the rule counts it as.
    const int stride = height + 2;
    const size_t padded = static_cast<size_t>(width + 2) * static_cast<size_t>(stride);
    _grid.resize(padded);
    Spot* const grid = _grid.data();
    std::fill(grid, grid + stride, Spot::None);
    std::fill(grid + static_cast<size_t>(width + 1) * stride, grid + padded, Spot::None);
    for (int x = 0; x < width; ++x) {
        Spot* column = grid + static_cast<size_t>(x + 1) * stride;
        column[0] = Spot::None;
        if (height > 0)
            std::memcpy(column + 1, spots.data() + static_cast<size_t>(x) * height, static_cast<size_t>(height));
        column[height + 1] = Spot::None;
    }
    _queue.resize(static_cast<size_t>(cellCount));
    _order.resize(static_cast<size_t>(cellCount));
    _found.clear();
    int* const queue = _queue.data();
    int* const order = _order.data();
    int reached = 0;

    // Each region is flooded from its first cell in board order, breadth first, neighbours in
    // the order Top, Bottom, Left, Right. A reached cell is marked Painted in the copy, so it
    // is never taken twice; the queue holds grid positions, `order` the board positions.
    for (int x = 0; x < width; ++x) {
        const int columnStart = (x + 1) * stride + 1;
        for (int y = 0; y < height; ++y) {
            const int start = columnStart + y;
            if (grid[start] != Spot::Unpainted) continue;
            Found area;
            area.begin = reached;
            grid[start] = Spot::Painted;
            queue[reached] = start;
            order[reached] = x * height + y;
            ++reached;
            bool hasWall = false;
            for (int head = area.begin; head < reached; ++head) {
                const int c = queue[head], at = order[head];
                const auto visit = [&](int step, int boardStep) {
                    const Spot spot = grid[c + step];
                    if (spot == Spot::Unpainted) {
                        grid[c + step] = Spot::Painted;
                        queue[reached] = c + step;
                        order[reached] = at + boardStep;
                        ++reached;
                    } else {
                        hasWall |= spot == Spot::None;
                    }
                };
                visit(1, 1);
                visit(-1, -1);
                visit(-stride, -height);
                visit(stride, height);
            }
            area.count = reached - area.begin;
            area.hasWall = hasWall;
            _found.push_back(area);
        }
    }
    Order();
}

void AreaCapture::Order() {
    // The largest of the regions that touch the edge or a wall, and how many share its size.
    int largest = -1, tied = 0;
    for (const Found& area : _found) {
        if (!area.hasWall) continue;
        if (area.count > largest) {
            largest = area.count;
            tied = 1;
        } else if (area.count == largest) {
            ++tied;
        }
    }
    // The one kept: the largest, or one drawn uniformly among the largest.
    int keep = tied > 1 ? Engine::Random::Range(0, tied) : 0;
    const Found* kept = nullptr;
    for (const Found& area : _found)
        if (area.hasWall && area.count == largest && keep-- == 0) {
            kept = &area;
            break;
        }
    _sorted.clear();
    _sorted.reserve(_found.size());
    auto emit = [this](const Found& area) {
        _sorted.push_back(
            {std::span<const int>(_order).subspan(static_cast<size_t>(area.begin), static_cast<size_t>(area.count)),
             area.hasWall});
    };
    for (const Found& area : _found)
        if (!area.hasWall) emit(area);
    for (const Found& area : _found)
        if (area.hasWall && &area != kept) emit(area);
    if (kept) emit(*kept);
}
