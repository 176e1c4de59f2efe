#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DataTestEnv.h"
#include "kit/ColorContrast.h"
#include "kit/ColorThemeData.h"

namespace {
using ThemeContrastTest = DataTestEnv;
}  // namespace

// The relative-luminance ratio on known pairs.
TEST(ColorContrastTest, RatioOfKnownPairs) {
    const struct {
        cw::Color3B a, b;
        double ratio;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},       {{255, 255, 255}, {255, 255, 255}, 1.0},
        {{255, 255, 255}, {52, 208, 206}, 1.90},  {{255, 255, 255}, {204, 197, 167}, 1.73},
        {{118, 118, 118}, {255, 255, 255}, 4.54},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ColorContrast::ratio(c.a, c.b), c.ratio, 0.01);
        EXPECT_NEAR(ColorContrast::ratio(c.b, c.a), c.ratio, 0.01);
    }
}

// The nearest passing colour keeps a passing colour, goes the shorter way (darker on a light
// background, lighter on a dark one) just far enough, and meets several minimums at once.
TEST(ColorContrastTest, NearestPassingColourMovesJustFarEnough) {
    using A = ColorContrast::Against;
    const cw::Color3B navy{35, 75, 100};
    EXPECT_EQ(ColorContrast::nearestPassing(navy, {A{{255, 255, 255}, 4.5f}}), navy);

    const cw::Color3B white{255, 255, 255};
    const cw::Color3B teal{52, 208, 206};
    const cw::Color3B onTeal = ColorContrast::nearestPassing(white, {A{teal, 4.5f}});
    EXPECT_GE(ColorContrast::ratio(onTeal, teal), 4.5);
    EXPECT_LT(ColorContrast::luminance(onTeal), ColorContrast::luminance(teal));

    const cw::Color3B grey{100, 100, 100};
    const cw::Color3B onDark = ColorContrast::nearestPassing(grey, {A{{20, 20, 30}, 4.5f}});
    EXPECT_GE(ColorContrast::ratio(onDark, {20, 20, 30}), 4.5);
    EXPECT_GT(onDark.r, grey.r);
    EXPECT_LT(onDark.r, 200);  // not straight to white

    const cw::Color3B both = ColorContrast::nearestPassing(
        {121, 121, 151}, {A{{255, 255, 255}, 3.f}, A{{238, 70, 55}, 3.f}});
    EXPECT_GE(ColorContrast::ratio(both, {255, 255, 255}), 3.0);
    EXPECT_GE(ColorContrast::ratio(both, {238, 70, 55}), 3.0);
    // Mid grey against both black and white at 7: nothing passes; the better end.
    const cw::Color3B none = ColorContrast::nearestPassing(
        {128, 128, 128}, {A{{0, 0, 0}, 7.f}, A{{255, 255, 255}, 7.f}});
    EXPECT_TRUE(none == cw::Color3B(0, 0, 0) || none == cw::Color3B(255, 255, 255));
}

// Every text of the five built-in themes reaches 4.5:1 on what it is drawn on, every icon
// and board digit 3:1.
TEST_F(ThemeContrastTest, EveryBuiltInThemeReachesTheMinimums) {
    for (int id = 0; id < ColorThemeData::BUILTIN_THEME_COUNT; ++id) {
        SCOPED_TRACE("theme " + std::to_string(id));
        auto theme = ColorThemeData::create(id);
        for (const ColorContrast::Pair& pair : ColorContrast::themePairs()) {
            const double r = ColorContrast::pairRatio(*theme, pair);
            EXPECT_GE(r, pair.minimum) << pair.what << ": " << r;
        }
    }
    EXPECT_EQ(ColorContrast::themePairs().size(), 25u);
}
