/*
 * Works out the bounds of a mapped rectangle, and composes, inverts and builds transforms. Each
 * function returns a new value and leaves its operands unchanged.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace cw {

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are mapped, because after a rotation or a negative scale any of them can be
    // the extreme one.
    const Vec2 p0 = apply(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 p1 = apply(Vec2(r.getMaxX(), r.getMinY()));
    const Vec2 p2 = apply(Vec2(r.getMinX(), r.getMaxY()));
    const Vec2 p3 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    const float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    const float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    const float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    const float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::concat(const AffineTransform& f) const {
    // The offset of f passes through this transform's linear part: scaling by 2 after a move of 3
    // along x gives tx = 6.
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        log("AffineTransform::invert: singular transform (a zero scale?); using identity");
        return IDENTITY;
    }
    const float ia = d / det;
    const float ib = -b / det;
    const float ic = -c / det;
    const float id = a / det;
    // The old offset goes through the inverted linear part and changes sign: with scale 2 and tx =
    // 6, ia is 0.5 and the new tx is -3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

AffineTransform AffineTransform::rotation(float radians) {
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    return {co, s, -s, co, 0.f, 0.f};
}

}  // namespace cw
