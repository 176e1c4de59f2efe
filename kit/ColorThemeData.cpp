/*
 * Holds a theme's colours and converts them to and from their text forms. Colour access by
 * position goes through getColorArray and setColorArray, which expand the header's colour list, so
 * the parsers and writers work on plain indexes. A bit mask limits a write to chosen colours,
 * which lets the simple form and the built-in adjustments leave the others as they are. Built-in
 * themes are loaded from simple strings first and then receive their extra colours. The entry
 * digit colour is worked out on request from the current board colours, using the contrast and HSL
 * helpers.
 */
#include "kit/ColorThemeData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/ZnTools.h"
#include "kit/ZnTextManager.h"

namespace {

// C `atoi` without its undefined overflow: out-of-range values saturate.
long parseLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// Where long is wider than int, a plain cast could change the value, so it is clamped first. Text
// without leading digits gives 0, as strtol does.
int parseInt(const std::string& text) {
    long value = parseLong(text);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Low 8 bits of an atoi-read part: 256 -> 0, 300 -> 44, -1 -> 255.
uint8_t parseChannel(const std::string& text) {
    // Converting to unsigned first gives negative values a defined bit pattern for the mask.
    return static_cast<uint8_t>(static_cast<unsigned long>(parseLong(text)) & 0xFFu);
}

// Table positions (0-based) of the simple string's 26 fields.
constexpr int kSimpleFields[ColorThemeData::SIMPLE_FIELD_COUNT] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 21, 25, 26, 32, 34, 35, 36, 37, 38, 39, 40, 41, 42};
// This and the next constant serve as table indexes. The first 13 simple fields map to themselves
// in kSimpleFields, so field number and table index agree here.
constexpr int kBtnNorField = 8;   // also sets the selected toggle face
constexpr int kBtnDisField = 10;  // also sets the unselected toggle face
constexpr int kToggleBtnNorColor = 13;
constexpr int kToggleBtnSelectColor = 14;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(const cw::Color3B& c) {
    auto channel = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(const cw::Color3B& a, const cw::Color3B& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// An HSL colour (hue in turns, saturation and lightness 0 to 1) in RGB.
cw::Color3B fromHsl(double h, double sat, double l) {
    // Gives one channel from its hue position: rising, flat at q, falling, then flat at p.
    // Subtracting the floor wraps t into one turn, so the h - 1/3 used for blue may be negative.
    auto hue = [](double p, double q, double t) {
        t -= std::floor(t);
        if (t < 1.0 / 6) {
            return p + (q - p) * 6 * t;
        }
        if (t < 0.5) {
            return q;
        }
        if (t < 2.0 / 3) {
            return p + (q - p) * (2.0 / 3 - t) * 6;
        }
        return p;
    };
    // q is the largest channel and p the smallest, with l halfway between. For h = 0, sat = 0.8
    // and l = 0.25, q is 0.45 and p is 0.05, which gives the colour 115, 13, 13.
    const double q = l < 0.5 ? l * (1 + sat) : l + sat - l * sat;
    const double p = 2 * l - q;
    auto byte = [](double v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return {byte(hue(p, q, h + 1.0 / 3)), byte(hue(p, q, h)), byte(hue(p, q, h - 1.0 / 3))};
}

// Hue (turns) and lightness of an RGB colour.
void toHueLightness(const cw::Color3B& c, double& h, double& l) {
    const double r = c.r / 255.0;
    const double g = c.g / 255.0;
    const double b = c.b / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    l = (mx + mn) / 2;
    h = 0;
    const double d = mx - mn;
    // A grey has no hue, so 0 is kept; returning here also avoids dividing by zero below.
    if (d <= 0) {
        return;
    }
    // The hue is found in sixths of a turn, offset by the strongest channel. For 43, 244, 255 blue
    // is strongest: (43 - 244) / 212 + 4 = 3.05, or 0.509 turns after the division. Adding 6 in
    // the red case keeps the hue from going negative.
    if (mx == r) {
        h = (g - b) / d + (g < b ? 6 : 0);
    } else if (mx == g) {
        h = (b - r) / d + 2;
    } else {
        h = (r - g) / d + 4;
    }
    h /= 6;
}

}  // namespace

cw::RefPtr<ColorThemeData> ColorThemeData::create(int themeId) {
    auto theme = cw::makeRef<ColorThemeData>();
    theme->initById(themeId);
    return theme;
}

void ColorThemeData::setThemeName(const std::string& name) {
    themeName_ = name;
    for (char& c : themeName_) {
        if (c == '#') {
            c = '_';
        }
    }
}

std::string ColorThemeData::getBuiltinThemeStr(int themeId) {
    // Each entry has 26 fields in kSimpleFields order. Adjacent literals join into one string, so
    // a number may run across a line break and the pieces must be edited together.
    static const char* const kBuiltin[BUILTIN_THEME_COUNT] = {
        "255-255-255#255-255-255#35-75-100#82-118-154#255-255-255#255-255-255#35-75-100#35-75"
        "-100#78-118-183#75-200-206#210-210-210#255-255-255#35-75-100#125-220-210#52-208-206#"
        "35-75-100#103-157-200#255-255-255#151-234-255#184-242-223#225-241-251#250-180-36#238"
        "-70-55#57-57-71#255-255-255#73-97-152",
        "69-69-79#40-40-50#255-255-255#255-255-255#68-69-79#40-40-50#255-255-255#255-255-255#"
        "204-197-167#230-230-230#210-210-210#40-40-50#255-255-255#170-140-100#50-50-50#255-25"
        "5-255#40-40-50#69-69-79#62-82-129#153-126-90#88-84-78#170-122-24#255-25-25#228-228-2"
        "45#40-40-50#180-200-250",
        "110-104-140#255-255-255#110-100-175#255-239-165#184-176-218#255-255-255#97-88-154#72"
        "-65-114#255-239-165#160-210-200#210-210-210#158-90-63#255-255-255#253-218-230#255-20"
        "0-210#119-76-136#110-100-175#253-218-230#200-232-68#157-246-255#228-248-255#250-180-"
        "36#245-66-46#29-63-77#255-255-255#99-87-150",
        "195-209-153#255-255-255#86-66-30#86-66-30#202-218-156#255-255-255#86-66-30#86-66-30#"
        "110-105-60#150-140-72#233-233-233#255-255-255#86-66-30#100-140-116#240-241-222#98-11"
        "5-49#119-140-109#240-240-235#180-240-255#255-255-174#218-227-221#250-180-36#255-83-8"
        "3#86-66-30#255-255-255#135-90-36",
        "255-255-255#255-255-255#138-66-40#138-66-40#255-255-255#255-255-255#138-66-40#138-66"
        "-40#150-106-106#255-155-155#233-233-233#255-255-255#138-66-40#255-223-197#255-232-22"
        "4#159-85-87#255-179-179#255-255-255#180-240-255#255-255-174#255-232-224#255-150-0#25"
        "5-78-32#86-57-83#255-255-255#80-100-156",
    };
    if (themeId < 0 || themeId >= BUILTIN_THEME_COUNT) {
        return {};
    }
    return kBuiltin[themeId];
}

void ColorThemeData::initById(int themeId) {
    themeId_ = themeId;
    ZnTextManager* text = ZnTextManager::getInstance();
    // Ids from 5 up get only their id and the shared custom name; the colours stay as they were,
    // for the caller to fill in.
    if (themeId > BUILTIN_THEME_COUNT - 1) {
        setThemeName(text->getStringByName("diy_theme_name"));
        return;
    }
    char key[32];
    std::snprintf(key, sizeof key, "theme_name_%d", themeId);
    setThemeName(text->getStringByName(key));
    // A negative id still looks up a name by its number but loads no colours.
    if (themeId >= 0) {
        setSimpleDataStr(getBuiltinThemeStr(themeId));
        // Colours outside the simple string that a built-in theme needs for its contrast:
        // toggle text on its light faces, and the bare-puzzle board under light digits.
        const struct {
            int theme;
            int index;
            cw::Color3B color;
        } kExtra[] = {
            {1, 16, {40, 40, 50}},     // ToggleBtnSelectFontColor
            {1, 43, {131, 131, 131}},  // GridUneditColor
            {1, 44, {67, 143, 143}},   // GridEditColor
            {2, 16, {72, 65, 114}},    // ToggleBtnSelectFontColor
        };
        // Read after the simple string is applied, since the extras go on top: index 16 isn't
        // among the simple fields, so it would otherwise keep its earlier value. Only marked
        // entries are written back, so a theme without a matching row is unchanged.
        ColorArray colors = getColorArray();
        std::bitset<COLOR_COUNT> which;
        for (const auto& e : kExtra) {
            if (e.theme == themeId) {
                colors[e.index] = e.color;
                which.set(e.index);
            }
        }
        setColorArray(colors, which);
    }
}

std::string ColorThemeData::colorToStr(const cw::Color4B& color) {
    return colorToStr(cw::Color3B{color.r, color.g, color.b});
}

std::string ColorThemeData::colorToStr(const cw::Color3B& color) {
    // The longest result, "255-255-255", takes 11 characters and the closing zero.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d-%d-%d", color.r, color.g, color.b);
    return buf;
}

cw::Color3B ColorThemeData::strToColor(const std::string& text) {
    if (text.empty()) {
        return cw::Color3B{0, 0, 0};
    }
    std::vector<std::string> parts = ZnTools::znSplit(text, "-");
    // Parts after the third are ignored, so a trailing alpha would have no effect.
    if (parts.size() < 3) {
        return cw::Color3B{0, 0, 0};
    }
    return cw::Color3B{parseChannel(parts[0]), parseChannel(parts[1]), parseChannel(parts[2])};
}

ColorThemeData::ColorArray ColorThemeData::getColorArray() const {
    ColorArray colors;
    size_t i = 0;
// Expands to one assignment per list entry, so array positions follow the list order by
// construction. Copying r, g and b by name lets RGB and RGBA fields share the same line.
#define CW_THEME_GET(stem, kind, dr, dg, db) \
    colors[i++] = cw::Color3B{stem##_.r, stem##_.g, stem##_.b};
    CW_THEME_COLORS(CW_THEME_GET)
#undef CW_THEME_GET
    return colors;
}

void ColorThemeData::setColorArray(const ColorArray& colors,
                                   const std::bitset<COLOR_COUNT>& which) {
    size_t i = 0;
// The increment stands outside the condition so that i stays in step with the list when a colour
// is skipped. For RGB the alpha macro is empty, leaving a trailing comma that the braces allow;
// for RGBA it supplies 255.
#define CW_THEME_SET(stem, kind, dr, dg, db)                                                    \
    if (which.test(i)) {                                                                        \
        stem##_ =                                                                               \
            CW_THEME_KIND_##kind{colors[i].r, colors[i].g, colors[i].b, CW_THEME_ALPHA_##kind}; \
    }                                                                                           \
    ++i;
    CW_THEME_COLORS(CW_THEME_SET)
#undef CW_THEME_SET
}

std::string ColorThemeData::getThemeDataStr() const {
    // The name goes in unescaped, so it must not contain "#"; setThemeName ensures that by
    // replacing it.
    std::string out = themeName_;
    for (const cw::Color3B& color : getColorArray()) {
        out += '#';
        out += colorToStr(color);
    }
    out += '#';
    out += ZnTools::znIntToStr(themeId_);
    out += '#';
    out += ZnTools::znIntToStr(sortIndex_);
    return out;
}

void ColorThemeData::setThemeDataStr(std::string text) {
    std::vector<std::string> parts = ZnTools::znSplit(text, "#");
    // Checked before the first assignment, so a short text can't leave the theme half changed.
    // Fields after the 48th are ignored.
    if (parts.size() < FULL_FIELD_COUNT) {
        return;
    }
    themeName_ = parts[0];
    ColorArray colors;
    for (int k = 0; k < COLOR_COUNT; ++k) {
        // Shifted by one because field 0 is the name. The colours fill fields 1 to 45, which
        // leaves 46 for the id and 47 for the sort index.
        colors[k] = strToColor(parts[k + 1]);
    }
    setColorArray(colors, std::bitset<COLOR_COUNT>().set());
    themeId_ = parseInt(parts[COLOR_COUNT + 1]);
    sortIndex_ = parseInt(parts[COLOR_COUNT + 2]);
}

std::string ColorThemeData::getSimpleDataStr() const {
    ColorArray colors = getColorArray();
    std::string out;
    for (int field = 0; field < SIMPLE_FIELD_COUNT; ++field) {
        if (field > 0) {
            out += '#';
        }
        // Maps a field to its table index, for example field 13 to index 21. The toggle faces
        // aren't written, so a theme whose faces differ from its button colours loses that
        // difference when read back.
        out += colorToStr(colors[kSimpleFields[field]]);
    }
    return out;
}

void ColorThemeData::setSimpleDataStr(std::string text) {
    std::vector<std::string> parts = ZnTools::znSplit(text, "#");
    if (parts.size() < SIMPLE_FIELD_COUNT) {
        return;
    }
    // Starts from the current colours, but only the 26 fields and the two toggle faces are marked
    // for writing.
    ColorArray colors = getColorArray();
    std::bitset<COLOR_COUNT> which;
    for (int field = 0; field < SIMPLE_FIELD_COUNT; ++field) {
        colors[kSimpleFields[field]] = strToColor(parts[field]);
        which.set(kSimpleFields[field]);
    }
    // In built-in theme 0 the selected face becomes 78-118-183 from field 8 and the unselected
    // face 210-210-210 from field 10. This runs after the loop because it copies the newly parsed
    // values.
    colors[kToggleBtnSelectColor] = colors[kBtnNorField];
    colors[kToggleBtnNorColor] = colors[kBtnDisField];
    which.set(kToggleBtnSelectColor).set(kToggleBtnNorColor);
    setColorArray(colors, which);
}

cw::Color4B ColorThemeData::getGridEntryFontColor() const {
    // The selection's hue, strongly saturated, at the first lightness (going away from the
    // board's) that reads on a plain and on a selected cell; where none does, the one that
    // comes closest.
    constexpr double kOnPlain = 4.5;
    constexpr double kOnSelected = 3.0;
    constexpr double kSaturation = 0.8;
    constexpr int kSteps = 40;
    const cw::Color3B plain = getGridNormalColor();
    const cw::Color3B selected = getGridSelectColor();
    double hue = 0;
    double lightness = 0;
    toHueLightness(selected, hue, lightness);
    // The plain cell's luminance picks the direction: above 0.4 the digits get darker, otherwise
    // lighter.
    const bool lightBoard = luminance(plain) > 0.4;
    cw::Color3B best = fromHsl(hue, kSaturation, lightness);
    double bestScore = -1;
    for (int step = 0; step <= kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        // Moves evenly from the selection's lightness to 0 or 1. From 0.6, step 10 of 40 gives
        // 0.45 on a light board and 0.7 on a dark one; the last step is black or white.
        const double l = lightBoard ? lightness * (1 - t) : lightness + (1 - lightness) * t;
        const cw::Color3B color = fromHsl(hue, kSaturation, l);
        // The weaker of the two contrasts, each as a share of its target, so a score of 1 means
        // both are met. Ratios of 5.4 on plain and 2.4 on selected give min(1.2, 0.8) = 0.8, and
        // the search goes on.
        const double score =
            std::min(contrast(color, plain) / kOnPlain, contrast(color, selected) / kOnSelected);
        // Starting from -1 lets step 0 always count, and the strict comparison keeps the colour
        // closer to the selection when scores are equal.
        if (score > bestScore) {
            best = color;
            bestScore = score;
        }
        // Stopping at the first lightness that meets both targets keeps the digits as near to the
        // selection colour as the steps allow.
        if (score >= 1) {
            break;
        }
    }
    return cw::Color4B(best, 255);
}
