/*
 * Lays one page of level tiles out as a grid and hands touches on to them. setPanelData does the
 * building: it drops the old tiles, stores the list's numbers and makes new tiles, and it can be
 * called again on the same panel. While the panel is on stage, the touch handlers share touchStart
 * and isTouching to tell a tap from a swipe, and dataChangedHandle passes a changed unlocked index
 * on to the tiles.
 */
#include "screens/LevelPanel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/GameData.h"
#include "data/SavedGame.h"
#include "engine/base/Log.h"

cw::RefPtr<LevelPanel> LevelPanel::create() {
    auto panel = cw::makeRef<LevelPanel>();
    return panel->init() ? panel : nullptr;
}

void LevelPanel::setPanelData(SUDOKU_MODE newMode, SUDOKU_DIFFICULTY newDifficulty,
                              const cw::Size& pageSize, int rows, int columns, int start,
                              int unlocked, int count) {
    mode = newMode;
    difficulty = newDifficulty;
    startLevel = start;
    unlockedIndex = unlocked;
    levelCount = count;
    // Each factor is held at 0 or more, so two negative counts cannot multiply into a positive
    // capacity.
    capacity = std::max(0, rows) * std::max(0, columns);
    setContentSize(pageSize);
    removeAllChildren();
    // levelNodes mirrors the children, so both are emptied together. A bad page then ends with no
    // tiles, though the getters report the values passed in.
    levelNodes.clear();
    if (rows < 1 || columns < 1 || pageSize.width <= 0.f || pageSize.height <= 0.f) {
        cw::logWarning("LevelPanel: bad page %d x %d of %.1f x %.1f", rows, columns, pageSize.width,
                       pageSize.height);
        return;
    }

    const float cellWidth = pageSize.width / static_cast<float>(columns);
    const float cellHeight = pageSize.height / static_cast<float>(rows);
    // Tiles are square and take 85% of the shorter cell edge: a 200 x 240 cell gives a 170 tile
    // with 30 between neighbours in a row.
    const float side = 0.85f * std::min(cellWidth, cellHeight);
    GameData* data = GameData::getInstance();
    // The level of the unfinished game of this size, when it is of this list.
    int inProgress = -1;
    // The saved game is looked up by mode alone, so its difficulty has to be compared here before
    // its level may mark a tile.
    if (const std::optional<SavedGame> game = SavedGame::parse(data->getUnfinishedGame(mode));
        game && game->mode == static_cast<int>(mode) && game->difficulty == difficulty) {
        inProgress = game->level;
    }
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // Levels run row by row: with start 20 and 4 columns, row 1, column 2 is level 26.
            const int level = start + i * columns + j;
            if (level >= count) {
                // Leaves just this row; the rows below start at higher levels still and stop at
                // their first column.
                break;
            }
            cw::RefPtr<LevelNode> node = LevelNode::create(cw::Size(side, side));
            if (!node) {
                continue;
            }
            const int time = level <= unlocked ? data->getLevelTime(mode, difficulty, level) : 0;
            node->setLevelData(mode, difficulty, level, unlocked, time);
            node->setIsInProgress(level == inProgress);
            // The y axis points up, so row 0 is measured down from the top: three rows in a height
            // of 600 have centres at 500, 300 and 100.
            node->setPosition(cellWidth * (static_cast<float>(j) + 0.5f),
                              pageSize.height - cellHeight * (static_cast<float>(i) + 0.5f));
            addChild(node);
            levelNodes.push_back(node);
        }
    }
}

bool LevelPanel::onTouchBeganHandler(cw::Touch* touch, cw::Event* event) {
    touchStart = touch->getLocation();
    isTouching = false;
    if (!hitTest(touchStart)) {
        return false;
    }
    for (const auto& node : levelNodes) {
        if (node->onTouchBeganHandler(touch, event)) {
            isTouching = true;
            break;
        }
    }
    // Claims the touch even when no tile took it; isTouching remembers whether one did, and the
    // later handlers do nothing without it.
    return true;
}

void LevelPanel::onTouchMovedHandler(cw::Touch* touch, cw::Event* event) {
    if (!isTouching) {
        return;
    }
    for (const auto& node : levelNodes) {
        node->onTouchMovedHandler(touch, event);
    }
}

void LevelPanel::onTouchEndedHandler(cw::Touch* touch, cw::Event* event) {
    if (!isTouching) {
        return;
    }
    const cw::Vec2 end = touch->getLocation();
    // Each axis is judged by itself, so a move of 90 by 90 still counts as a tap. After a swipe
    // the tiles are told of the end too, with false as the last argument.
    if (std::fabs(end.x - touchStart.x) > SWIPE_DISTANCE ||
        std::fabs(end.y - touchStart.y) > SWIPE_DISTANCE) {
        isTouching = false;
    }
    // A click may replace the scene; the nodes stay alive until the walk ends.
    cw::RefPtr<cw::Node> self(this);
    const std::vector<cw::RefPtr<LevelNode>> nodes = levelNodes;
    for (const auto& node : nodes) {
        node->onTouchEndedHandler(touch, event, isTouching);
    }
    isTouching = false;
}

void LevelPanel::onTouchCancelledHandler(cw::Touch* touch, cw::Event* event) {
    onTouchEndedHandler(touch, event);
}

void LevelPanel::dataChangedHandle(int code) {
    if (code != DATA_CHANGE_CODE_PLAYER) {
        return;
    }
    const int fresh = GameData::getInstance()->getLevelIndex(mode, difficulty);
    // Changes to the player data that leave this list's index alone end here, without touching the
    // tiles.
    if (fresh == unlockedIndex) {
        return;
    }
    unlockedIndex = fresh;
    for (const auto& node : levelNodes) {
        node->unlockedLevelChangeHandle(fresh);
    }
}

void LevelPanel::onEnter() {
    cw::Node::onEnter();
    // The panel can enter more than once. A listener that is still registered is kept, as a second
    // one would run each handler twice per touch.
    if (!touchListener_ || !touchListener_->isRegistered()) {
        touchListener_ = cw::EventListenerTouchOneByOne::create();
        touchListener_->setSwallowTouches(false);
        touchListener_->onTouchBegan = [this](cw::Touch* t, cw::Event* e) {
            return onTouchBeganHandler(t, e);
        };
        touchListener_->onTouchMoved = [this](cw::Touch* t, cw::Event* e) {
            onTouchMovedHandler(t, e);
        };
        touchListener_->onTouchEnded = [this](cw::Touch* t, cw::Event* e) {
            onTouchEndedHandler(t, e);
        };
        touchListener_->onTouchCancelled = [this](cw::Touch* t, cw::Event* e) {
            onTouchCancelledHandler(t, e);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    }
    GameData::getInstance()->addAListener(this);
}

void LevelPanel::onExit() {
    GameData::getInstance()->removeAListener(this);
    cw::Node::onExit();
}
