/*
 * Assembles menu items from up to three separate nodes, one for each look, and can hang a tagged
 * label on them. The factories for picture buttons build the looks with the helpers below and pass
 * them to makeItem, which gives up when the normal look is missing. The labelled factories first
 * call their plain counterpart, then addButtonLabel, which accepts the null item that may come
 * back. fitCaption finds the label again by its tag, so it has to run after the label was added.
 */
#include "kit/ZnButtonUtils.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "kit/ZnLabelUtils.h"

namespace {

// Used by the labelled scale button; createScaleBtnWithColor takes its disabled tint from the
// caller.
constexpr cw::Color3B kScaleDisabledTint{180, 180, 180};

cw::RefPtr<cw::Sprite> picture(const std::string& name) {
    return cw::Sprite::createWithSpriteFrameName(name);
}

// Makes a new sprite on each call, so that looks of the same picture can carry their own tint and
// scale.
cw::RefPtr<cw::Sprite> tinted(const std::string& name, const cw::Color3B& color) {
    cw::RefPtr<cw::Sprite> sprite = picture(name);
    if (sprite) {
        sprite->setColor(color);
    }
    return sprite;
}

// The picture at 90 % of its size, moved so that it stays centred in the item.
void shrinkPressed(cw::Node* look) {
    if (look == nullptr) {
        return;
    }
    const cw::Size size = look->getContentSize();
    // Half of the size lost goes to each side: a 200 x 100 picture is drawn 180 x 90 with its
    // corner at (10, 5). The anchor is moved to that corner below, because the offset is counted
    // from there and not from the centre.
    const float margin = (1.f - ZnButtonUtils::PRESSED_SCALE) / 2.f;
    look->setScale(ZnButtonUtils::PRESSED_SCALE);
    look->setAnchorPoint(cw::Vec2::ZERO);
    look->setPosition(size.width * margin, size.height * margin);
}

cw::RefPtr<cw::Scale9Sprite> nineSlice(const std::string& name, const cw::Size& size,
                                       const cw::Color3B& color) {
    cw::RefPtr<cw::Scale9Sprite> sprite = cw::Scale9Sprite::createWithSpriteFrameName(name);
    if (sprite) {
        sprite->setPreferredSize(size);
        sprite->setColor(color);
    }
    return sprite;
}

cw::RefPtr<cw::MenuItemSprite> makeItem(const cw::RefPtr<cw::Node>& normal,
                                        const cw::RefPtr<cw::Node>& selected,
                                        const cw::RefPtr<cw::Node>& disabled) {
    // Only the normal look is checked; the other two are handed on as they are, empty ones
    // included.
    if (!normal) {
        return nullptr;
    }
    return cw::MenuItemSprite::create(normal, selected, disabled);
}

}  // namespace

void ZnButtonUtils::addButtonLabel(cw::Node* item, const std::string& text, float fontSize,
                                   const cw::Color4B& textColor, int outlineWidth,
                                   const cw::Color4B& outlineColor, const cw::Vec2& position) {
    if (item == nullptr || text.empty()) {
        return;
    }
    cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithSizeColorAndOutline(
        text, fontSize, textColor, outlineWidth, outlineColor);
    if (!label) {
        return;
    }
    const cw::Size size = item->getContentSize();
    label->setTag(BUTTON_LABEL_TAG);
    label->setPosition(size.width * position.x, size.height * position.y);
    if (position.y <= 0.f) {
        // A caption: hangs below the picture instead of over it, and is part of the button.
        label->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_TOP);
        if (auto* menuItem = dynamic_cast<cw::MenuItem*>(item)) {
            // The top-middle anchor puts the label's box below its position. On an item 100 x 80
            // with position (0.5, 0), a label 60 x 20 hangs from (50, 0) and adds the rectangle
            // (20, -20, 60, 20) to the touch area.
            const cw::Size ls = label->getContentSize();
            menuItem->extendTouchArea(cw::Rect(label->getPositionX() - ls.width / 2.f,
                                               label->getPositionY() - ls.height, ls.width,
                                               ls.height));
        }
    }
    item->addChild(label);
}

void ZnButtonUtils::fitCaption(cw::MenuItem* item, float maxWidth) {
    cw::Node* label = item != nullptr ? item->getChildByTag(BUTTON_LABEL_TAG) : nullptr;
    if (label == nullptr || maxWidth <= 0.f) {
        return;
    }
    const cw::Size ls = label->getContentSize();
    // The current scale counts, so a caption already shrunk enough is left alone. Getting past
    // this check also means that ls.width is not zero, which the division below needs.
    if (ls.width * label->getScale() <= maxWidth) {
        return;
    }
    label->setScale(maxWidth / ls.width);
    const float w = maxWidth;
    // The content size leaves out the label's own scale, so the height is scaled by hand: a
    // caption 200 x 30 with maxWidth 150 gets scale 0.75 and a touch rectangle of 150 x 22.5. The
    // rectangle relies on the top-middle anchor that addButtonLabel gives captions.
    const float h = ls.height * label->getScale();
    item->setTouchExtension(
        cw::Rect(label->getPositionX() - w / 2.f, label->getPositionY() - h, w, h));
}

cw::RefPtr<cw::MenuItemSprite> ZnButtonUtils::createIconBtn(const std::string& normal,
                                                            const std::string& selected,
                                                            const std::string& disabled) {
    // An empty name means no disabled look, so no picture is looked up for it.
    cw::RefPtr<cw::Sprite> off = disabled.empty() ? nullptr : picture(disabled);
    return makeItem(picture(normal), picture(selected), off);
}

cw::RefPtr<cw::MenuItemSprite> ZnButtonUtils::createScaleBtnWithColor(
    const std::string& pictureName, const cw::Color3B& color, const cw::Color3B& disabledColor) {
    cw::RefPtr<cw::Sprite> pressed = tinted(pictureName, color);
    shrinkPressed(pressed.get());
    return makeItem(tinted(pictureName, color), pressed, tinted(pictureName, disabledColor));
}

cw::RefPtr<cw::MenuItemSprite> ZnButtonUtils::createScaleBtnWithColorAndLabel(
    const std::string& pictureName, const cw::Color3B& color, const std::string& text,
    float fontSize, const cw::Color4B& textColor, int outlineWidth, const cw::Color4B& outlineColor,
    const cw::Vec2& position) {
    cw::RefPtr<cw::MenuItemSprite> item =
        createScaleBtnWithColor(pictureName, color, kScaleDisabledTint);
    addButtonLabel(item.get(), text, fontSize, textColor, outlineWidth, outlineColor, position);
    return item;
}

cw::RefPtr<cw::MenuItemSprite> ZnButtonUtils::create9SpriteBtn(const std::string& pictureName,
                                                               const cw::Size& size,
                                                               const cw::Color3B& normalColor,
                                                               const cw::Color3B& selectedColor,
                                                               const cw::Color3B& disabledColor) {
    // All three looks get the same preferred size, so the button keeps its bounds when its look
    // changes.
    return makeItem(nineSlice(pictureName, size, normalColor),
                    nineSlice(pictureName, size, selectedColor),
                    nineSlice(pictureName, size, disabledColor));
}

cw::RefPtr<cw::MenuItemSprite> ZnButtonUtils::create9SpriteBtnWithLabel(
    const std::string& pictureName, const cw::Size& size, const cw::Color3B& normalColor,
    const cw::Color3B& selectedColor, const std::string& text, float fontSize,
    const cw::Color4B& textColor, int outlineWidth, const cw::Color4B& outlineColor,
    const cw::Vec2& position) {
    cw::RefPtr<cw::MenuItemSprite> item =
        create9SpriteBtn(pictureName, size, normalColor, selectedColor, ENGINE_GREY);
    addButtonLabel(item.get(), text, fontSize, textColor, outlineWidth, outlineColor, position);
    return item;
}

cw::RefPtr<cw::MenuItemLabel> ZnButtonUtils::createLabelBtn(const std::string& text, float fontSize,
                                                            const cw::Color4B& textColor,
                                                            int outlineWidth,
                                                            const cw::Color4B& outlineColor) {
    cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithSizeColorAndOutline(
        text, fontSize, textColor, outlineWidth, outlineColor);
    // The label is the item's content here, not an addition to it, so it goes without
    // BUTTON_LABEL_TAG.
    if (!label) {
        return nullptr;
    }
    return cw::MenuItemLabel::create(label);
}
