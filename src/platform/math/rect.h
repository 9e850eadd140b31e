#pragma once

#include "platform/math/vector.h"

namespace stage {

/// An axis-aligned rectangle; (x, y) is its lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromCorners(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return min() + size() * 0.5f; }

    /// Edges included.
    bool Contains(Vec2 point) const { return point.x >= x && point.x <= max().x && point.y >= y && point.y <= max().y; }

    bool operator==(const Rect&) const = default;
};

}  // namespace stage
