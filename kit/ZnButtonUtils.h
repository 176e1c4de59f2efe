// Buttons made from sprite-frame pictures in the game's fixed looks: a normal look, a
// pressed look and an optional disabled look, with an optional label on top. A picture
// that is not in the sprite-frame cache makes the factory hand back nothing (logged).
#pragma once

#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"

// Tag of the label a "with label" factory adds to its button.
constexpr int BUTTON_LABEL_TAG = 1046801;

class ZnButtonUtils {
public:
    ZnButtonUtils() = delete;

    // The pressed look of "scale" buttons is the picture at this size, kept centred.
    static constexpr float PRESSED_SCALE = 0.9f;
    // Disabled tint of nine-slice buttons.
    static constexpr cw::Color3B ENGINE_GREY{166, 166, 166};

    static cw::RefPtr<cw::MenuItemSprite> createIconBtn(const std::string& normal,
                                                        const std::string& selected,
                                                        const std::string& disabled);
    static cw::RefPtr<cw::MenuItemSprite> createScaleBtnWithColor(const std::string& picture,
                                                                  const cw::Color3B& color,
                                                                  const cw::Color3B& disabledColor);
    // Disabled look tinted (180, 180, 180).
    static cw::RefPtr<cw::MenuItemSprite> createScaleBtnWithColorAndLabel(
        const std::string& picture, const cw::Color3B& color, const std::string& text,
        float fontSize, const cw::Color4B& textColor, int outlineWidth,
        const cw::Color4B& outlineColor, const cw::Vec2& position);

    // Nine-slice looks stretched to `size`.
    static cw::RefPtr<cw::MenuItemSprite> create9SpriteBtn(const std::string& picture,
                                                           const cw::Size& size,
                                                           const cw::Color3B& normalColor,
                                                           const cw::Color3B& selectedColor,
                                                           const cw::Color3B& disabledColor);
    // Disabled look tinted engine grey.
    static cw::RefPtr<cw::MenuItemSprite> create9SpriteBtnWithLabel(
        const std::string& picture, const cw::Size& size, const cw::Color3B& normalColor,
        const cw::Color3B& selectedColor, const std::string& text, float fontSize,
        const cw::Color4B& textColor, int outlineWidth, const cw::Color4B& outlineColor,
        const cw::Vec2& position);

    // A text-only item: the label with the engine's own pressed look.
    static cw::RefPtr<cw::MenuItemLabel> createLabelBtn(const std::string& text, float fontSize,
                                                        const cw::Color4B& textColor,
                                                        int outlineWidth,
                                                        const cw::Color4B& outlineColor);

    // Adds the tagged label centred at (width x position.x, height x position.y) of the
    // item's size now; nothing for an empty text.
    // Shrinks the caption of `item` (a label added below it) to at most maxWidth, in the
    // item's space, and its touch area with it.
    static void fitCaption(cw::MenuItem* item, float maxWidth);
    static void addButtonLabel(cw::Node* item, const std::string& text, float fontSize,
                               const cw::Color4B& textColor, int outlineWidth,
                               const cw::Color4B& outlineColor, const cw::Vec2& position);
};
