/*
 * Builds the start screen's column of title, hint count, buttons and sound switch, and carries out
 * what each button does. init lays everything out in one scaled node and keeps plain pointers to
 * the parts, which the node tree holds. Dialogs and the reward ad report back through callbacks,
 * so their handlers return before the answer is known. The hint text is written only by
 * refreshHints, which runs once in init and again when StartScene hears of changed player data.
 */
#include "screens/StartLayer.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/platform/Director.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/GameLogic.h"
#include "kit/ToastManager.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"
#include "shell/Navigator.h"

namespace {

constexpr float kToastSeconds = 3.f;
// Hints added for one successful reward callback; a failed one adds none.
constexpr int kRewardHints = 3;
// Height of the laid-out content, title to sound switch.
constexpr float kContentHeight = 1600.f;

}  // namespace

cw::RefPtr<StartLayer> StartLayer::create() {
    auto layer = cw::makeRef<StartLayer>();
    return layer->init() ? layer : nullptr;
}

bool StartLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    isKeyBackEnabled = true;
    const cw::Size win = getContentSize();
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    // Laid out around the centre in design units, shrunk on short (tablet) screens.
    cw::RefPtr<cw::Node> content = cw::Node::create();
    content->setPosition(win.width / 2.f, win.height / 2.f);
    // The scale stays 1 from a height of about 1778 units (1600 / 0.9) upwards. A height of 1200
    // gives 0.9 * 1200 / 1600 = 0.675, and all positions below shrink with it.
    content->setScale(std::min(1.f, 0.9f * win.height / kContentHeight));
    addChild(content);

    std::string titleText = text("title_game");
    if (titleText.empty()) {
        titleText = "Cellwright";
    }
    if (auto label = ZnLabelUtils::createLabelWithFontSizeAndColor(
            titleText, 150.f, theme->getLayerInfoFontColor())) {
        label->setPosition(0.f, 700.f);
        content->addChild(label);
        title_ = label.get();
    }
    if (auto label = ZnLabelUtils::createLabelWithFontSizeAndColor(
            "", 48.f, theme->getLayerInfoFontColor())) {
        label->setPosition(0.f, 470.f);
        content->addChild(label);
        hints_ = label.get();
    }
    // The label was created empty, so this call gives it its first text.
    refreshHints();

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    const cw::Size buttonSize(620.f, 150.f);
    const float fontSize = 60.f;
    struct Entry {
        const char* key;
        cw::MenuItemSprite** slot;
        void (StartLayer::*handler)();
    };
    // Each entry holds the address of the member that receives its button, so the loop fills
    // play_, hint_, undo_ and theme_ without naming them.
    const Entry entries[] = {
        {"btn_start", &play_, &StartLayer::onPlay},
        {"tool_hint", &hint_, &StartLayer::onHint},
        {"tool_undo", &undo_, &StartLayer::onUndo},
        {"str_setting_theme", &theme_, &StartLayer::onTheme},
    };
    // The buttons land at 260, 50, -160 and -370. y is then -580, which puts the sound switch at
    // -620.
    float y = 260.f;
    for (const Entry& entry : entries) {
        cw::RefPtr<cw::MenuItemSprite> button =
            GameLogic::createNormalBtn(text(entry.key), buttonSize, fontSize);
        // A missing button makes init fail and create return null, while a missing sound switch is
        // merely left out.
        if (!button) {
            return false;
        }
        button->setPosition(0.f, y);
        // The handler is copied because the callback outlives this function's local table.
        auto handler = entry.handler;
        GameLogic::setTapCallback(button.get(),
                                  [this, handler](cw::MenuItem*) { (this->*handler)(); });
        menu->addItem(button);
        *entry.slot = button.get();
        y -= 210.f;
    }

    cw::RefPtr<cw::MenuItemToggle> sound = GameLogic::createSoundBtn(
        text("str_sound_on"), text("str_sound_off"), "sound_on.png", "sound_off.png");
    if (sound) {
        // Index 0 is the "on" face and 1 the "off" face; onSound reads the index back with the
        // same meaning.
        sound->setSelectedIndex(ZnSoundEngine::getInstance()->isSoundEnable() ? 0 : 1);
        sound->setPosition(0.f, y - 40.f);
        GameLogic::setTapCallback(sound.get(), [this](cw::MenuItem*) { onSound(); });
        menu->addItem(sound);
        sound_ = sound.get();
    }
    content->addChild(menu);
    return true;
}

void StartLayer::refreshHints() {
    if (hints_ != nullptr) {
        hints_->setString(text("btn_hint") + ": " +
                          std::to_string(GameData::getInstance()->getHintCount()));
    }
}

void StartLayer::onLayerKeyBack() {
    cw::log("=========>>>>>>>> on layer key back");
    PlatformHandler::showExitView();
}

void StartLayer::onPlay() {
    const float w = getContentSize().width;
    // Both sides come from the width, so the panel keeps its 4:3 shape whatever the screen's
    // height.
    cw::RefPtr<CommonConfirmPanel> panel = CommonConfirmPanel::create(
        cw::Size(0.8f * w, 0.6f * w), text("btn_ok"), text("btn_cancel"), true);
    if (!panel) {
        return;
    }
    panel->setMessage(text("str_confirm_unfinished_game"));
    // Confirming goes on to the main menu, and from there into a game.
    Navigator* navigator = Navigator::of(this);
    // The callback holds the navigator found at the time of the tap and not the layer. With no
    // navigator, confirming only logs.
    panel->setConfirmCallback([navigator] {
        cw::log("start screen: confirmed");
        if (navigator != nullptr) {
            navigator->open(Screen::Menu);
        }
    });
    panel->setCancelCallback([] { cw::log("start screen: cancelled"); });
    panel->showPanel();
}

void StartLayer::onHint() {
    const float w = getContentSize().width;
    CommonConfirmPanel::ask(this, {.size = cw::Size(0.72f * w, 0.6f * w),
                                   .message = text("str_ad_unlock_level"),
                                   .confirmText = text("btn_ok"),
                                   .onConfirm = [this] {
                                       // The callback is registered before the ad is requested, so
                                       // that a result already has somewhere to go.
                                       RewardManager::getInstance()->setRewardCallback(
                                           this, &StartLayer::rewardCallback);
                                       PlatformHandler::showRewardAd();
                                   }});
}

void StartLayer::rewardCallback(bool success) {
    cw::log("start screen: reward ad %s", success ? "granted" : "failed");
    if (success) {
        GameData::getInstance()->addHint(kRewardHints);
    }
}

void StartLayer::onUndo() { ToastManager::showToastWithPlist("str_no_undo", kToastSeconds); }

void StartLayer::onTheme() {
    // The theme change rebuilds this screen; stay alive until the call returns.
    cw::RefPtr<cw::Node> self(this);
    const auto themes = ColorThemeManager::getInstance()->getAllThemeData();
    // With no themes, next would stay 0 and themes[0] would read past the end.
    if (themes.empty()) {
        return;
    }
    const int current = GameData::getInstance()->getThemeId();
    // If the current id is not in the list, next stays 0 and the first theme is taken.
    size_t next = 0;
    for (size_t i = 0; i < themes.size(); ++i) {
        if (themes[i]->getThemeId() == current) {
            // Wraps at the end: with five themes and the current one at index 4, (4 + 1) % 5 gives
            // 0.
            next = (i + 1) % themes.size();
            break;
        }
    }
    GameData::getInstance()->setThemeId(themes[next]->getThemeId());
}

void StartLayer::onSound() {
    if (sound_ != nullptr) {
        ZnSoundEngine::getInstance()->setSoundEnable(sound_->getSelectedIndex() == 0);
    }
}
