// The keyboard focus ring's colour: an accent of the theme that stands out 3:1 against
// what the ring is drawn on (the screen's background, or a panel's box).
#pragma once

#include "engine/base/Color3B.h"

class ColorThemeData;

namespace cw {
class Node;
}

class FocusRingColor {
public:
    FocusRingColor() = delete;

    static constexpr float MINIMUM = 3.f;

    // What the ring stands on: the panel colour inside a panel, else the screen's.
    [[nodiscard]] static cw::Color3B backdrop(const ColorThemeData& theme, bool onPanel);
    // The first of the selection border, the button and the info text colours that
    // reaches MINIMUM against the backdrop; the selection border made to reach it when
    // none does.
    [[nodiscard]] static cw::Color3B pick(const ColorThemeData& theme, bool onPanel);
    // Whether a focused node lies on a panel over the screen.
    [[nodiscard]] static bool isOnPanel(const cw::Node* node);
};
