#include <gtest/gtest.h>

#include <string>

#include "DataTestEnv.h"
#include "kit/ColorContrast.h"
#include "kit/ColorThemeData.h"
#include "kit/FocusRingColor.h"

namespace {

class FocusRingColorTest : public DataTestEnv {};

}  // namespace

// Whatever of the theme's colours the ring stands on, in every built-in theme.
TEST_F(FocusRingColorTest, TheRingStandsOutThreeToOneOnEveryColourOfEveryTheme) {
    for (int id = 0; id < ColorThemeData::BUILTIN_THEME_COUNT; ++id) {
        cw::RefPtr<ColorThemeData> theme = ColorThemeData::create(id);
        const ColorThemeData::ColorArray colors = theme->getColorArray();
        for (size_t k = 0; k < colors.size(); ++k) {
            SCOPED_TRACE("theme " + std::to_string(id) + " on colour " + std::to_string(k));
            EXPECT_GE(ColorContrast::ratio(FocusRingColor::pick(*theme, colors[k]), colors[k]),
                      FocusRingColor::MINIMUM);
        }
        // On the screen's background it is the theme's own selection border or button colour.
        const cw::Color3B onScreen = FocusRingColor::pick(*theme, theme->getLayerBgColor().rgb());
        EXPECT_TRUE(onScreen == theme->getGridSelectBorderColor() ||
                    onScreen == theme->getBtnNorColor())
            << id;
    }
    // A made-up theme whose accents all vanish into its background gets a ring anyway.
    cw::RefPtr<ColorThemeData> flat = ColorThemeData::create(0);
    const cw::Color3B grey(128, 128, 128);
    flat->setGridSelectBorderColor(grey);
    flat->setBtnNorColor(grey);
    flat->setLayerInfoFontColor(cw::Color4B(grey));
    flat->setPanelInfoFontColor(cw::Color4B(grey));
    EXPECT_GE(ColorContrast::ratio(FocusRingColor::pick(*flat, grey), grey),
              FocusRingColor::MINIMUM);
}
