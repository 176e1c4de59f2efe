// An axis-aligned rectangle: origin is the bottom-left corner (y up).
#pragma once

#include <algorithm>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace cw {

// Stores a corner and a size and derives the edges and midpoints on demand, so they can't fall out
// of step with origin and size. The tests and the union work on those edges and expect width and
// height not to be negative.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    [[nodiscard]] constexpr float getMinX() const { return origin.x; }
    [[nodiscard]] constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float getMinY() const { return origin.y; }
    [[nodiscard]] constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    [[nodiscard]] constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    [[nodiscard]] constexpr bool containsPoint(const Vec2& p) const {
        // A point on an edge shared by two rectangles is in both: x = 10 lies in 0..10 and in
        // 10..20.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis. The comparisons are strict, so rectangles that merely
        // touch, such as 0..10 and 10..20, intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    [[nodiscard]] Rect unionWithRect(const Rect& r) const {
        // An empty rectangle still counts as a point: joining ZERO with {5, 5, 10, 10} gives {0,
        // 0, 15, 15}.
        const float x0 = std::min(getMinX(), r.getMinX());
        const float y0 = std::min(getMinY(), r.getMinY());
        const float x1 = std::max(getMaxX(), r.getMaxX());
        const float y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};

}  // namespace cw
