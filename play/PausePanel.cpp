/*
 * Builds the pause box from a table of six buttons and carries out what each one does to the game
 * behind it. A handler looks up the weakly held play screen, acts on it if it is still there, and
 * then closes the panel; leaving or restarting a game with work on it goes through a confirm panel
 * first. Level progress is read from GameData at each check, while the kind of game comes from the
 * play screen. The two rewards take a detour: a callback is registered, an ad is requested, and
 * the work is done when the result arrives. The play screen is to be set after init, since setting
 * it may swap a button that init made.
 */
#include "play/PausePanel.h"

#include "board/GridNode.h"
#include "board/GridPanel.h"
#include "core/SudokuUtils.h"
#include "data/GameData.h"
#include "data/PuzzleSheet.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ScreenLayout.h"
#include "kit/ToastManager.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "platform/DocumentsFolder.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"
#include "play/GameLayer.h"
#include "shell/Navigator.h"

namespace {}  // namespace

cw::RefPtr<PausePanel> PausePanel::create() {
    auto panel = cw::makeRef<PausePanel>();
    return panel->init() ? panel : nullptr;
}

bool PausePanel::init() {
    if (!cw::Node::init()) {
        return false;
    }
    const cw::Size win = ScreenLayout::columnSize();
    const float w = win.width;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const cw::Size size(0.7f * w, 1.05f * w);
    cw::Scale9Sprite* body = ModalPanel::addBox(this, size);
    if (body == nullptr) {
        return false;
    }
    body_ = body;

    // Read once, for the icon only; onNextLevel checks again when tapped, so progress made in
    // between still counts.
    const bool unlocked = isNextLevelUnlocked();
    const bool canPrint = PlatformHandler::isShowPrintBtn();
    const cw::Size buttonSize(0.6f * size.width, 0.15f * size.height);
    // x and y are the button's centre as fractions of the box. A wide button shows the text found
    // under key, an icon button is given the key itself. slot is the member that receives the
    // finished button.
    struct Entry {
        const char* picture;
        const char* key;
        float x;
        float y;
        bool wide;
        cw::MenuItemSprite** slot;
        void (PausePanel::*handler)();
    };
    // With a column 1000 wide the box is 700 by 1050 and a wide button 420 by 157.5. The wide rows
    // sit at heights 787.5, 577.5 and 367.5, which is 210 apart and leaves 52.5 between them; the
    // icon row is at 157.5.
    const Entry entries[] = {
        {"icon_play.png", "btn_continue", 0.5f, 0.75f, true, &continue_, &PausePanel::onContinue},
        {"icon_reset.png", "btn_restart", 0.5f, 0.55f, true, &restart_, &PausePanel::onRestart},
        {unlocked ? "icon_next.png" : "icon_ad.png", "btn_next_level", 0.5f, 0.35f, true,
         &nextLevel_, &PausePanel::onNextLevel},
        {"icon_home.png", "btn_home", 0.22f, 0.15f, false, &home_, &PausePanel::onHome},
        {"icon_hints.png", "btn_hint", 0.78f, 0.15f, false, &hint_, &PausePanel::onHint},
        {"icon_share.png", canPrint ? "str_share" : "btn_copy_code", 0.5f, 0.15f, false, &copyCode_,
         canPrint ? &PausePanel::onShare : &PausePanel::onCopyCode},
    };
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    for (const Entry& entry : entries) {
        cw::RefPtr<cw::MenuItemSprite> button =
            entry.wide ? GameLogic::createNormalBtnWithIcon(entry.picture, text(entry.key),
                                                            buttonSize, BUTTON_FONT_SIZE)
                       : GameLogic::createIconBtn(entry.picture, entry.key, true);
        // One button that can't be made fails the whole panel, so after the loop all six members
        // are set and can be used without a null check.
        if (!button) {
            return false;
        }
        button->setPosition(entry.x * size.width, entry.y * size.height);
        // The table is gone once init returns, so the callback keeps its own copy of the member
        // pointer.
        auto handler = entry.handler;
        GameLogic::setTapCallback(button.get(),
                                  [this, handler](cw::MenuItem*) { (this->*handler)(); });
        menu->addItem(button);
        *entry.slot = button.get();
    }
    body->addChild(menu);
    // At the end of a list there is no next level to offer.
    nextLevel_->setEnabled(hasNextLevel());

    // Hints on this panel always come from a reward ad.
    cw::RefPtr<cw::Sprite> badge = cw::Sprite::createWithSpriteFrameName("prop_count_bg.png");
    cw::RefPtr<cw::Label> badgeLabel = ZnLabelUtils::createLabelWithFontSizeAndColor(
        "AD", AD_BADGE_FONT_SIZE, theme->getPropNumFontColor());
    // The badge is optional: without its picture or label the hint button works the same.
    if (badge && badgeLabel) {
        const cw::Size hintSize = hint_->getContentSize();
        badge->setColor(theme->getPropNumBgWarnColor());
        badge->setPosition(0.9f * hintSize.width, 0.9f * hintSize.height);
        const cw::Size badgeSize = badge->getContentSize();
        badgeLabel->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
        badgeLabel->setPosition(0.5f * badgeSize.width, 0.5f * badgeSize.height);
        badge->addChild(badgeLabel);
        hint_->addChild(badge);
    }
    setTag(KEY_BACK_PANEL_TAG);
    return true;
}

void PausePanel::setGameLayer(GameLayer* layer) {
    gameLayer = cw::WeakRef<GameLayer>(layer);
    // The parent check matters because the swap puts the new button into the old one's menu. The
    // flag keeps a second call from swapping again.
    if (layer == nullptr || !layer->isOwnGame() || isNewPuzzleButton_ || nextLevel_ == nullptr ||
        nextLevel_->getParent() == nullptr) {
        return;
    }
    // The next typed puzzle: no list to follow, nothing to unlock.
    const cw::Size buttonSize(0.6f * body_->getContentSize().width,
                              0.15f * body_->getContentSize().height);
    // The new button is not disabled at the end of a list, as a typed puzzle has no list. If none
    // could be made, nextLevel_ still points to the old button, which is still in the menu.
    if (cw::MenuItemSprite* button =
            putNewPuzzleButton(nextLevel_, buttonSize, [this] { onNextLevel(); })) {
        nextLevel_ = button;
        isNewPuzzleButton_ = true;
    }
}

cw::MenuItemSprite* PausePanel::putNewPuzzleButton(cw::MenuItemSprite* next, const cw::Size& size,
                                                   std::function<void()> onTap) {
    cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createNormalBtnWithIcon(
        "icon_next.png", text("btn_new_own"), size, BUTTON_FONT_SIZE);
    if (!button) {
        return nullptr;
    }
    // Position and menu are both taken from the old button before it is removed; removal may
    // destroy it, so the caller must not use next after a non-null result.
    button->setPosition(next->getPosition());
    GameLogic::setTapCallback(button.get(), [onTap = std::move(onTap)](cw::MenuItem*) { onTap(); });
    cw::Node* menu = next->getParent();
    menu->removeChild(next);
    menu->addChild(button);
    return button.get();
}

void PausePanel::showPanel() {
    // A panel that was not shown asks for no ad.
    if (!ModalPanel::show(this, PANEL_Z_ORDER, "PausePanel")) {
        return;
    }
    PlatformHandler::showInterstitialAd();
}

// With an unlocked index of 5, current level 4 may move on freely, while level 5 needs the ad.
bool PausePanel::isNextLevelUnlocked() const {
    GameData* data = GameData::getInstance();
    return data->getCurLevel() <
           data->getLevelIndex(data->getSudokuMode(), data->getSudokuDifficulty());
}

// Levels count from 0: in a list of 50, level 48 has a next one (49 is below 50) and level 49 has
// none.
bool PausePanel::hasNextLevel() {
    GameData* data = GameData::getInstance();
    return data->getCurLevel() + 1 <
           GameData::getLevelCount(data->getSudokuMode(), data->getSudokuDifficulty());
}

void PausePanel::closePanel() {
    // Leaving the parent can drop the last reference to the panel. The parent check makes a second
    // call harmless.
    cw::RefPtr<cw::Node> self(this);
    if (getParent() != nullptr) {
        removeFromParent();
    }
}

void PausePanel::onContinue() {
    if (GameLayer* layer = gameLayer.get()) {
        layer->continueGame();
    }
    // The panel closes even if the play screen is gone, so the player isn't stuck behind it.
    closePanel();
}

void PausePanel::onRestart() {
    GameLayer* layer = gameLayer.get();
    if (layer == nullptr || !layer->hasGameToKeep()) {
        restart();
        return;
    }
    // The work on the board would go: asked first, and the pause stays on no.
    const float w = cw::Director::getInstance()->getVisibleSize().width;
    if (!CommonConfirmPanel::ask(this, {.size = cw::Size(0.8f * w, 0.6f * w),
                                        .message = text("str_restart_confirm"),
                                        .confirmText = text("btn_restart"),
                                        .cancelText = text("btn_cancel"),
                                        .onConfirm = [this] { restart(); }})) {
        // If the question could not be put up, the restart goes ahead unasked, so the button still
        // works.
        restart();
    }
}

void PausePanel::restart() {
    // Held across both calls, so that closePanel still has a live panel should restarting the game
    // remove it from the scene.
    cw::RefPtr<cw::Node> self(this);
    if (GameLayer* layer = gameLayer.get()) {
        layer->restartGame();
    }
    closePanel();
}

void PausePanel::onNextLevel() {
    GameLayer* own = gameLayer.get();
    // Typed puzzles come first: the level checks below read the store's list, which says nothing
    // about them.
    if (own != nullptr && own->isOwnGame()) {
        cw::RefPtr<cw::Node> self(this);
        own->nextLevelGame();
        closePanel();
        return;
    }
    // Checked ahead of the ad, so nobody watches one for a level that doesn't exist.
    if (!hasNextLevel()) {
        return;
    }
    if (isNextLevelUnlocked()) {
        cw::RefPtr<cw::Node> self(this);
        if (GameLayer* layer = gameLayer.get()) {
            layer->nextLevelGame();
        }
        closePanel();
        return;
    }
    // The callback is set before the ad is requested, so even an immediate result finds it. The
    // panel stays open meanwhile.
    RewardManager::getInstance()->setRewardCallback(this, &PausePanel::nextLevelCallback);
    PlatformHandler::showRewardAd();
}

void PausePanel::nextLevelCallback(bool success) {
    GameLayer* layer = gameLayer.get();
    // After a failed ad the panel stays as it was and the player can try again or choose another
    // button.
    if (!success || layer == nullptr) {
        return;
    }
    cw::RefPtr<cw::Node> self(this);
    GameData::getInstance()->unlockLevel(layer->getSudokuMode(), layer->getSudokuDifficulty());
    // Checked anew after the unlock: from current level 5 the game moves on only if the index is
    // now 6 or more. Otherwise the panel stays open.
    if (isNextLevelUnlocked() && hasNextLevel()) {
        layer->nextLevelGame();
        closePanel();
    }
}

void PausePanel::onHome() {
    GameLayer* layer = gameLayer.get();
    if (layer == nullptr || !layer->hasGameToKeep()) {
        goHome();
        return;
    }
    // Keep the game for later, or give it up; the close button stays in the game.
    const float w = ScreenLayout::columnSize().width;
    // Both buttons leave for the menu; they differ in whether the saved game is kept. So the
    // cancel slot here means giving the game up, not staying.
    const bool asked =
        CommonConfirmPanel::ask(this, {.size = cw::Size(0.8f * w, 0.6f * w),
                                       .message = text("str_confirm_leave_game"),
                                       .confirmText = text("btn_keep_game"),
                                       .cancelText = text("btn_new_game"),
                                       .onConfirm = [this] { goHome(); },
                                       .onCancel =
                                           [this] {
                                               // The play screen is looked up again because it may
                                               // have gone while the question was open. Discarding
                                               // has to come before goHome, as leaving is when the
                                               // play screen decides what to write.
                                               if (GameLayer* game = gameLayer.get()) {
                                                   game->discardSavedGame();
                                               }
                                               goHome();
                                           }});
    if (!asked) {
        goHome();
    }
}

void PausePanel::goHome() {
    // The play screen writes or drops its game as it leaves.
    Navigator::openFrom(this, Screen::Menu);
}

void PausePanel::onCopyCode() {
    if (GameLayer* layer = gameLayer.get()) {
        ToastManager::showToastWithPlist(
            layer->copyGameCode() ? "str_code_copied" : "str_code_copy_failed",
            GameLayer::TOAST_SECONDS);
    }
}

void PausePanel::onShare() {
    const float w = ScreenLayout::columnSize().width;
    // The cancel slot carries the second action, printing, so neither button merely closes the
    // question.
    CommonConfirmPanel::ask(this, {.size = cw::Size(0.8f * w, 0.6f * w),
                                   .message = text("str_share_puzzle"),
                                   .confirmText = text("btn_copy_code"),
                                   .cancelText = text("btn_print"),
                                   .onConfirm = [this] { onCopyCode(); },
                                   .onCancel = [this] { onPrint(); }});
}

void PausePanel::onPrint() {
    GameLayer* layer = gameLayer.get();
    GridPanel* grid = layer != nullptr ? layer->getGridPanel() : nullptr;
    if (grid == nullptr) {
        return;
    }
    std::string givens;
    std::string answer;
    // The sheet shows the puzzle as it began. A given 5 adds 5 to both texts; a cell the player
    // may edit adds 0 to the givens, whatever was entered, and its solution to the answer. Both
    // texts thus cover the same cells in the same order.
    for (int i = 0; i < grid->getGridCount(); ++i) {
        const GridNode* cell = grid->getGridNode(i);
        const bool given = cell != nullptr && !cell->getIsEditable();
        givens += SudokuUtils::convertSudokuNumToStr(given ? cell->getGridNum() : 0);
        answer += SudokuUtils::convertSudokuNumToStr(cell != nullptr ? cell->getAnswerNum() : 0);
    }
    const int mode = layer->getSudokuMode();
    const PuzzleSheet::Text words = [this](const std::string& key) { return text(key); };
    // The level is counted from 0 but named from 1, so level 0 prints as level 1. A typed puzzle
    // has no level and takes the number 1.
    const std::string name = layer->isOwnGame()
                                 ? PuzzleSheet::puzzleName(words, mode, 1)
                                 : PuzzleSheet::levelName(words, mode, layer->getSudokuDifficulty(),
                                                          layer->getLevel() + 1);
    const char* font = PuzzleSheet::fontFor(cw::Device::getInstance()->getCurrentLanguageCode());
    PuzzleSheet sheet(PuzzleSheet::Paper::A4, 1);
    sheet.add({name, mode, givens, answer});
    sheet.setAnswersTitle(text("str_print_answers"));
    const std::string folder = DocumentsFolder::prepare();
    // Preset for the case where the folder is empty and writeNew is never called; otherwise
    // writeNew gets the variable to report its own error.
    std::string error = "no documents folder";
    const std::string path =
        folder.empty()
            ? std::string()
            : sheet.writeNew(folder, name, cw::FileUtils::getInstance()->fullPathForFilename(font),
                             error);
    if (path.empty()) {
        cw::logWarning("PausePanel: print: %s", error.c_str());
        ToastManager::showToastWithPlist("str_print_failed", GameLayer::TOAST_SECONDS);
        return;
    }
    cw::log("PausePanel: printed %s", path.c_str());
    std::string message = text("str_printed");
    // The path is put in by search and replace, so a translation without the mark is shown as it
    // is, and percent signs in a path are not read as formatting.
    const size_t slot = message.find("%s");
    if (slot != std::string::npos) {
        message.replace(slot, 2, DocumentsFolder::forDisplay(path));
    }
    ToastManager::showToast(message, GameLayer::TOAST_SECONDS);
}

void PausePanel::onHint() {
    // Registered ahead of the ad, as for the next level. The panel stays open, so the player can
    // earn hints more than once in one pause.
    RewardManager::getInstance()->setRewardCallback(this, &PausePanel::getHintsCallback);
    PlatformHandler::showRewardAd();
}

void PausePanel::getHintsCallback(bool success) {
    // The hints go to the store, not to the play screen, so they count even if that has gone.
    if (success) {
        GameData::getInstance()->addHint(REWARD_HINTS);
    }
}

void PausePanel::onKeyBackHandle() {
    // The key doesn't pass through the button, so its sound is played here.
    GameLogic::playButtonSound();  // as the continue button
    onContinue();
}

void PausePanel::onEnter() {
    cw::Node::onEnter();
    // The modal part starts after the node has entered and, in onExit, stops before the node
    // leaves, so it works only within the node's own time on the scene.
    modal_.onEnter(this);
}

void PausePanel::onExit() {
    modal_.onExit(this);
    cw::Node::onExit();
}
