/*
 * Measures how well colours stand out from each other and proposes replacements for those that
 * don't. Luminance feeds the contrast ratio, and the ratio drives both the search for a passing
 * colour and the check of a theme. The check walks a fixed table of front and back colour indexes,
 * collects the partners that constrain the chosen colour, and hands them to the search for a fix.
 * The table relies on the field order of CW_THEME_COLORS, so a change to that list must be matched
 * here.
 */
#include "kit/ColorContrast.h"

#include <algorithm>
#include <cmath>

#include "kit/ColorThemeData.h"

namespace {

// Turns an sRGB byte into linear light: a straight line near black and a power curve above it.
// Byte 10 is 0.0392 and takes the line, byte 11 is 0.0431 and takes the curve.
double channel(unsigned char v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Moves each channel the fraction t of its way to `to`. For v = 100, to = 255 and t = 0.5 this
// gives 177.5, rounded to 178. With t from 0 to 1 the result stays between v and `to`, so the cast
// can't wrap.
cw::Color3B mixTowards(const cw::Color3B& c, double t, int to) {
    auto one = [&](unsigned char v) {
        return static_cast<unsigned char>(std::lround(v + (to - v) * t));
    };
    return cw::Color3B{one(c.r), one(c.g), one(c.b)};
}

// An empty list passes, which makes nearestPassing return its input when there are no constraints.
bool passes(const cw::Color3B& c, const std::vector<ColorContrast::Against>& others) {
    return std::all_of(others.begin(), others.end(), [&](const ColorContrast::Against& o) {
        return ColorContrast::ratio(c, o.color) >= o.minimum;
    });
}

// Names generated from the theme's own colour list, so a position here is the colour index used in
// Pair.
const char* const kStems[] = {
#define CW_THEME_STEM(stem, kind, dr, dg, db) #stem,
    CW_THEME_COLORS(CW_THEME_STEM)
#undef CW_THEME_STEM
};

}  // namespace

double ColorContrast::luminance(const cw::Color3B& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double ColorContrast::ratio(const cw::Color3B& a, const cw::Color3B& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the divisor above zero for black. White on black gives 1.05 / 0.05 = 21, the
    // largest ratio, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

cw::Color3B ColorContrast::nearestPassing(const cw::Color3B& color,
                                          const std::vector<Against>& others) {
    if (passes(color, others)) {
        return color;
    }
    cw::Color3B best = color;
    int bestDistance = -1;
    // Tries the way to black and the way to white in steps of one percent. Step 100 is the pure
    // end colour, so a direction without a result fails even there.
    for (int to : {0, 255}) {
        for (int step = 1; step <= 100; ++step) {
            const cw::Color3B c = mixTowards(color, step / 100.0, to);
            if (!passes(c, others)) {
                continue;
            }
            const int dr = c.r - color.r;
            const int dg = c.g - color.g;
            const int db = c.b - color.b;
            const int d = dr * dr + dg * dg + db * db;
            // The squared RGB distance decides between the two directions. The comparison is
            // strict, so on a tie the darker candidate, found first, stays.
            if (bestDistance < 0 || d < bestDistance) {
                best = c;
                bestDistance = d;
            }
            // Further steps in the same direction only move the channels further from the
            // original, so the first passing step is the nearest one.
            break;
        }
    }
    if (bestDistance < 0) {
        // Nothing passes every minimum: the end with the better worst ratio.
        auto worst = [&](const cw::Color3B& c) {
            double w = 21.0;
            for (const Against& o : others) {
                // Dividing by the minimum puts different requirements on one scale: 3.6 against
                // 4.5 scores 0.8, while 3.3 against 3 scores 1.1. The smallest score is the one
                // that counts.
                w = std::min(w, ratio(c, o.color) / o.minimum);
            }
            return w;
        };
        const cw::Color3B black{0, 0, 0};
        const cw::Color3B white{255, 255, 255};
        return worst(black) >= worst(white) ? black : white;
    }
    return best;
}

const std::vector<ColorContrast::Pair>& ColorContrast::themePairs() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<Pair> pairs = [] {
        // Colour indexes in the theme's field order.
        enum {
            // The values must match the positions in CW_THEME_COLORS, from 0 for LayerBg to 44 for
            // GridEdit. A colour inserted in the list but not here would shift the later pairs
            // onto wrong colours.
            LayerBg = 0,
            LayerTitle,
            LayerTitleOutline,
            LayerInfo,
            PanelBg,
            PanelTitle,
            PanelTitleOutline,
            PanelInfo,
            BtnNor,
            BtnDow,
            BtnDis,
            BtnStr,
            BtnStrOutline,
            ToggleNor,
            ToggleSelect,
            ToggleNorFont,
            ToggleSelectFont,
            SwitchOn,
            SwitchOff,
            BtnBg,
            LockedBg,
            UnlockBg,
            LockedIcon,
            UnlockIcon,
            LevelInfo,
            SettingBg,
            SettingFont,
            PropNor,
            PropWarn,
            PropFont,
            LeftBg,
            LeftFont,
            GridPanelBg,
            GridSelectBorder,
            GridNormal,
            GridSelect,
            GridSameNum,
            GridSameArea,
            GridConflict,
            GridError,
            GridNum,
            GridNumOutline,
            GridNote,
            GridUnedit,
            GridEdit
        };
        const struct {
            std::vector<int> front;
            int back;
            float minimum;
        } rows[] = {
            {{LayerInfo}, LayerBg, TEXT},
            {{PanelInfo}, PanelBg, TEXT},
            {{BtnStr}, BtnNor, TEXT},
            {{ToggleNorFont}, ToggleNor, TEXT},
            {{ToggleSelectFont}, ToggleSelect, TEXT},
            {{SettingFont}, SettingBg, TEXT},
            {{LevelInfo}, UnlockBg, TEXT},
            {{LevelInfo}, LockedBg, TEXT},
            {{PropFont}, PropNor, TEXT},
            {{PropFont}, PropWarn, TEXT},
            {{LeftFont}, LeftBg, TEXT},
            {{GridNote}, GridNormal, TEXT},
            {{GridNote}, GridSelect, TEXT},
            {{GridNote}, GridSameArea, TEXT},
            {{LayerTitle, LayerTitleOutline}, LayerBg, LARGE},
            {{PanelTitle, PanelTitleOutline}, PanelBg, LARGE},
            {{BtnNor}, LayerBg, LARGE},
            {{GridNum}, GridNormal, LARGE},
            {{GridNum}, GridSelect, LARGE},
            {{GridNum}, GridSameNum, LARGE},
            {{GridNum}, GridSameArea, LARGE},
            {{GridNum}, GridConflict, LARGE},
            {{GridNum}, GridError, LARGE},
            {{GridNum}, GridUnedit, LARGE},
            {{GridNum}, GridEdit, LARGE},
        };
        std::vector<Pair> out;
        for (const auto& row : rows) {
            // Names a pair by its stems, as in "LayerTitleFontColor/LayerTitleOutlineColor on
            // LayerBgColor". Only the first two front entries are named, and no row has more.
            std::string what = kStems[row.front[0]];
            if (row.front.size() > 1) {
                what.append("/").append(kStems[row.front[1]]);
            }
            what.append(" on ").append(kStems[row.back]);
            out.push_back({what, row.front, row.back, row.minimum});
        }
        return out;
    }();
    return pairs;
}

double ColorContrast::pairRatio(const ColorThemeData& theme, const Pair& pair) {
    const ColorThemeData::ColorArray colors = theme.getColorArray();
    // Starts at 1 because no ratio is lower. For an outlined text the stronger of fill and outline
    // counts.
    double best = 1.0;
    for (int f : pair.front) {
        best = std::max(best, ratio(colors[f], colors[pair.back]));
    }
    return best;
}

ColorContrast::Check ColorContrast::check(const std::array<cw::Color3B, 45>& colors,
                                          const std::vector<int>& indexes) {
    Check out;
    if (indexes.empty()) {
        return out;
    }
    // The first index supplies the colour for the whole set, so callers must pass only indexes
    // that share one colour, each from 0 to 44.
    const cw::Color3B own = colors[static_cast<size_t>(indexes[0])];
    auto holds = [&](int index) {
        return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
    };
    std::vector<Against> against;
    // Larger than any possible score, so the first pair that counts sets the result.
    double worst = 1e9;
    for (const Pair& pair : themePairs()) {
        const bool isBack = holds(pair.back);
        const bool isFront =
            std::any_of(pair.front.begin(), pair.front.end(), [&](int f) { return holds(f); });
        if (!isBack && !isFront) {
            continue;
        }
        cw::Color3B partner;
        if (isBack) {
            // Drawn under the front; an outlined front counts by its stronger colour.
            double best = 0.0;
            for (int f : pair.front) {
                const double r = ratio(colors[static_cast<size_t>(f)], own);
                if (r > best) {
                    best = r;
                    partner = colors[static_cast<size_t>(f)];
                }
            }
        } else {
            // An outlined text that passes by its other colour does not depend on this one.
            bool otherPasses = false;
            for (int f : pair.front) {
                // Only front colours outside the set are tested. If a title's outline already
                // reaches 3 on the background, changing the fill can't fail the pair, so the pair
                // is skipped and puts no limit on the fix.
                if (!holds(f) && ratio(colors[static_cast<size_t>(f)],
                                       colors[static_cast<size_t>(pair.back)]) >= pair.minimum) {
                    otherPasses = true;
                }
            }
            if (otherPasses) {
                continue;
            }
            partner = colors[static_cast<size_t>(pair.back)];
        }
        const double r = ratio(own, partner);
        against.push_back({partner, pair.minimum});
        // Keeps the pair with the lowest share of its minimum, not the lowest ratio: 4 of 4.5
        // (0.89) is reported before 3.2 of 3 (1.07).
        if (r / pair.minimum < worst) {
            worst = r / pair.minimum;
            out.checked = true;
            out.ratio = r;
            out.minimum = pair.minimum;
            out.partner = partner;
        }
    }
    // The fix has to satisfy the collected partners together, not just the worst one reported
    // above.
    out.fix = nearestPassing(own, against);
    return out;
}
