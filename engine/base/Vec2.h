// A point or a displacement in design units (x right, y up).
#pragma once

#include <cmath>

namespace cw {

// Does component-wise float arithmetic for points, displacements and anchors alike. The operators
// return new values, apart from the compound assignments, which change the vector in place.
// Nothing checks for a zero divisor.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; use fuzzyEquals for coordinates that come out of arithmetic.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    // The length of the difference: (1, 1) to (4, 5) gives (-3, -4), so 5.
    [[nodiscard]] float distance(const Vec2& o) const { return (*this - o).length(); }
    [[nodiscard]] constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // True when both coordinates are within `epsilon` of o's.
    [[nodiscard]] bool fuzzyEquals(const Vec2& o, float epsilon) const {
        // Tests a square, not a circle: with epsilon 3, (3, 3) matches (0, 0) although it is about
        // 4.24 away. The bound itself counts as a match.
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};
// Anchors are fractions of a box's width and height, with y up, so the top anchors have y = 1 and
// the bottom ones y = 0.
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.f, 1.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.f};

}  // namespace cw
