/*
 * Builds a scrolling list of option rows from the top down and ties each switch to the place where
 * its option is kept. A tap goes from the toggle's tag to a row number, and from there to the
 * sound engine or to GameData. In the other direction, a player data change reported by GameData
 * rereads the options into the toggles and the theme's name into its button; the layer listens for
 * this between onEnter and onExit. Leaving saves the data first and then pops the screen, and a
 * flag lets that happen once.
 */
#include "theme/SettingLayer.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/Setting.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "shell/Navigator.h"
#include "theme/ChooseThemePanel.h"
#include "theme/TopBar.h"

namespace {

constexpr float kRowTitleFontSize = 46.f;
constexpr float kInfoFontSize = 36.f;

// Row 0 is the sound (kept by the sound engine); row k + 1 is setting k.
const Setting* settingOfRow(int row) { return Setting::find(row - 1); }

}  // namespace

bool SettingLayer::readOption(int row) {
    if (row == ROW_SOUND) {
        return ZnSoundEngine::getInstance()->isSoundEnable();
    }
    const Setting* setting = settingOfRow(row);
    return setting != nullptr && GameData::getInstance()->getSetting(setting->id);
}

// Changes the option in memory; for the settings, saving waits until onBack. A row that is neither
// the sound nor a known setting is logged and changes nothing.
void SettingLayer::writeOption(int row, bool on) {
    if (row == ROW_SOUND) {
        ZnSoundEngine::getInstance()->setSoundEnable(on);
    } else if (const Setting* setting = settingOfRow(row)) {
        GameData::getInstance()->setSetting(setting->id, on);
    } else {
        cw::log("SettingLayer: no option for row %d", row);
    }
}

cw::RefPtr<SettingLayer> SettingLayer::create() {
    auto layer = cw::makeRef<SettingLayer>();
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool SettingLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    isKeyBackEnabled = true;
    const cw::Size win = ScreenLayout::columnSize();
    const float W = win.width;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    // The top bar supplies both the back button and the scroll view; a null back button is taken
    // as a failed build, and create() then returns null.
    const TopBar::Parts bar = TopBar::build(this, text("title_setting"), [this] { onBack(); });
    if (bar.back == nullptr) {
        return false;
    }
    backButton_ = bar.back;
    scrollView_ = bar.scrollView;
    cw::ScrollView* view = bar.scrollView;
    const cw::Size viewSize = view->getContentSize();

    // Laid out from the content's top down: a node at distance c from the top has y = -c in
    // the holder, which is moved to the content's top once the height is known.
    cw::RefPtr<cw::Node> holder = cw::Node::create();
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    const cw::Size rowSize(0.9f * W, 0.15f * W);
    const float g = 0.04f * rowSize.width;
    const float rowLeft = 0.5f * (viewSize.width - rowSize.width);
    float c = 0.f;

    // Adds a row g below the current end and moves c to the row's bottom. With W = 1000 a row is
    // 900 by 150 and g is 36, so the first row's top lies at 36 and c becomes 186. A missing row
    // picture gives null and leaves c alone; a missing title label is tolerated.
    auto addRow = [&](const char* titleKey) -> cw::Scale9Sprite* {
        cw::RefPtr<cw::Scale9Sprite> row = GameLogic::createScale9Spite(
            GameLogic::BUTTON_PICTURE, rowSize, theme->getSettingItemBgColor());
        if (!row) {
            return nullptr;
        }
        row->setAnchorPoint(cw::Vec2(0.f, 1.f));
        row->setPosition(rowLeft, -(c + g));
        holder->addChild(row);
        if (cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
                text(titleKey), kRowTitleFontSize, theme->getSettingItemFontColor())) {
            label->setAnchorPoint(cw::Vec2(0.f, 0.5f));
            label->setPosition(0.05f * rowSize.width, 0.5f * rowSize.height);
            row->addChild(label);
        }
        c += g + rowSize.height;
        return row.get();
    };
    // The middle of the row just added, in the holder's space, at x fraction `fx` of it.
    auto rowPoint = [&](float fx) {
        // Valid right after addRow, while c is still the row's bottom: with c = 186 and a height
        // of 150 the middle is at y = -111. Once an explanation has been added to c, the result
        // would lie too low.
        return cw::Vec2(rowLeft + fx * rowSize.width, -(c - 0.5f * rowSize.height));
    };
    // Returns the explanation's height.
    auto addInfo = [&](const char* infoKey) -> float {
        // Places the text half a g below c but leaves c as it is; the caller adds the height. The
        // wrap width is set before the height is read, so a text of several lines counts in full.
        cw::RefPtr<cw::Label> info = ZnLabelUtils::createLabelWithFontSizeAndColor(
            text(infoKey), kInfoFontSize, theme->getLayerInfoFontColor());
        if (!info) {
            return 0.f;
        }
        info->setMaxLineWidth(0.9f * rowSize.width);
        info->setAnchorPoint(cw::Vec2(0.f, 1.f));
        info->setPosition(rowLeft + 0.05f * rowSize.width, -(c + 0.5f * g));
        holder->addChild(info);
        return info->getContentSize().height;
    };

    if (addRow("str_setting_theme") == nullptr) {
        return false;
    }
    cw::RefPtr<cw::MenuItemSprite> themeButton = GameLogic::createNormalBtn(
        theme->getThemeName(), cw::Size(0.5f * rowSize.width, 0.8f * rowSize.height), 41.4f);
    if (!themeButton) {
        return false;
    }
    // Buttons go into the one menu, not into the row, so their positions are in the holder's
    // space.
    themeButton->setPosition(rowPoint(0.7f));
    GameLogic::setTapCallback(themeButton.get(), [this](cw::MenuItem*) { onTheme(); });
    menu->addItem(themeButton);
    themeButton_ = themeButton.get();
    // Stays null if the button has no label under that tag; dataChangedHandle checks for it.
    themeNameLabel = dynamic_cast<cw::Label*>(themeButton->getChildByTag(BUTTON_LABEL_TAG));
    c += 0.5f * g + addInfo("setting_theme_info");

    for (int row = 0; row < SWITCH_COUNT; ++row) {
        // Row 0 is expected to find no Setting, which selects the sound title and leaves out the
        // explanation.
        const Setting* setting = settingOfRow(row);
        const char* title = setting != nullptr ? setting->titleKey : "str_setting_sound";
        const char* infoKey = setting != nullptr ? setting->infoKey : nullptr;
        if (addRow(title) == nullptr) {
            return false;
        }
        cw::RefPtr<cw::MenuItemToggle> toggle = GameLogic::createSwitchBtn();
        if (!toggle) {
            return false;
        }
        // The tag is the row number, which onSwitch and dataChangedHandle use to find the option
        // again. The on or off state is not set here but in dataChangedHandle.
        toggle->setTag(row);
        toggle->setPosition(rowPoint(0.85f));
        GameLogic::setTapCallback(toggle.get(), [this](cw::MenuItem* sender) { onSwitch(sender); });
        menu->addItem(toggle);
        switches.push_back(toggle);
        if (infoKey != nullptr) {
            // The text starts 0.5 g below the row while c grows by 0.4 g plus its height, so the
            // next row, a full g below c, clears the text by 0.9 g.
            c += 0.4f * g + addInfo(infoKey);
        }
    }

    if (PlatformHandler::isNeedPrivacy()) {
        const cw::Color4B color = theme->getLayerInfoFontColor();
        cw::RefPtr<cw::MenuItemLabel> agreement =
            ZnButtonUtils::createLabelBtn(text("str_agreement"), 34.f, color, 0, color);
        cw::RefPtr<cw::MenuItemLabel> privacy =
            ZnButtonUtils::createLabelBtn(text("str_privacy"), 34.f, color, 0, color);
        // The links are added as a pair or not at all; the space for them is taken in both cases.
        if (agreement && privacy) {
            const float y = -(c + g + 0.3f * rowSize.height);
            const float wa = agreement->getContentSize().width;
            const float wp = privacy->getContentSize().width;
            const float gap = 0.08f * rowSize.width;
            // Centres the two links and their gap as one block on the row width. With a width of
            // 900, links of 200 and 150 and a gap of 72, the block is 422 wide and starts at 450 -
            // 211 = 239 from the row's left; the link centres are then at 339 and 586.
            const float start = rowLeft + 0.5f * rowSize.width - 0.5f * (wa + gap + wp);
            agreement->setPosition(start + 0.5f * wa, y);
            privacy->setPosition(start + wa + gap + 0.5f * wp, y);
            GameLogic::setTapCallback(agreement.get(),
                                      [this](cw::MenuItem*) { onUserAgreement(); });
            GameLogic::setTapCallback(privacy.get(), [this](cw::MenuItem*) { onPrivacy(); });
            menu->addItem(agreement);
            menu->addItem(privacy);
            agreementLink_ = agreement.get();
            privacyLink_ = privacy.get();
        }
        c += g + 0.5f * rowSize.height;
    }
    laidOutHeight_ = c;

    // At least the view's height, so that a short list still begins at the top of the screen.
    const float contentHeight = std::max(viewSize.height, c + g);
    view->setInnerContainerSize(cw::Size(viewSize.width, contentHeight));
    // Above the rows, which are in the same holder at the default order; otherwise they could
    // cover the buttons.
    holder->addChild(menu, 1);
    // Turns y = -c into contentHeight - c, which puts the list's start at the content's top edge.
    holder->setPosition(0.f, contentHeight);
    view->addContentChild(holder);
    view->jumpToTop();
    return true;
}

void SettingLayer::onEnter() {
    BaseLayer::onEnter();
    GameData::getInstance()->addAListener(this);
}

// Undoes onEnter in reverse order, so the data no longer holds this layer as a listener once it
// has left.
void SettingLayer::onExit() {
    GameData::getInstance()->removeAListener(this);
    BaseLayer::onExit();
}

// Refreshes the theme name and the switches in place; the rows keep the colours they were built
// with.
void SettingLayer::dataChangedHandle(int code) {
    if (code != DATA_CHANGE_CODE_PLAYER) {
        return;
    }
    if (themeNameLabel != nullptr) {
        themeNameLabel->setString(
            ColorThemeManager::getInstance()->getCurThemeData()->getThemeName());
    }
    for (const auto& toggle : switches) {
        // Index 1 is on and 0 is off, as onSwitch reads it.
        toggle->setSelectedIndex(readOption(toggle->getTag()) ? 1 : 0);
    }
}

void SettingLayer::onBack() {
    // The pop takes effect next frame; a second back before then would pop the screen below.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    if (backButton_ != nullptr) {
        backButton_->setEnabled(false);  // nor a click for a second tap
    }
    // Keeps the layer alive until this method returns, even if leaving drops the last other
    // reference.
    cw::RefPtr<cw::Node> self(this);
    // Switches and the theme choice change data in memory, so this has to come before the screen
    // goes.
    GameData::getInstance()->saveData();
    Navigator::backFrom(this);
}

void SettingLayer::onLayerKeyBack() {
    if (backButton_ != nullptr) {
        backButton_->activate();
    }
}

void SettingLayer::onTheme() {
    if (cw::RefPtr<ChooseThemePanel> panel = ChooseThemePanel::create()) {
        panel->showPanel();
    } else {
        cw::logWarning("SettingLayer: the theme chooser could not be built");
    }
}

void SettingLayer::onSwitch(cw::MenuItem* sender) {
    auto* toggle = dynamic_cast<cw::MenuItemToggle*>(sender);
    if (toggle == nullptr) {
        return;
    }
    // The index is read as the state after the tap, so it is the new value and is not inverted.
    writeOption(toggle->getTag(), toggle->getSelectedIndex() == 1);
}

void SettingLayer::onUserAgreement() { PlatformHandler::showUserAgreement(); }

void SettingLayer::onPrivacy() { PlatformHandler::showPrivacy(); }
