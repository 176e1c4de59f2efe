/*
 * Tries four theme colours in a fixed order and takes the first that contrasts enough with the
 * backdrop, so a stronger later candidate never displaces an earlier one that passes.
 */
#include "kit/FocusRingColor.h"

#include "kit/ColorContrast.h"
#include "kit/ColorThemeData.h"

cw::Color3B FocusRingColor::pick(const ColorThemeData& theme, const cw::Color3B& backdrop) {
    const cw::Color3B candidates[] = {
        theme.getGridSelectBorderColor(),
        theme.getBtnNorColor(),
        theme.getLayerInfoFontColor().rgb(),
        theme.getPanelInfoFontColor().rgb(),
    };
    for (const cw::Color3B& c : candidates) {
        if (ColorContrast::ratio(c, backdrop) >= MINIMUM) {
            return c;
        }
    }
    return ColorContrast::nearestPassing(candidates[0], {{backdrop, MINIMUM}});
}
