/*
 * Lays out the privacy notice and closes it on agreement. create() builds everything through
 * initPanel and gives null when the box or the button cannot be made, while a missing title or
 * text is tolerated. showPanel then puts it on the scene, where its ModalPanel member holds back
 * touches until the button or the back key leads to onAgree.
 */
#include "kit/PrivacyPanel.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"

cw::RefPtr<PrivacyPanel> PrivacyPanel::create(const std::string& title, const std::string& body) {
    auto panel = cw::makeRef<PrivacyPanel>();
    if (!panel->initPanel(title, body)) {
        return nullptr;
    }
    return panel;
}

bool PrivacyPanel::initPanel(const std::string& title, const std::string& body) {
    const cw::Size win = ScreenLayout::columnSize();
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::RefPtr<cw::LayerColor> dim =
        cw::LayerColor::create(cw::Color4B(0, 0, 0, 180), win.width, win.height);
    addChild(dim);
    ScreenLayout::fitToColumn(this, dim.get());

    // In a column of 1125 x 2000 the box is 900 x 1520, and the button below 450 x 135.
    const cw::Size size(0.8f * win.width, 0.76f * win.height);
    cw::RefPtr<cw::Scale9Sprite> panel =
        GameLogic::createScale9Spite(GameLogic::BUTTON_PICTURE, size, theme->getPanelBgColor());
    if (!panel) {
        return false;
    }
    panel->setAnchorPoint(cw::Vec2(0.5f, 0.5f));
    panel->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(panel);
    body_ = panel.get();

    // Stays 0 without a title label, which gives the text that space as well.
    float titleHeight = 0.f;
    if (cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
            title, 62.f, theme->getPanelInfoFontColor())) {
        label->setHorizontalAlignment(cw::TextHAlignment::Center);
        titleHeight = label->getContentSize().height;
        label->setPosition(0.5f * size.width, size.height - 0.75f * titleHeight);
        panel->addChild(label);
        title_ = label.get();
    }

    const cw::Size buttonSize(0.5f * size.width, 0.15f * size.width);
    cw::RefPtr<cw::MenuItemSprite> agree = GameLogic::createNormalBtn(
        ZnTextManager::getInstance()->getStringByName("str_read_agree"), buttonSize, 56.f);
    if (!agree) {
        return false;
    }
    agree->setPosition(0.5f * size.width, 0.6f * buttonSize.height);
    // The callback holds a plain `this`: the panel owns the button through its children, so a
    // counted reference here would keep the panel alive for good.
    GameLogic::setTapCallback(agree.get(), [this](cw::MenuItem*) { onAgree(); });
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    menu->addItem(agree);
    panel->addChild(menu);
    agree_ = agree.get();

    cw::RefPtr<cw::RichText> text = cw::RichText::createWithMarkup(body, cw::RichText::Style{});
    if (text) {
        text->ignoreContentAdaptWithSize(false);
        // The text fills what the title and button leave. With the 900 x 1520 box and a title 80
        // high it starts at 162 and is 1520 - 120 - 162 = 1238 high, ending 120 below the top.
        text->setContentSize(
            cw::Size(size.width, size.height - 1.5f * titleHeight - 1.2f * buttonSize.height));
        text->setAnchorPoint(cw::Vec2::ZERO);
        text->setPosition(0.f, 1.2f * buttonSize.height);
        panel->addChild(text);
        text_ = text.get();
    }
    return true;
}

void PrivacyPanel::showPanel() { ModalPanel::show(this, PANEL_Z_ORDER, "PrivacyPanel"); }

void PrivacyPanel::onEnter() {
    cw::Node::onEnter();
    // No tap callback is passed, so a tap beside the button is swallowed and does not close the
    // panel.
    modal_.onEnter(this);
}

void PrivacyPanel::onAgree() {
    // Removal may drop the last other reference to the panel while its own method is still
    // running; this one keeps it alive until the return.
    cw::RefPtr<cw::Node> self(this);
    removeFromParent();
}

void PrivacyPanel::onKeyBackHandle() {
    GameLogic::playButtonSound();  // as the agree button
    onAgree();
}
