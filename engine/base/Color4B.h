// A colour with alpha, four 8-bit channels (straight, not premultiplied).
#pragma once

#include <cstdint>

#include "engine/base/Color3B.h"

namespace cw {

// Stores each channel as a byte and starts out as opaque white, so a default Color4B tints nothing
// when it is multiplied in.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Explicit, so a Color3B never turns into an opaque Color4B unnoticed; rgb() goes the other
    // way and drops the alpha.
    constexpr explicit Color4B(const Color3B& c, uint8_t a_ = 255)
        : r(c.r), g(c.g), b(c.b), a(a_) {}

    [[nodiscard]] constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }

    static const Color4B WHITE;
    static const Color4B BLACK;
    static const Color4B RED;
    static const Color4B GREEN;
    static const Color4B BLUE;
    static const Color4B YELLOW;
    static const Color4B GRAY;
};

// Defined after the struct because Color4B is still incomplete inside its own body; inline lets
// many sources include it.
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::RED{255, 0, 0, 255};
inline constexpr Color4B Color4B::GREEN{0, 255, 0, 255};
inline constexpr Color4B Color4B::BLUE{0, 0, 255, 255};
inline constexpr Color4B Color4B::YELLOW{255, 255, 0, 255};
inline constexpr Color4B Color4B::GRAY{166, 166, 166, 255};

}  // namespace cw
