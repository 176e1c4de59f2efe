// The keyboard focus ring's colour: an accent of the theme that stands out 3:1 against
// what the ring is drawn on.
#pragma once

#include "engine/base/Color3B.h"

class ColorThemeData;

class FocusRingColor {
public:
    FocusRingColor() = delete;

    static constexpr float MINIMUM = 3.f;

    // The first of the selection border, the button, the screen's and the panel's text
    // colours that reaches MINIMUM against `backdrop`; the selection border made to reach
    // it when none does.
    [[nodiscard]] static cw::Color3B pick(const ColorThemeData& theme, const cw::Color3B& backdrop);
};
