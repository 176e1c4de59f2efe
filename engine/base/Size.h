// A width and a height in design units.
#pragma once

namespace cw {

// Works on width and height independently, with no clamping, so a subtraction can leave a negative
// side.
struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    // Exact float comparison without tolerance; a size that was scaled and scaled back may differ
    // from the one it started as.
    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.f, 0.f};

}  // namespace cw
