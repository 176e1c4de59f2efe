/*
 * Draws one level tile and turns a click on it into play, an offer to unlock or a notice.
 * Everything depends on level against unlockedIndex: up to it a level is playable, one above it an
 * ad can open it, and beyond that it is closed. setLevelData() stores the values and picks the
 * look through showUnlocked() or showLocked(), and onClickHandler() makes the same three-way
 * choice. Touch and keyboard both end in onClickHandler(), and initNode() has to succeed before
 * any of this, because the drawing methods use the child pointers unchecked.
 */
#include "screens/LevelNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/ZnTools.h"
#include "data/GameData.h"
#include "data/SavedGame.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/platform/Director.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/ToastManager.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"
#include "shell/Navigator.h"

namespace {

constexpr const char* kLockedIcon = "icon_locked.png";
// The open padlock marks the locked level that an ad can unlock. A level that is already unlocked
// shows no icon.
constexpr const char* kUnlockedIcon = "icon_unlocked.png";

cw::RefPtr<ColorThemeData> theme() { return ColorThemeManager::getInstance()->getCurThemeData(); }

}  // namespace

cw::RefPtr<LevelNode> LevelNode::create(const cw::Size& size) {
    auto node = cw::makeRef<LevelNode>();
    return node->initNode(size) ? node : nullptr;
}

bool LevelNode::initNode(const cw::Size& size) {
    if (size.width <= 0.f || size.height <= 0.f) {
        cw::logWarning("LevelNode: bad size %.1f x %.1f", size.width, size.height);
        return false;
    }
    cw::RefPtr<ColorThemeData> t = theme();
    setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    setContentSize(size);
    setFocusable(true);

    cw::RefPtr<cw::Scale9Sprite> bg =
        GameLogic::createScale9Spite("round_corner.png", size, t->getLevelNodeLockedBgColor());
    cw::RefPtr<cw::Sprite> icon = cw::Sprite::createWithSpriteFrameName(kLockedIcon);
    cw::RefPtr<cw::Label> number =
        ZnLabelUtils::createLabelWithFontSizeAndColor("", 56.f, t->getLevelNodeInfoFontColor());
    cw::RefPtr<cw::Label> time = ZnLabelUtils::createLabelWithFontSizeAndColor(
        "00:00", 30.f, t->getLevelNodeInfoFontColor());
    // All parts are checked before the first is attached, so a node from create() has its
    // background, icon and both labels. Only the pencil may be null later.
    if (!bg || !icon || !number || !time) {
        cw::logWarning("LevelNode: pictures or labels missing");
        return false;
    }
    bg->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    bg->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(bg);
    // A locked tile shows its number dimmed above the lock.
    icon->setPosition(0.5f * size.width, 0.2f * size.height);
    const cw::Size iconSize = icon->getContentSize();
    if (iconSize.height > 0.f) {
        // Shrinks the lock to 30% of the tile's height but never enlarges it: on a tile 200 high a
        // picture of 120 gets 60 / 120 = 0.5, and one of 40 stays at 1.
        icon->setScale(std::min(1.f, 0.3f * size.height / iconSize.height));
    }
    bg->addChild(icon);
    number->setPosition(0.5f * size.width, 0.6f * size.height);
    bg->addChild(number);
    // The time has the same place as the lock. They don't collide because showUnlocked() hides the
    // icon and showLocked() hides the time.
    time->setPosition(0.5f * size.width, 0.2f * size.height);
    bg->addChild(time);
    bgSprite = bg.get();
    iconSprite = icon.get();
    numberLabel = number.get();
    timeLabel = time.get();
    return true;
}

void LevelNode::showUnlocked(bool showTime) {
    bgSprite->setColor(theme()->getLevelNodeUnlockBgColor());
    iconSprite->setVisible(false);
    numberLabel->setVisible(true);
    numberLabel->setOpacity(255);
    timeLabel->setVisible(showTime);
    if (showTime) {
        timeLabel->setString(ZnTools::znTimeToStr(bestTime));
    }
}

void LevelNode::showLocked() {
    cw::RefPtr<ColorThemeData> t = theme();
    bgSprite->setColor(t->getLevelNodeLockedBgColor());
    // unlockedIndex has to be up to date before this runs. With unlockedIndex 5, level 6 gets the
    // open padlock and level 7 the closed one.
    const bool adUnlockable = level == unlockedIndex + 1;
    iconSprite->setSpriteFrame(adUnlockable ? kUnlockedIcon : kLockedIcon);
    iconSprite->setColor(adUnlockable ? t->getLevelNodeUnlockIconColor()
                                      : t->getLevelNodeLockedIconColor());
    iconSprite->setVisible(true);
    numberLabel->setVisible(true);
    numberLabel->setOpacity(LOCKED_NUMBER_OPACITY);
    timeLabel->setVisible(false);
}

void LevelNode::setLevelData(SUDOKU_MODE newMode, SUDOKU_DIFFICULTY newDifficulty, int newLevel,
                             int newUnlockedIndex, int newBestTime) {
    mode = newMode;
    difficulty = newDifficulty;
    level = newLevel;
    unlockedIndex = newUnlockedIndex;
    bestTime = newBestTime;
    // The keyboard opens the list on the furthest unlocked level.
    setFocusDefault(level == unlockedIndex);
    // Levels count from 0 inside and from 1 on screen.
    numberLabel->setString(ZnTools::znIntToStr(level + 1));
    if (level > unlockedIndex) {
        showLocked();
    } else {
        // A best time of 0 means none, so the time label stays hidden.
        showUnlocked(bestTime > 0);
    }
}

void LevelNode::setIsInProgress(bool on) {
    // The pencil is made the first time it is needed and afterwards only shown or hidden.
    // Switching it off before that does nothing, and if the picture is missing the tile stays
    // unmarked.
    if (progressSprite == nullptr) {
        if (!on) {
            return;
        }
        cw::RefPtr<cw::Sprite> pencil = cw::Sprite::createWithSpriteFrameName("icon_pencil.png");
        if (!pencil) {
            return;
        }
        const cw::Size size = getContentSize();
        const cw::Size picture = pencil->getContentSize();
        if (picture.height > 0.f) {
            pencil->setScale(0.3f * size.height / picture.height);
        }
        pencil->setColor(theme()->getLevelNodeInfoFontColor().rgb());
        pencil->setPosition(0.8f * size.width, 0.8f * size.height);
        pencil->setName(IN_PROGRESS_NAME);
        bgSprite->addChild(pencil);
        progressSprite = pencil.get();
    }
    progressSprite->setVisible(on);
}

void LevelNode::unlockedLevelChangeHandle(int index) {
    // The index never goes down, so a late or smaller value can't lock this tile again.
    unlockedIndex = std::max(unlockedIndex, index);
    setFocusDefault(level == unlockedIndex);
    // Only two tiles change their look. When the index goes from 5 to 6, tile 6 becomes playable,
    // without a time, and tile 7 takes over the open padlock.
    if (level == index) {
        showUnlocked(false);
    } else if (level == index + 1) {
        showLocked();
    }
}

bool LevelNode::isTouchOnNode(const cw::Vec2& worldPoint) const {
    const cw::Node* parent = getParent();
    if (parent == nullptr) {
        return false;
    }
    // The point is compared in the parent's space, where the node's position is given. The size is
    // the unscaled one, so the touch area doesn't shrink with a pressed tile: one 100 wide still
    // reaches 50 to each side while it is drawn at 47.
    const cw::Vec2 p = parent->convertToNodeSpace(worldPoint);
    const cw::Size& size = getContentSize();
    const cw::Vec2& centre = getPosition();
    return std::fabs(p.x - centre.x) <= size.width / 2.f &&
           std::fabs(p.y - centre.y) <= size.height / 2.f;
}

void LevelNode::selectHandler() {
    isPressed = true;
    setScale(PRESSED_SCALE);
}

void LevelNode::unselectHandler() {
    isPressed = false;
    setScale(1.f);
}

bool LevelNode::onTouchBeganHandler(cw::Touch* touch, cw::Event* /*event*/) {
    if (touch == nullptr || !isTouchOnNode(touch->getLocation())) {
        return false;
    }
    selectHandler();
    return true;
}

void LevelNode::onTouchMovedHandler(cw::Touch* touch, cw::Event* /*event*/) {
    if (touch == nullptr) {
        return;
    }
    // A finger that slides off releases the tile, and one that slides back presses it again, so
    // the state at the end tells whether the finger was last seen on it.
    if (isTouchOnNode(touch->getLocation())) {
        selectHandler();
    } else if (isPressed) {
        unselectHandler();
    }
}

void LevelNode::onTouchEndedHandler(cw::Touch* touch, cw::Event* /*event*/, bool isClick) {
    if (!isPressed) {
        return;
    }
    // The press is undone before the click is handled, so the tile is back at full size even when
    // the touch turns out not to be a click or the click opens another screen.
    unselectHandler();
    if (isClick && touch != nullptr && isTouchOnNode(touch->getLocation())) {
        GameLogic::playButtonSound();  // a tile is a button
        onClickHandler();
    }
}

void LevelNode::onFocusActivate() {
    GameLogic::playButtonSound();
    onClickHandler();
}

void LevelNode::onClickHandler() {
    cw::log("---------->>>>>>Level: %d clicked", level);
    // The cases go from most to least locked, so the code after both returns deals with playable
    // levels only.
    if (level > unlockedIndex + 1) {
        ToastManager::showToastWithPlist("str_level_locked_tip", LOCKED_TOAST_SECONDS);
        return;
    }
    if (level == unlockedIndex + 1) {
        const float w = ScreenLayout::columnSize().width;
        CommonConfirmPanel::ask(this, {.size = cw::Size(0.72f * w, 0.6f * w),
                                       .message = text("str_ad_unlock_level"),
                                       .confirmText = text("btn_ok"),
                                       .onConfirm = [this] { showRewardAd(); }});
        return;
    }

    GameData* data = GameData::getInstance();
    const std::string saved = data->getUnfinishedGame(mode);
    if (!saved.empty()) {
        const std::optional<SavedGame> game = SavedGame::parse(saved);
        // The empty result is tested first, which keeps game-> from being read when parsing
        // failed.
        if (!game || game->mode != static_cast<int>(mode)) {
            // An unreadable save or one of another size is dropped, and the clicked level opens
            // without a question. A save of this very level is kept and also needs no question.
            data->removeUnfinishedGame(mode);  // nothing there to continue
        } else if (game->difficulty != difficulty || game->level != level) {
            askAboutSavedGame();
            return;
        }
    }
    openLevel();
}

void LevelNode::askAboutSavedGame() {
    const float w = ScreenLayout::columnSize().width;
    CommonConfirmPanel::ask(this, {.size = cw::Size(0.8f * w, 0.6f * w),
                                   .message = text("str_confirm_open_level"),
                                   .confirmText = text("btn_continue"),
                                   .cancelText = text("btn_new_game"),
                                   .onConfirm = [this] { openSavedGame(); },
                                   .onCancel =
                                       [this] {
                                           // The save has to go before the game screen opens,
                                           // because that screen would load it in place of the
                                           // chosen level.
                                           GameData::getInstance()->removeUnfinishedGame(mode);
                                           openLevel();
                                       }});
}

void LevelNode::openSavedGame() {
    // The play screen loads the saved game of the size, with its own level.
    Navigator::openFrom(this, Screen::Game);
}

void LevelNode::openLevel() {
    GameData* data = GameData::getInstance();
    // Difficulty and level are stored first, so they are in GameData when the game screen opens.
    // The size isn't written here.
    data->setSudokuDifficulty(difficulty);
    data->setCurLevel(level);
    Navigator::openFrom(this, Screen::Game);
}

void LevelNode::showRewardAd() {
    // The callback is registered before the ad is shown, so a result can't arrive without a
    // receiver.
    RewardManager::getInstance()->setRewardCallback(this, &LevelNode::unlockLevelCallback);
    PlatformHandler::showRewardAd();
}

void LevelNode::unlockLevelCallback(bool success) {
    if (success) {
        // This changes GameData only. The tile's own look and unlockedIndex change in
        // unlockedLevelChangeHandle(); without success everything stays as it was.
        GameData::getInstance()->unlockLevel(mode, difficulty);
    }
}
