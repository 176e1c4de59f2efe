// Labels in the bundled font of the game's language. Sizes are scaled by the language's rate.
#pragma once

#include <string>

#include "engine/base/Color4B.h"
#include "engine/scene/Label.h"

class ZnLabelUtils {
public:
    ZnLabelUtils() = delete;

    static constexpr const char* FONT_FILE = "fonts/font_fzcyt.otf";

    static cw::RefPtr<cw::Label> createLabelWithFontSizeAndColor(const std::string& text,
                                                                 float fontSize,
                                                                 const cw::Color4B& color);
    // An outline only when `outlineWidth` is above 0.
    static cw::RefPtr<cw::Label> createLabelWithSizeColorAndOutline(
        const std::string& text, float fontSize, const cw::Color4B& color, int outlineWidth,
        const cw::Color4B& outlineColor);
};
