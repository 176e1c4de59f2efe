#include "kit/FocusRingColor.h"

#include "engine/scene/Node.h"
#include "kit/ColorContrast.h"
#include "kit/ColorThemeData.h"
#include "kit/ModalPanel.h"

cw::Color3B FocusRingColor::backdrop(const ColorThemeData& theme, bool onPanel) {
    return onPanel ? theme.getPanelBgColor() : theme.getLayerBgColor().rgb();
}

cw::Color3B FocusRingColor::pick(const ColorThemeData& theme, bool onPanel) {
    const cw::Color3B back = backdrop(theme, onPanel);
    const cw::Color3B candidates[] = {
        theme.getGridSelectBorderColor(),
        theme.getBtnNorColor(),
        onPanel ? theme.getPanelInfoFontColor().rgb() : theme.getLayerInfoFontColor().rgb(),
    };
    for (const cw::Color3B& c : candidates) {
        if (ColorContrast::ratio(c, back) >= MINIMUM) {
            return c;
        }
    }
    return ColorContrast::nearestPassing(candidates[0], {{back, MINIMUM}});
}

bool FocusRingColor::isOnPanel(const cw::Node* node) {
    for (const cw::Node* n = node; n != nullptr; n = n->getParent()) {
        if (n->getName() == ModalPanel::NAME) {
            return true;
        }
    }
    return false;
}
