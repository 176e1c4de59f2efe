// Contrast of colour pairs by relative luminance (sRGB), and the theme's text and icon
// colours paired with the colours they are drawn on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Color3B.h"

class ColorThemeData;

class ColorContrast {
public:
    ColorContrast() = delete;

    // Text needs this much against its background, icons and large digits `LARGE`.
    static constexpr float TEXT = 4.5f;
    static constexpr float LARGE = 3.f;

    // 0 (black) to 1 (white).
    static double luminance(const cw::Color3B& c);
    // 1 to 21, the same both ways round.
    static double ratio(const cw::Color3B& a, const cw::Color3B& b);

    struct Against {
        cw::Color3B color;
        float minimum;
    };
    // The colour nearest `color` (mixed towards black or towards white, the smaller change)
    // that reaches every minimum; `color` itself when it does already, black or white when
    // nothing does.
    static cw::Color3B nearestPassing(const cw::Color3B& color, const std::vector<Against>& others);

    // A colour drawn on another: text (an outlined text passes on its fill or its outline),
    // an icon or large digits.
    struct Pair {
        std::string what;        // "SettingItemFontColor on SettingItemBgColor"
        std::vector<int> front;  // colour indexes of the front (fill, outline)
        int back;                // colour index of what it is drawn on
        float minimum;
    };
    // Every pair the screens draw, by colour index (0 to 44, the theme's field order).
    static const std::vector<Pair>& themePairs();
    // The pair's ratio in a theme (the best of its front colours).
    static double pairRatio(const ColorThemeData& theme, const Pair& pair);

    // One colour checked against every colour it is drawn with.
    struct Check {
        bool checked = false;  // false: the colour is in no pair
        double ratio = 21.0;   // of the pair furthest below its minimum (or nearest to it)
        float minimum = 0.f;
        cw::Color3B partner;  // the other colour of that pair
        cw::Color3B fix;      // the nearest colour that passes every pair
        [[nodiscard]] bool passes() const { return !checked || ratio >= minimum; }
    };
    // `indexes` are the colour indexes that hold this one colour (a colour may set several).
    static Check check(const std::array<cw::Color3B, 45>& colors, const std::vector<int>& indexes);
};
