#include "Board/AreaCapture.h"

#include <algorithm>
#include <cassert>

#include "Engine/Random.h"

namespace {
// Below this many regions a plain stable sort is cheaper than clearing the buckets.
constexpr size_t CountingSortFrom = 32;
} // namespace

// What _slot holds for a position that is not a candidate still to reach.
constexpr int NotCandidate = -1; // painted, or reached already
constexpr int NoCell = -2;       // a wall stands there

void AreaCapture::Run(int width, int height, std::span<const Spot> spots, std::span<const int> candidates) {
    const int cellCount = width * height;
    assert(static_cast<int>(spots.size()) == cellCount && "one spot per board position");
    // One table answers both questions of the flood: is the neighbour a wall, and is it a
    // candidate not reached yet (then its index in _remaining).
    _slot.resize(static_cast<size_t>(cellCount));
    for (int p = 0; p < cellCount; ++p) _slot[p] = spots[p] == Spot::None ? NoCell : NotCandidate;
    _remaining.assign(candidates.begin(), candidates.end());
    const int candidateCount = static_cast<int>(_remaining.size());
    for (int i = 0; i < candidateCount; ++i) {
        assert(spots[_remaining[i]] == Spot::Unpainted && "candidates are the unpainted positions");
        _slot[_remaining[i]] = i;
    }
    _order.resize(static_cast<size_t>(candidateCount));
    _found.clear();
    int* const order = _order.data();
    int* const slot = _slot.data();
    int* const remaining = _remaining.data();
    int left = candidateCount, reached = 0;

    // Takes a position out of the remaining candidates in constant time (swap with the last).
    auto take = [&](int position) {
        const int at = slot[position];
        const int last = remaining[--left];
        remaining[at] = last;
        slot[last] = at;
        slot[position] = NotCandidate;
        order[reached++] = position;
    };
    // Looks at one neighbour: a wall marks the region, a candidate joins it.
    auto visit = [&](int n, bool& hasWall) {
        const int s = slot[n];
        if (s >= 0) take(n);
        else if (s == NoCell)
            hasWall = true;
    };

    while (left > 0) {
        const int seed = remaining[Engine::Random::Range(0, left)];
        Found area;
        area.begin = reached;
        take(seed);
        // Breadth first; neighbours in the order Top, Bottom, Left, Right.
        for (int head = area.begin; head < reached; ++head) {
            const int c = order[head];
            const int x = c / height, y = c - x * height;
            if (y + 1 < height) visit(c + 1, area.hasWall);
            else
                area.hasWall = true;
            if (y > 0) visit(c - 1, area.hasWall);
            else
                area.hasWall = true;
            if (x > 0) visit(c - height, area.hasWall);
            else
                area.hasWall = true;
            if (x + 1 < width) visit(c + height, area.hasWall);
            else
                area.hasWall = true;
        }
        area.count = reached - area.begin;
        _found.push_back(area);
    }
    _remaining.clear();
    SortFound(cellCount);
}

void AreaCapture::SortFound(int cellCount) {
    // Key: regions that touch nothing first, then by size; equal keys keep their finding order.
    auto key = [cellCount](const Found& area) { return (area.hasWall ? cellCount + 1 : 0) + area.count; };
    _sorted.clear();
    _sorted.reserve(_found.size());
    auto emit = [this](const Found& area) {
        _sorted.push_back({std::span<const int>(_order).subspan(area.begin, area.count), area.hasWall});
    };
    if (_found.size() < CountingSortFrom) {
        // A few areas: an insertion sort, stable without the buffer a stable sort takes from
        // the heap at every capture.
        _ordered.assign(_found.begin(), _found.end());
        for (size_t i = 1; i < _ordered.size(); ++i)
            for (size_t j = i; j > 0 && key(_ordered[j]) < key(_ordered[j - 1]); --j)
                std::swap(_ordered[j], _ordered[j - 1]);
        for (const Found& area : _ordered) emit(area);
        return;
    }
    const size_t keys = 2 * static_cast<size_t>(cellCount) + 2;
    _counts.assign(keys + 1, 0);
    for (const Found& area : _found) ++_counts[key(area) + 1];
    for (size_t k = 1; k <= keys; ++k) _counts[k] += _counts[k - 1];
    _ordered.resize(_found.size());
    for (const Found& area : _found) _ordered[_counts[key(area)]++] = area;
    for (const Found& area : _ordered) emit(area);
}
