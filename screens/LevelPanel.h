// One page of the level list: up to rows x columns level tiles laid out from the top
// left. It listens to the player data store while shown and redraws the tiles when the
// list's unlocked index grows. Its touch listener does not swallow, so the page view
// under it still pages; a gesture that moves more than SWIPE_DISTANCE is not a click.
#pragma once

#include <vector>

#include "core/SudokuDefines.h"
#include "data/ZnDataChangeListener.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "screens/LevelNode.h"

class LevelPanel : public cw::Node, public ZnDataChangeListener {
public:
    static constexpr float SWIPE_DISTANCE = 100.f;

    static cw::RefPtr<LevelPanel> create();

    void setPanelData(SUDOKU_MODE mode, SUDOKU_DIFFICULTY difficulty, const cw::Size& pageSize,
                      int rows, int columns, int startLevel, int unlockedIndex, int levelCount);

    bool onTouchBeganHandler(cw::Touch* touch, cw::Event* event);
    void onTouchMovedHandler(cw::Touch* touch, cw::Event* event);
    void onTouchEndedHandler(cw::Touch* touch, cw::Event* event);
    void onTouchCancelledHandler(cw::Touch* touch, cw::Event* event);

    // 65281: reads the unlocked index again; other codes are ignored.
    void dataChangedHandle(int code) override;

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] SUDOKU_MODE getMode() const { return mode; }
    [[nodiscard]] SUDOKU_DIFFICULTY getDifficulty() const { return difficulty; }
    [[nodiscard]] int getStartLevel() const { return startLevel; }
    [[nodiscard]] int getUnlockedIndex() const { return unlockedIndex; }
    [[nodiscard]] int getLevelCount() const { return levelCount; }
    [[nodiscard]] int getCapacity() const { return capacity; }
    [[nodiscard]] const std::vector<cw::RefPtr<LevelNode>>& getLevelNodes() const {
        return levelNodes;
    }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    LevelPanel() = default;
    ~LevelPanel() override = default;

private:
    SUDOKU_MODE mode = MODE_9X9;
    SUDOKU_DIFFICULTY difficulty = DIFFICULTY_EASY;
    int startLevel = 0;
    int unlockedIndex = 0;
    int levelCount = 0;
    int capacity = 0;
    std::vector<cw::RefPtr<LevelNode>> levelNodes;
    cw::Vec2 touchStart;
    bool isTouching = false;
    cw::RefPtr<cw::EventListenerTouchOneByOne> touchListener_;
};
