/*
 * Builds the game's buttons, toggles and tab faces in the colours of the current theme. The
 * colours are read when a control is made and nothing here recolours it afterwards, so a theme
 * change needs new controls. The factories return null when a picture they cannot do without is
 * missing, and callers have to check for that. A toggle is made of two complete faces, the off or
 * first state at index 0, and comes without a callback. Taps are attached separately through
 * setTapCallback(), which adds the button sound; only the back button is wired as it is built.
 */
#include "kit/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "kit/ColorThemeManager.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"

namespace {

constexpr int kOutline = 2;
constexpr float kIconFontSize = 32.f;

// The counted reference keeps the record alive while a factory reads several colours from it.
cw::RefPtr<ColorThemeData> theme() { return ColorThemeManager::getInstance()->getCurThemeData(); }

// "switch_bg.png" tinted, with the white knob at `knobX` of its width.
cw::RefPtr<cw::MenuItem> switchFace(const cw::Color3B& color, float knobX) {
    cw::RefPtr<cw::Sprite> bg = cw::Sprite::createWithSpriteFrameName("switch_bg.png");
    cw::RefPtr<cw::Sprite> knob = cw::Sprite::createWithSpriteFrameName("switch_point.png");
    if (!bg || !knob) {
        return nullptr;
    }
    bg->setColor(color);
    const cw::Size size = bg->getContentSize();
    knob->setPosition(size.width * knobX, size.height * 0.5f);
    bg->addChild(knob);
    return cw::MenuItemSprite::create(bg, nullptr);
}

// The lowest world y that a node (when `withSelf`) or any visible descendant with a size
// reaches.
float lowestPoint(const cw::Node* node, bool withSelf) {
    // The largest float stands for "nothing found", so it never wins a std::min and keepAbove()
    // leaves such a node where it is.
    float lowest = withSelf && node->getContentSize().height > 0.f
                       ? node->getWorldBoundingBox().getMinY()
                       : std::numeric_limits<float>::max();
    for (const auto& child : node->getChildren()) {
        // A hidden child is skipped with everything below it, even descendants that are themselves
        // marked visible.
        if (child->isVisible()) {
            lowest = std::min(lowest, lowestPoint(child.get(), true));
        }
    }
    return lowest;
}

}  // namespace

// The cast drops the fraction, so for a positive product the font is never larger than computed.
int GameLogic::numberFontSize(float scale) { return static_cast<int>(scale * NUMBER_FONT_FACTOR); }

cw::RefPtr<cw::MenuItemSprite> GameLogic::createNormalBtn(const std::string& text,
                                                          const cw::Size& size, float fontSize) {
    cw::RefPtr<ColorThemeData> t = theme();
    return ZnButtonUtils::create9SpriteBtnWithLabel(
        BUTTON_PICTURE, size, t->getBtnNorColor(), t->getBtnDowColor(), text, fontSize,
        t->getBtnStrFontColor(), kOutline, t->getBtnStrOutlineColor(), cw::Vec2(0.5f, 0.5f));
}

// Puts the text at 65% of the width to leave room for an icon centred at 20%, then adjusts both:
// the icon is shrunk to the button's height, and the text is shrunk and shifted to stay right of
// the icon. A missing icon picture still gives a usable button, with its text at 65%.
cw::RefPtr<cw::MenuItemSprite> GameLogic::createNormalBtnWithIcon(const std::string& icon,
                                                                  const std::string& text,
                                                                  const cw::Size& size,
                                                                  float fontSize) {
    cw::RefPtr<ColorThemeData> t = theme();
    cw::RefPtr<cw::MenuItemSprite> item = ZnButtonUtils::create9SpriteBtnWithLabel(
        BUTTON_PICTURE, size, t->getBtnNorColor(), t->getBtnDowColor(), text, fontSize,
        t->getBtnStrFontColor(), kOutline, t->getBtnStrOutlineColor(), cw::Vec2(0.65f, 0.5f));
    if (!item) {
        return item;
    }
    if (cw::RefPtr<cw::Sprite> iconSprite = cw::Sprite::createWithSpriteFrameName(icon)) {
        const cw::Size itemSize = item->getContentSize();
        iconSprite->setPosition(itemSize.width * 0.2f, itemSize.height * 0.5f);
        const float iconHeight = iconSprite->getContentSize().height;
        if (iconHeight > 0.f) {
            // The icon may take 80% of the button's height and is only ever made smaller. In a
            // button 100 high, an icon 160 high gets scale 0.5, while one 40 high would give 2 and
            // so keeps its own size.
            const float fit = 0.8f * itemSize.height / iconHeight;
            if (fit < 1.f) {
                iconSprite->setScale(fit);
            }
        }
        item->addChild(iconSprite);
        // The text keeps to the room right of the icon, made smaller where it is short.
        if (auto* label = dynamic_cast<cw::Label*>(item->getChildByTag(BUTTON_LABEL_TAG))) {
            // The text room starts at the icon's right edge plus 3% of the width. For a button 400
            // wide and an icon 80 wide at scale 0.5, that is 80 + 20 + 12 = 112, and the room ends
            // at 388.
            const float left = iconSprite->getPositionX() +
                               0.5f * iconSprite->getContentSize().width * iconSprite->getScale() +
                               0.03f * itemSize.width;
            const float right = 0.97f * itemSize.width;
            const float width = label->getBoundingBox().size.width;
            // An icon wide enough to leave no room would make the factor zero or negative, so the
            // text then keeps its scale. In a room of 276, a text 345 wide is scaled by 0.8.
            if (right > left && width > right - left) {
                label->setScale(label->getScale() * (right - left) / width);
            }
            // Measured again because the scale may just have changed. With the room from 112 to
            // 388 and a text now 276 wide, half is 138 and the centre moves from 260 to 250. The
            // std::max keeps the upper bound from falling below the lower one, which std::clamp
            // does not allow.
            const float half = 0.5f * label->getBoundingBox().size.width;
            label->setPositionX(std::clamp(label->getPositionX(), left + half,
                                           std::max(left + half, right - half)));
        }
    }
    return item;
}

// An empty text key skips the string lookup and gives an icon without a caption. `onPanel` selects
// the caption colour that belongs to a panel instead of the screen's layer.
cw::RefPtr<cw::MenuItemSprite> GameLogic::createIconBtn(const std::string& picture,
                                                        const std::string& textKey, bool onPanel) {
    cw::RefPtr<ColorThemeData> t = theme();
    const std::string text =
        textKey.empty() ? std::string() : ZnTextManager::getInstance()->getStringByName(textKey);
    // Small captions read best plain, in the text colour of what they stand on.
    return ZnButtonUtils::createScaleBtnWithColorAndLabel(
        picture, t->getBtnNorColor(), text, kIconFontSize,
        onPanel ? t->getPanelInfoFontColor() : t->getLayerInfoFontColor(), 0,
        t->getBtnStrOutlineColor(), cw::Vec2(0.5f, 0.f));
}

// Only ever moves a node up: with its lowest point at 30 and a bottom of 50 it rises by 20. The
// gap is measured in world units but added to the local position, so it is exact only under
// parents that are not scaled or rotated. Leave `withSelf` false when the node's own box should
// not count, only its children's.
void GameLogic::keepAbove(cw::Node* node, float bottom, bool withSelf) {
    const float lowest = lowestPoint(node, withSelf);
    if (lowest < bottom) {
        node->setPositionY(node->getPositionY() + bottom - lowest);
    }
}

cw::RefPtr<cw::MenuItemSprite> GameLogic::createBackBtn(const cw::Size& win,
                                                        std::function<void()> onBack) {
    cw::RefPtr<cw::MenuItemSprite> back = createIconBtn("icon_back.png", "");
    if (!back) {
        return nullptr;
    }
    // A short (tablet or landscape) window would cut it at the top edge.
    const float top = win.height - 0.55f * back->getContentSize().height;
    // The lower of two heights wins. With a button 100 high, a window of 2000 gives 1930 from the
    // 0.965 rule, while a window of 1000 would give 965 and is held at 945, so the button's top
    // stays 5 below the edge when it is centred on its position.
    back->setPosition(0.065f * win.width, std::min(0.965f * win.height, top));
    // The callback is wired even when `onBack` is empty; the button then only makes its sound.
    setTapCallback(back.get(), [onBack = std::move(onBack)](cw::MenuItem*) {
        if (onBack) {
            onBack();
        }
    });
    return back;
}

cw::RefPtr<cw::MenuItemSprite> GameLogic::createRadioBtn(const cw::Color3B& background,
                                                         const cw::Color3B& dot) {
    cw::RefPtr<cw::Sprite> bg = cw::Sprite::createWithSpriteFrameName("radio_bg.png");
    cw::RefPtr<cw::Sprite> icon = cw::Sprite::createWithSpriteFrameName("radio_icon.png");
    if (!bg || !icon) {
        return nullptr;
    }
    bg->setColor(background);
    icon->setColor(dot);
    const cw::Size size = bg->getContentSize();
    icon->setPosition(size.width / 2.f, size.height / 2.f);
    bg->addChild(icon);
    // The face has no pressed picture. The dot is a child of the background, so the two move as
    // one.
    return cw::MenuItemSprite::create(bg, nullptr);
}

cw::RefPtr<cw::MenuItemToggle> GameLogic::createRadioToggle() {
    cw::RefPtr<ColorThemeData> t = theme();
    cw::RefPtr<cw::MenuItem> off = createRadioBtn(t->getBtnBgColor(), t->getSwitchBtnOffColor());
    cw::RefPtr<cw::MenuItem> on = createRadioBtn(t->getBtnBgColor(), t->getSwitchBtnOnColor());
    if (!off || !on) {
        cw::logWarning("createRadioToggle: radio pictures missing");
        return nullptr;
    }
    // The order sets the meaning of the index: 0 is off and 1 is on. The empty callback is for the
    // caller to fill in.
    return cw::MenuItemToggle::createWithCallback({}, {off, on});
}

cw::RefPtr<cw::MenuItemToggle> GameLogic::createSoundBtn(const std::string& text0,
                                                         const std::string& text1,
                                                         const std::string& picture0,
                                                         const std::string& picture1) {
    cw::RefPtr<ColorThemeData> t = theme();
    // The lambda captures by reference, which is fine because it is called only within this
    // function.
    auto face = [&](const std::string& picture, const std::string& text) {
        return ZnButtonUtils::createScaleBtnWithColorAndLabel(
            picture, t->getBtnNorColor(), text, kIconFontSize, t->getLayerInfoFontColor(), 0,
            t->getBtnStrOutlineColor(), cw::Vec2(0.5f, 0.f));
    };
    cw::RefPtr<cw::MenuItem> item0 = face(picture0, text0);
    cw::RefPtr<cw::MenuItem> item1 = face(picture1, text1);
    if (!item0 || !item1) {
        cw::logWarning("createSoundBtn: picture %s or %s missing", picture0.c_str(),
                       picture1.c_str());
        return nullptr;
    }
    cw::RefPtr<cw::MenuItemToggle> toggle =
        cw::MenuItemToggle::createWithCallback({}, {item0, item1});
    // The captions hang below the pictures; the toggle takes taps on them too.
    if (toggle) {
        // The lower left corner of the first face: its position less its anchor's share of its
        // size. At position (50, 50), with a middle anchor and a size of 100 x 100, this is (0,
        // 0). The same offset serves both faces.
        const cw::Vec2 at = item0->getPosition() -
                            cw::Vec2(item0->getAnchorPoint().x * item0->getContentSize().width,
                                     item0->getAnchorPoint().y * item0->getContentSize().height);
        for (const cw::RefPtr<cw::MenuItem>& item : {item0, item1}) {
            cw::Rect r = item->rect();
            r.origin = r.origin + at;
            toggle->extendTouchArea(r);
        }
    }
    return toggle;
}

cw::RefPtr<cw::MenuItem> GameLogic::createTabFace(const std::string& picture, const cw::Size& size,
                                                  const cw::Color3B& color,
                                                  const std::string& label, float fontSize,
                                                  const cw::Color4B& textColor) {
    cw::RefPtr<cw::Scale9Sprite> face = createScale9Spite(picture, size, color);
    if (!face) {
        return nullptr;
    }
    if (auto caption = ZnLabelUtils::createLabelWithFontSizeAndColor(label, fontSize, textColor)) {
        caption->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
        caption->setPosition(size.width / 2.f, size.height / 2.f);
        const float room = 0.9f * size.width;
        const float width = caption->getContentSize().width;
        if (width > room) {
            // A caption that is too wide gets a smaller font, rounded down so that it does not end
            // up just over the room. On a tab 300 wide the room is 270, so a caption 360 wide at
            // size 40 goes to size 30.
            caption->setFontSize(std::floor(caption->getFontSize() * room / width));
        }
        face->addChild(caption);
    }
    return cw::MenuItemSprite::create(face, nullptr);
}

// Null when the picture is not found; the size and colour are set only on a sprite that exists.
cw::RefPtr<cw::Scale9Sprite> GameLogic::createScale9Spite(const std::string& picture,
                                                          const cw::Size& size,
                                                          const cw::Color3B& color) {
    cw::RefPtr<cw::Scale9Sprite> sprite = cw::Scale9Sprite::createWithSpriteFrameName(picture);
    if (sprite) {
        sprite->setPreferredSize(size);
        sprite->setColor(color);
    }
    return sprite;
}

cw::RefPtr<cw::MenuItemSprite> GameLogic::createScale9BtnWithLabel(
    const std::string& picture, const cw::Size& size, const cw::Color3B& normalColor,
    const cw::Color3B& disabledColor, const std::string& text, int fontSize,
    const cw::Color4B& textColor) {
    cw::RefPtr<cw::Scale9Sprite> normal = createScale9Spite(picture, size, normalColor);
    const float scale = ZnButtonUtils::PRESSED_SCALE;
    const float margin = (1.f - scale) / 2.f;
    // The pressed face is a smaller nine-slice rather than a scaled one, so its corners keep their
    // size while the middle shrinks.
    cw::RefPtr<cw::Scale9Sprite> pressed =
        createScale9Spite(picture, cw::Size(size.width * scale, size.height * scale), normalColor);
    cw::RefPtr<cw::Scale9Sprite> disabled = createScale9Spite(picture, size, disabledColor);
    // Only the normal face is required; a pressed or disabled face that could not be made is
    // passed on as null.
    if (!normal) {
        return nullptr;
    }
    if (pressed) {
        // Centres the smaller pressed face over the normal one from its lower left corner. At a
        // scale of 0.9, a button 200 wide has a pressed face 180 wide, shifted right by 10.
        pressed->setAnchorPoint(cw::Vec2::ZERO);
        pressed->setPosition(size.width * margin, size.height * margin);
    }
    cw::RefPtr<cw::MenuItemSprite> item = cw::MenuItemSprite::create(normal, pressed, disabled);
    if (item && !text.empty()) {
        if (cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
                text, static_cast<float>(fontSize), textColor)) {
            const cw::Size itemSize = item->getContentSize();
            label->setPosition(itemSize.width * 0.5f, itemSize.height * 0.5f);
            // The label belongs to the item and not to one of its faces, so the same label stays
            // in place whichever face is shown, and it does not shrink with the pressed one.
            item->addChild(label);
        }
    }
    return item;
}

cw::RefPtr<cw::MenuItemSprite> GameLogic::createNumBtn(const std::string& text,
                                                       const cw::Size& size, float scale) {
    cw::RefPtr<ColorThemeData> t = theme();
    return createScale9BtnWithLabel(BUTTON_PICTURE, size, t->getBtnNorColor(), t->getBtnDisColor(),
                                    text, numberFontSize(scale), t->getBtnStrFontColor());
}

// Both faces carry the same text, size and font size, so switching changes only the colours. The
// disabled face uses a fixed grey, unlike createNumBtn(), which takes that colour from the theme.
cw::RefPtr<cw::MenuItemToggle> GameLogic::createNoteBtn(const std::string& text,
                                                        const cw::Size& size, float scale) {
    cw::RefPtr<ColorThemeData> t = theme();
    const int fontSize = numberFontSize(scale);
    cw::RefPtr<cw::MenuItem> off = createScale9BtnWithLabel(
        BUTTON_PICTURE, size, t->getToggleBtnNorColor(), ZnButtonUtils::ENGINE_GREY, text, fontSize,
        t->getToggleBtnNorFontColor());
    cw::RefPtr<cw::MenuItem> on = createScale9BtnWithLabel(
        BUTTON_PICTURE, size, t->getToggleBtnSelectColor(), ZnButtonUtils::ENGINE_GREY, text,
        fontSize, t->getToggleBtnSelectFontColor());
    if (!off || !on) {
        return nullptr;
    }
    return cw::MenuItemToggle::createWithCallback({}, {off, on});
}

cw::RefPtr<cw::MenuItemToggle> GameLogic::createSwitchBtn() {
    cw::RefPtr<ColorThemeData> t = theme();
    // The two knob positions mirror each other around the middle: on a background 100 wide the
    // knob sits at 28 when off and at 72 when on.
    cw::RefPtr<cw::MenuItem> off = switchFace(t->getSwitchBtnOffColor(), 0.28f);
    cw::RefPtr<cw::MenuItem> on = switchFace(t->getSwitchBtnOnColor(), 0.72f);
    if (!off || !on) {
        cw::logWarning("createSwitchBtn: switch pictures missing");
        return nullptr;
    }
    return cw::MenuItemToggle::createWithCallback({}, {off, on});
}

void GameLogic::playButtonSound() {
    ZnSoundEngine::getInstance()->playEffect("sounds/effect_button.wav");
}

// A null item is ignored, so the result of a factory can be passed in without a check. The sound
// is played before `onTap`, which may tear down the screen the item belongs to, and it plays even
// when `onTap` is empty. Toggles made above can be wired the same way, since they too are menu
// items.
void GameLogic::setTapCallback(cw::MenuItem* item, std::function<void(cw::MenuItem*)> onTap) {
    if (item == nullptr) {
        return;
    }
    item->setCallback([onTap](cw::MenuItem* sender) {
        playButtonSound();
        if (onTap) {
            onTap(sender);
        }
    });
}
