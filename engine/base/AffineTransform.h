// A 2D affine transform:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace cw {

struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    [[nodiscard]] Vec2 apply(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // The axis-aligned bounds of the transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;
    // this after `first`: result.apply(p) == apply(first.apply(p)).
    [[nodiscard]] AffineTransform concat(const AffineTransform& first) const;
    // The inverse; identity (and a log line) when the transform is singular.
    [[nodiscard]] AffineTransform invert() const;
    [[nodiscard]] bool isIdentity() const {
        return a == 1.f && b == 0.f && c == 0.f && d == 1.f && tx == 0.f && ty == 0.f;
    }

    static AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    // Counter-clockwise by `radians` (y up).
    static AffineTransform rotation(float radians);

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace cw
