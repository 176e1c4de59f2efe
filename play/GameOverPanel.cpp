/*
 * Builds the modal box that closes a game: tall with a table of results and a next-level button
 * after a win, short with a second-chance button after a loss. create() lays everything out at
 * once; setGameLayer() then links the play screen and may swap the next-level button, and
 * showPanel() puts the box up. The play screen is held weakly, so a handler that needs it checks
 * that it still exists, asks it to restart, advance or carry on, and then closes the box. Home and
 * statistics go through Navigator instead.
 */
#include "play/GameOverPanel.h"

#include <string>

#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"
#include "play/GameLayer.h"
#include "play/PausePanel.h"
#include "shell/Navigator.h"

namespace {

constexpr const char* kSuccessSound = "sounds/effect_success.mp3";
constexpr const char* kFailureSound = "sounds/effect_failure.mp3";
constexpr float kTitleFontSize = 88.f;
constexpr float kRowFontSize = 48.f;
constexpr float kDashFontSize = 20.f;

}  // namespace

// Null when any required part could not be built; the half-built panel is then released with its
// last reference.
cw::RefPtr<GameOverPanel> GameOverPanel::create(SUDOKU_MODE mode, SUDOKU_DIFFICULTY difficulty,
                                                bool success, int costTime, int mistakes) {
    auto panel = cw::makeRef<GameOverPanel>();
    return panel->initPanel(mode, difficulty, success, costTime, mistakes) ? panel : nullptr;
}

bool GameOverPanel::initPanel(SUDOKU_MODE mode, SUDOKU_DIFFICULTY difficulty, bool success,
                              int costTime, int mistakes) {
    if (!cw::Node::init()) {
        return false;
    }
    success_ = success;
    const cw::Size win = ScreenLayout::columnSize();
    const float w = win.width;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    // The sound starts while the panel is being built, not in showPanel(), so creating one is
    // already audible.
    ZnSoundEngine::getInstance()->playEffect(success ? kSuccessSound : kFailureSound);
    // Sizes follow the column width: at w = 1000 the box is 800 wide, and 1200 tall for a win or
    // 700 for a loss.
    const float pw = 0.8f * w;
    const float ph = (success ? 1.2f : 0.7f) * w;
    cw::Scale9Sprite* body = ModalPanel::addBox(this, cw::Size(pw, ph));
    if (body == nullptr) {
        return false;
    }
    body_ = body;

    cw::RefPtr<cw::Label> title = ZnLabelUtils::createLabelWithFontSizeAndColor(
        text(success ? "game_success" : "game_failed"), kTitleFontSize,
        theme->getPanelInfoFontColor());
    if (!title) {
        return false;
    }
    title->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    title->setPosition(0.5f * pw, (success ? 0.9f : 0.83f) * ph);
    body->addChild(title);
    title_ = title.get();

    if (success) {
        static const char* const kDifficultyKeys[] = {"mode_easy", "mode_medium", "mode_hard",
                                                      "mode_evil"};
        const int best = GameData::getInstance()->getBestRecord(mode, difficulty);
        // The stored record counts only if it is at least 1 and no slower than this game, so the
        // row never shows a best worse than the time above it. With costTime 300, a record of 250
        // shows 250, while 0 or 400 shows 300.
        const int bestTime = best >= 1 && best <= costTime ? best : costTime;
        // A difficulty outside easy to evil takes the first key, which keeps the index inside the
        // table.
        const int d =
            difficulty >= DIFFICULTY_EASY && difficulty <= DIFFICULTY_EVIL ? difficulty : 0;
        struct Row {
            const char* name;
            std::string value;
        };
        const Row rows[] = {
            {"str_difficulty", text(kDifficultyKeys[d])},
            {"str_mistake", ZnTools::znIntToStr(mistakes)},
            {"str_time", ZnTools::znTimeToStr(costTime)},
            {"str_best_record", ZnTools::znTimeToStr(bestTime)},
        };
        const bool showDifficulty = GameData::getDifficultyCount(mode) >= 2;
        const std::string dashes(ZnTextManager::getInstance()->isUseFontFile() ? 38 : 74, '-');
        // Skipping row 0 does not move the others up: m also sets the height, so mistakes stay at
        // 0.7 of ph and the best record at 0.5.
        for (int m = showDifficulty ? 0 : 1; m < 4; ++m) {
            const float y = 0.8f * ph - 0.1f * ph * static_cast<float>(m);
            cw::RefPtr<cw::Label> name = ZnLabelUtils::createLabelWithFontSizeAndColor(
                text(rows[m].name), kRowFontSize, theme->getPanelInfoFontColor());
            cw::RefPtr<cw::Label> value = ZnLabelUtils::createLabelWithFontSizeAndColor(
                rows[m].value, kRowFontSize, theme->getPanelInfoFontColor());
            if (!name || !value) {
                return false;
            }
            name->setAnchorPoint(cw::Vec2(0.f, 0.5f));
            name->setPosition(0.15f * pw, y);
            value->setAnchorPoint(cw::Vec2(1.f, 0.5f));
            value->setPosition(0.85f * pw, y);
            body->addChild(name);
            body->addChild(value);
            rowNames_.push_back(name.get());
            rowValues_.push_back(value.get());
            // Separators go between rows only, so none follows the last. One that cannot be
            // created is left out, while a missing name or value label fails the whole panel.
            if (m < 3) {
                if (cw::RefPtr<cw::Label> line = ZnLabelUtils::createLabelWithFontSizeAndColor(
                        dashes, kDashFontSize, theme->getPanelInfoFontColor())) {
                    line->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
                    line->setPosition(0.5f * pw, y - 0.05f * ph);
                    body->addChild(line);
                }
            }
        }
    }

    const cw::Size buttonSize(0.6f * pw, 0.15f * pw);
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    // Both x and y are fractions of the width, so buttons get the same offsets in the tall and the
    // short box. A null button is passed back as null, and the caller decides whether the panel
    // can do without it.
    auto add = [&](cw::RefPtr<cw::MenuItemSprite> button, float x, float y,
                   void (GameOverPanel::*handler)()) -> cw::MenuItemSprite* {
        if (!button) {
            return nullptr;
        }
        button->setPosition(x * pw, y * pw);
        GameLogic::setTapCallback(button.get(),
                                  [this, handler](cw::MenuItem*) { (this->*handler)(); });
        menu->addItem(button);
        return button.get();
    };
    if (success) {
        nextLevel_ =
            add(GameLogic::createNormalBtnWithIcon("icon_next.png", text("btn_next_level"),
                                                   buttonSize, PausePanel::BUTTON_FONT_SIZE),
                0.5f, 0.52f, &GameOverPanel::onNextLevel);
        if (nextLevel_ == nullptr) {
            return false;
        }
        // At the end of a list there is no next level to offer.
        nextLevel_->setEnabled(PausePanel::hasNextLevel());
    } else {
        secondChance_ =
            add(GameLogic::createNormalBtnWithIcon("icon_ad.png", text("btn_second_chance"),
                                                   buttonSize, PausePanel::BUTTON_FONT_SIZE),
                0.5f, 0.52f, &GameOverPanel::onSecondChance);
        if (secondChance_ == nullptr) {
            return false;
        }
    }
    restart_ = add(GameLogic::createNormalBtnWithIcon("icon_reset.png", text("btn_restart"),
                                                      buttonSize, PausePanel::BUTTON_FONT_SIZE),
                   0.5f, 0.32f, &GameOverPanel::onRestart);
    home_ = add(GameLogic::createIconBtn("icon_home.png", "btn_home", true), 0.26f, 0.12f,
                &GameOverPanel::onHome);
    if (PlatformHandler::isShowShareBtn()) {
        share_ = add(GameLogic::createIconBtn("icon_share.png", "str_share", true), 0.5f, 0.12f,
                     &GameOverPanel::onShare);
    }
    statistics_ = add(GameLogic::createIconBtn("icon_statistics.png", "str_statistics", true),
                      0.74f, 0.12f, &GameOverPanel::onStatistics);
    // The share button is not checked: it is optional and is not even built where the platform
    // hides it.
    if (restart_ == nullptr || home_ == nullptr || statistics_ == nullptr) {
        return false;
    }
    body->addChild(menu);
    // Captions hang below the icons of the bottom row: the box grows at the bottom to hold them.
    const float before = menu->getPositionY();
    GameLogic::keepAbove(menu.get(), body->getWorldBoundingBox().getMinY() + 0.03f * pw, false);
    // How far keepAbove() raised the menu is how much the box must grow. If it went up by 30, the
    // box becomes 30 taller and the other children rise by 30, keeping their distance from the top
    // and from the buttons. The menu is skipped because it has already moved.
    const float grow = menu->getPositionY() - before;
    if (grow > 0.f) {
        body->setPreferredSize(cw::Size(pw, ph + grow));
        for (const auto& child : body->getChildren()) {
            if (child.get() != menu.get()) {
                child->setPositionY(child->getPositionY() + grow);
            }
        }
    }
    setTag(KEY_BACK_PANEL_TAG);
    return true;
}

// Needs a panel that initPanel() completed, since it measures body_. It may be called again to
// point the panel at another play screen: the flag then prevents a second swap. A lost game has no
// next-level button, so only the link is set.
void GameOverPanel::setGameLayer(GameLayer* layer) {
    gameLayer = cw::WeakRef<GameLayer>(layer);
    if (!isOwnGame() || isNewPuzzleButton_ || nextLevel_ == nullptr ||
        nextLevel_->getParent() == nullptr) {
        return;
    }
    // The next typed puzzle: no list to follow.
    const float pw = body_->getContentSize().width;
    // The new button has the old one's size, as growing the box changed only its height. If none
    // comes back, the next-level button stays in use.
    if (cw::MenuItemSprite* button = PausePanel::putNewPuzzleButton(
            nextLevel_, cw::Size(0.6f * pw, 0.15f * pw), [this] { onNextLevel(); })) {
        nextLevel_ = button;
        isNewPuzzleButton_ = true;
    }
}

// False as well when no play screen is linked or it is gone; the level-list rules then apply.
bool GameOverPanel::isOwnGame() const {
    const GameLayer* layer = gameLayer.get();
    return layer != nullptr && layer->isOwnGame();
}

// The ad is requested only once the panel has really been put up.
void GameOverPanel::showPanel() {
    if (!ModalPanel::show(this, PANEL_Z_ORDER, "GameOverPanel")) {
        return;
    }
    PlatformHandler::showInterstitialAd();
}

void GameOverPanel::closePanel() {
    // Removal may drop the last reference to the panel, so this one keeps it alive until the
    // function returns. Without a parent the call does nothing.
    cw::RefPtr<cw::Node> self(this);
    if (getParent() != nullptr) {
        removeFromParent();
    }
}

// A puzzle of the player's own passes without a next level in the list. Otherwise, at the end of
// the list, nothing happens and the panel stays up.
void GameOverPanel::onNextLevel() {
    if (!isOwnGame() && !PausePanel::hasNextLevel()) {
        return;
    }
    cw::RefPtr<cw::Node> self(this);
    if (GameLayer* layer = gameLayer.get()) {
        layer->nextLevelGame();
    }
    closePanel();
}

void GameOverPanel::onRestart() {
    // Taken before the play screen is called, so closePanel() still has a live object whatever
    // that call does to the node tree.
    cw::RefPtr<cw::Node> self(this);
    if (GameLayer* layer = gameLayer.get()) {
        layer->restartGame();
    }
    closePanel();
}

void GameOverPanel::onHome() { Navigator::openFrom(this, Screen::Menu); }

void GameOverPanel::onShare() {
    // The address follows the device's language, not a language chosen in the game.
    const bool chinese =
        cw::Device::getInstance()->getCurrentLanguage() == cw::LanguageType::CHINESE;
    PlatformHandler::shareGame(chinese ? SHARE_ADDRESS_ZH : SHARE_ADDRESS);
}

void GameOverPanel::onStatistics() {
    // The panel stays underneath and shows again when that screen is popped.
    Navigator::openFrom(this, Screen::Statistics);
}

void GameOverPanel::onSecondChance() {
    // Registered before the ad is requested, so a result that arrives at once still finds its
    // callback. The panel stays up in the meantime.
    RewardManager::getInstance()->setRewardCallback(this, &GameOverPanel::secondChanceCallback);
    PlatformHandler::showRewardAd();
}

void GameOverPanel::secondChanceCallback(bool success) {
    // Without a reward the panel stays as it was, and the player can try again or pick another
    // button.
    if (!success) {
        return;
    }
    cw::RefPtr<cw::Node> self(this);
    if (GameLayer* layer = gameLayer.get()) {
        layer->secondChance();
    }
    closePanel();
}

void GameOverPanel::onKeyBackHandle() {
    // No button is tapped on this path, so the click is played by hand.
    GameLogic::playButtonSound();  // as the home button
    onHome();
}

void GameOverPanel::onEnter() {
    cw::Node::onEnter();
    modal_.onEnter(this);
}

void GameOverPanel::onExit() {
    // The reverse of onEnter(): the modal helper finishes before the base class leaves the scene.
    modal_.onExit(this);
    cw::Node::onExit();
}
