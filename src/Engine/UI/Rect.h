// An axis-aligned rectangle in screen pixels (origin bottom-left): the result of laying out a
// RectTransform, and what hit tests use. Contains() takes the left and bottom edges in and
// leaves the right and top edges out, so two rectangles side by side never both hold a point.
#pragma once

#include "Engine/Math.h"

namespace Engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }
    bool IsEmpty() const { return !(width > 0.0f) || !(height > 0.0f); }
    bool Contains(const Vector2& point) const {
        return !IsEmpty() && point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    static Rect MinMax(const Vector2& min, const Vector2& max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Engine
