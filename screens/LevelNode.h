// One level on the level list: a rounded tile that shows the level's number and best time
// when it is unlocked, an open padlock when it is the one a reward ad unlocks, and a closed
// padlock otherwise. Its panel routes touches to it; a click plays, asks to unlock by ad,
// or does nothing, depending on the level.
#pragma once

#include "core/SudokuDefines.h"
#include "engine/event/Event.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

class LevelNode : public cw::Node {
public:
    static constexpr float PRESSED_SCALE = 0.94f;
    static constexpr uint8_t LOCKED_NUMBER_OPACITY = 110;
    static constexpr float LOCKED_TOAST_SECONDS = 2.5f;

    static cw::RefPtr<LevelNode> create(const cw::Size& size);
    bool initNode(const cw::Size& size);

    // `bestTime` in seconds, 0 for none; levels above `unlockedIndex` are locked.
    void setLevelData(SUDOKU_MODE mode, SUDOKU_DIFFICULTY difficulty, int level, int unlockedIndex,
                      int bestTime);
    // The list's unlocked index grew to `index`.
    void unlockedLevelChangeHandle(int index);

    // Presses the node when the touch is on it; true then.
    bool onTouchBeganHandler(cw::Touch* touch, cw::Event* event);
    void onTouchMovedHandler(cw::Touch* touch, cw::Event* event);
    void onTouchEndedHandler(cw::Touch* touch, cw::Event* event, bool isClick);
    // A world point inside the content size centred on the node's position.
    [[nodiscard]] bool isTouchOnNode(const cw::Vec2& worldPoint) const;
    void selectHandler();
    void unselectHandler();
    void onClickHandler();
    // Enter on the focused tile: a click.
    void onFocusActivate() override;
    void showRewardAd();
    void unlockLevelCallback(bool success);

    [[nodiscard]] SUDOKU_MODE getMode() const { return mode; }
    [[nodiscard]] SUDOKU_DIFFICULTY getDifficulty() const { return difficulty; }
    [[nodiscard]] int getLevel() const { return level; }
    [[nodiscard]] int getBestTime() const { return bestTime; }
    [[nodiscard]] int getUnlockedIndex() const { return unlockedIndex; }
    [[nodiscard]] bool getIsPressed() const { return isPressed; }
    [[nodiscard]] cw::Scale9Sprite* getBgSprite() const { return bgSprite; }
    [[nodiscard]] cw::Sprite* getIconSprite() const { return iconSprite; }
    [[nodiscard]] cw::Label* getNumberLabel() const { return numberLabel; }
    [[nodiscard]] cw::Label* getTimeLabel() const { return timeLabel; }
    // The level of the size's unfinished game wears a pencil in its corner.
    static constexpr const char* IN_PROGRESS_NAME = "level_in_progress";
    void setIsInProgress(bool on);
    [[nodiscard]] bool getIsInProgress() const {
        return progressSprite != nullptr && progressSprite->isVisible();
    }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    LevelNode() = default;
    ~LevelNode() override = default;

private:
    // Another game of this size is saved: continue it, or give it up for this level.
    void askAboutSavedGame();
    void openSavedGame();
    void openLevel();
    void showUnlocked(bool showTime);
    void showLocked();

    SUDOKU_MODE mode = MODE_9X9;
    SUDOKU_DIFFICULTY difficulty = DIFFICULTY_EASY;
    int level = 0;
    int bestTime = 0;
    int unlockedIndex = 0;
    bool isPressed = false;
    cw::Scale9Sprite* bgSprite = nullptr;  // children
    cw::Sprite* iconSprite = nullptr;
    cw::Label* numberLabel = nullptr;
    cw::Sprite* progressSprite = nullptr;
    cw::Label* timeLabel = nullptr;
};
