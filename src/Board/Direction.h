// The four ways the piece can travel, and their unit vectors in the board plane. `None` is a
// swipe that named no direction; it points like `Left` so that a stray None never yields a
// zero velocity in the movement step.
#pragma once

#include <cstdint>

#include "Engine/Math.h"

enum class Direction : int32_t { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

struct Extentions {
    Extentions() = delete;

    static Engine::Vector2 GetNormal(Direction direction) {
        switch (direction) {
        case Direction::Top: return {0.0f, 1.0f};
        case Direction::Bottom: return {0.0f, -1.0f};
        case Direction::Right: return {1.0f, 0.0f};
        case Direction::Left:
        case Direction::None: break;
        }
        return {-1.0f, 0.0f};
    }
};
