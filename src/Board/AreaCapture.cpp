#include "Board/AreaCapture.h"

#include <algorithm>
#include <cassert>

#include "Engine/Random.h"

namespace {
// Below this many regions a plain stable sort is cheaper than clearing the buckets.
constexpr size_t CountingSortFrom = 32;
} // namespace

void AreaCapture::Run(int width, int height, std::span<const Spot> spots, std::span<const int> candidates) {
    const int cellCount = width * height;
    assert(static_cast<int>(spots.size()) == cellCount && "one spot per board position");
    _slot.assign(static_cast<size_t>(cellCount), -1);
    _remaining.assign(candidates.begin(), candidates.end());
    for (int i = 0; i < static_cast<int>(_remaining.size()); ++i) {
        assert(spots[_remaining[i]] == Spot::Unpainted && "candidates are the unpainted positions");
        _slot[_remaining[i]] = i;
    }
    _order.clear();
    _found.clear();

    // Takes a position out of the remaining candidates in constant time.
    auto take = [this](int position) {
        const int at = _slot[position];
        const int last = _remaining.back();
        _remaining[at] = last;
        _slot[last] = at;
        _remaining.pop_back();
        _slot[position] = -1;
        _order.push_back(position);
    };

    while (!_remaining.empty()) {
        const int seed = _remaining[Engine::Random::Range(0, static_cast<int>(_remaining.size()))];
        Found area;
        area.begin = static_cast<int>(_order.size());
        take(seed);
        // Breadth first; neighbours in the order Top, Bottom, Left, Right.
        for (int head = area.begin; head < static_cast<int>(_order.size()); ++head) {
            const int c = _order[head];
            const int x = c / height, y = c % height;
            const int neighbours[4][2] = {{x, y + 1}, {x, y - 1}, {x - 1, y}, {x + 1, y}};
            for (const auto& [nx, ny] : neighbours) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                    area.hasWall = true;
                    continue;
                }
                const int n = nx * height + ny;
                if (spots[n] == Spot::None) {
                    area.hasWall = true;
                    continue;
                }
                if (_slot[n] >= 0) take(n); // unpainted and not reached yet
            }
        }
        area.count = static_cast<int>(_order.size()) - area.begin;
        _found.push_back(area);
    }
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
        _ordered.assign(_found.begin(), _found.end());
        std::stable_sort(_ordered.begin(), _ordered.end(), [&](const Found& a, const Found& b) { return key(a) < key(b); });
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
