// A cell coordinate on the board: column x (to the right) and row y (upward), cell (x, y)
// centred at world (x, y, 0). A plain value, copied freely; its text form "x,y" is what logs
// and level tools print. Also the record of the level file's Dimensions and painted lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct GridPosition {
    int32_t x = 0;
    int32_t y = 0;

    constexpr GridPosition() = default;
    constexpr GridPosition(int32_t column, int32_t row) : x(column), y(row) {}

    friend constexpr bool operator==(const GridPosition&, const GridPosition&) = default;

    // (x * 397) XOR y in wrapping 32-bit arithmetic; (0, 397) and (1, 0) share 397.
    constexpr int32_t HashCode() const {
        return static_cast<int32_t>((static_cast<uint32_t>(x) * 397u) ^ static_cast<uint32_t>(y));
    }
    // "3,-1": plain decimals, no space.
    std::string ToString() const { return std::to_string(x) + "," + std::to_string(y); }

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

template <>
struct std::hash<GridPosition> {
    size_t operator()(const GridPosition& position) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(position.HashCode()));
    }
};
