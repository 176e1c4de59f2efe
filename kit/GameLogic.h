// The game's standard buttons in the colours of the current colour theme, read when the
// button is made (a theme change needs the button made again).
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

class GameLogic {
public:
    GameLogic() = delete;

    static constexpr const char* BUTTON_PICTURE = "round_corner.png";
    // Font size of number and note buttons: the integer part of scale x this.
    static constexpr float NUMBER_FONT_FACTOR = 46.f;

    // A nine-slice "round_corner.png" button with a centred, outlined label.
    static cw::RefPtr<cw::MenuItemSprite> createNormalBtn(const std::string& text,
                                                          const cw::Size& size, float fontSize);
    // As createNormalBtn with the label at 65 % of the width and the icon at 20 %, the icon
    // shrunk to 0.8 of the button's height when it is taller.
    static cw::RefPtr<cw::MenuItemSprite> createNormalBtnWithIcon(const std::string& icon,
                                                                  const std::string& text,
                                                                  const cw::Size& size,
                                                                  float fontSize);
    // A tinted picture with the text of `textKey` just below it, part of the button; no
    // label for an empty key. The caption is plain text of the screen, or of a panel.
    static cw::RefPtr<cw::MenuItemSprite> createIconBtn(const std::string& picture,
                                                        const std::string& textKey,
                                                        bool onPanel = false);
    // Raises `node` so that no visible descendant with a size (nor the node itself, when
    // `withSelf`) reaches below world y `bottom`: captions hanging below icons on short
    // windows.
    static void keepAbove(cw::Node* node, float bottom, bool withSelf);
    // The back arrow in the top left corner of a screen of size `win`; a tap plays the
    // button sound and runs `onBack`.
    static cw::RefPtr<cw::MenuItemSprite> createBackBtn(const cw::Size& win,
                                                        std::function<void()> onBack);
    // The button sound, played once for a tap on a button or a key that stands for one.
    static void playButtonSound();
    // Sets the item's callback: the button sound, then `onTap`. Handlers attached this way
    // play no sound of their own.
    static void setTapCallback(cw::MenuItem* item, std::function<void(cw::MenuItem*)> onTap);
    // Two tinted pictures with labels; item 0 shows first.
    static cw::RefPtr<cw::MenuItemToggle> createSoundBtn(const std::string& text0,
                                                         const std::string& text1,
                                                         const std::string& picture0,
                                                         const std::string& picture1);
    // One face of a tab: the tinted nine-slice at `size` and its name centred on it, in a
    // smaller font where the name would fill more than nine tenths of the tab (ru, de).
    static cw::RefPtr<cw::MenuItem> createTabFace(const std::string& picture, const cw::Size& size,
                                                  const cw::Color3B& color,
                                                  const std::string& label, float fontSize,
                                                  const cw::Color4B& textColor);
    // A tinted nine-slice sprite stretched to `size` (not a button).
    static cw::RefPtr<cw::Scale9Sprite> createScale9Spite(const std::string& picture,
                                                          const cw::Size& size,
                                                          const cw::Color3B& color);
    // Pressed: the nine-slice at 0.9 x size, kept centred. A centred label, no outline.
    static cw::RefPtr<cw::MenuItemSprite> createScale9BtnWithLabel(
        const std::string& picture, const cw::Size& size, const cw::Color3B& normalColor,
        const cw::Color3B& disabledColor, const std::string& text, int fontSize,
        const cw::Color4B& textColor);
    static cw::RefPtr<cw::MenuItemSprite> createNumBtn(const std::string& text,
                                                       const cw::Size& size, float scale);
    // Item 0 off, item 1 on.
    static cw::RefPtr<cw::MenuItemToggle> createNoteBtn(const std::string& text,
                                                        const cw::Size& size, float scale);
    // Item 0 off (knob left), item 1 on (knob right); only normal looks.
    static cw::RefPtr<cw::MenuItemToggle> createSwitchBtn();

    // A radio look: "radio_bg.png" tinted `background` with "radio_icon.png" tinted `dot`
    // centred on it, a menu item with only a normal look.
    static cw::RefPtr<cw::MenuItemSprite> createRadioBtn(const cw::Color3B& background,
                                                         const cw::Color3B& dot);
    // Item 0 off, item 1 on, in the current theme's switch colours; null (logged) without
    // the pictures.
    static cw::RefPtr<cw::MenuItemToggle> createRadioToggle();

    static int numberFontSize(float scale);
};
