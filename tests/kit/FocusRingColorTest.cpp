#include <gtest/gtest.h>

#include <string>

#include "DataTestEnv.h"
#include "kit/ColorContrast.h"
#include "kit/ColorThemeData.h"
#include "kit/FocusRingColor.h"

namespace {

class FocusRingColorTest : public DataTestEnv {};

}  // namespace

TEST_F(FocusRingColorTest, TheRingStandsOutThreeToOneOnScreensAndPanelsOfEveryTheme) {
    for (int id = 0; id < ColorThemeData::BUILTIN_THEME_COUNT; ++id) {
        cw::RefPtr<ColorThemeData> theme = ColorThemeData::create(id);
        for (bool onPanel : {false, true}) {
            SCOPED_TRACE("theme " + std::to_string(id) + (onPanel ? " panel" : " screen"));
            const cw::Color3B ring = FocusRingColor::pick(*theme, onPanel);
            EXPECT_GE(ColorContrast::ratio(ring, FocusRingColor::backdrop(*theme, onPanel)),
                      FocusRingColor::MINIMUM);
        }
    }
    // A made-up theme whose accents all vanish into its background gets a ring anyway.
    cw::RefPtr<ColorThemeData> flat = ColorThemeData::create(0);
    const cw::Color3B grey(128, 128, 128);
    flat->setLayerBgColor(cw::Color4B(grey));
    flat->setGridSelectBorderColor(grey);
    flat->setBtnNorColor(grey);
    flat->setLayerInfoFontColor(cw::Color4B(grey));
    EXPECT_GE(ColorContrast::ratio(FocusRingColor::pick(*flat, false), grey),
              FocusRingColor::MINIMUM);
}
