// Play screen tests: the UI fixture with a play screen of a real shipped level running in a
// scene of the test's own (its navigator records what the screen opens), a scripted host
// (reward ads, queries), and helpers that read and fill the board.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "RecordingNavigator.h"
#include "UiFixture.h"
#include "board/GridPanel.h"
#include "board/TipsPanel.h"
#include "core/SudokuDefines.h"
#include "data/GameData.h"
#include "engine/platform/JavaBridge.h"
#include "kit/ZnTextureManager.h"
#include "platform/RewardManager.h"
#include "play/GameLayer.h"
#include "play/GameOverPanel.h"
#include "play/PausePanel.h"
#include "shell/BaseScene.h"

// One play screen for the board size GameData holds, started as the game's scene does.
class PlayScene : public BaseScene {
public:
    static cw::RefPtr<PlayScene> create(Navigator* navigator) {
        auto scene = cw::makeRef<PlayScene>();
        scene->setNavigator(navigator);
        if (!scene->init()) {
            return nullptr;
        }
        ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist",
                                                               "res/common.png");
        cw::RefPtr<GameLayer> layer = GameLayer::create(GameData::getInstance()->getSudokuMode());
        if (!layer) {
            return nullptr;
        }
        layer->initGameData();
        scene->addChild(layer);
        return scene;
    }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    PlayScene() = default;
    ~PlayScene() override = default;
};

class PlayFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        hostQuery("isShowShareBtn", true);
        hostVoid("showRewardAd", "()V");
        hostVoid("showInterstitialAd", "()V");
        hostVoid("setBannerAdVisible", "(Z)V");
        hostVoid("shareGame", "(Ljava/lang/String;)V");
    }
    void TearDown() override {
        cw::JavaBridge::clearHostMethods();
        UiFixture::TearDown();
    }

    // The host answers the query with `answer`.
    void hostQuery(const std::string& method, bool answer) {
        cw::JavaBridge::registerHostMethod("org/cellwright/game/PlatformHandler", method, "()Z",
                                           [answer](const cw::JavaArgs&) { return answer; });
    }
    void hostVoid(const std::string& method, const std::string& signature) {
        cw::JavaBridge::registerHostMethod("org/cellwright/game/PlatformHandler", method, signature,
                                           [this, method](const cw::JavaArgs& args) {
                                               ++hostCalls[method];
                                               if (!args.empty() && args[0].isString()) {
                                                   lastText = args[0].asString();
                                               }
                                               return true;
                                           });
    }
    // The host's answer to the reward ad asked for last.
    static void rewardAnswer(bool success) {
        RewardManager::getInstance()->rewardCallback(success, 0);
    }

    // The scene a game is started in.
    virtual cw::RefPtr<cw::Scene> newGameScene() { return PlayScene::create(&navigator); }

    // Runs a game scene for the store's list and level.
    GameLayer* startGame(SUDOKU_MODE mode = MODE_4X4, int level = 0,
                         SUDOKU_DIFFICULTY difficulty = DIFFICULTY_EASY) {
        GameData* data = GameData::getInstance();
        data->setSudokuMode(mode);
        data->setSudokuDifficulty(difficulty);
        data->setCurLevel(level);
        cw::RefPtr<cw::Scene> scene = newGameScene();
        if (!scene) {
            return nullptr;
        }
        showScene(scene);
        return game();
    }
    // The play screen of the running scene, or null.
    [[nodiscard]] GameLayer* game() const {
        std::vector<GameLayer*> layers = sceneChildren<GameLayer>();
        return layers.empty() ? nullptr : layers.front();
    }
    [[nodiscard]] GridPanel* board() const { return game()->getGridPanel(); }

    // Editable cells that are still empty, lowest index first.
    [[nodiscard]] std::vector<int> emptyCells() const {
        std::vector<int> cells;
        for (const auto& [index, cell] : board()->getGridNodes()) {
            if (cell->getIsEditable() && cell->getGridNum() == 0) {
                cells.push_back(index);
            }
        }
        return cells;
    }
    [[nodiscard]] int givenCell() const {
        for (const auto& [index, cell] : board()->getGridNodes()) {
            if (!cell->getIsEditable()) {
                return index;
            }
        }
        return -1;
    }
    [[nodiscard]] int answerOf(int cell) const {
        return board()->getGridNode(cell)->getAnswerNum();
    }
    // A number other than the cell's answer.
    [[nodiscard]] int wrongFor(int cell, int nth = 0) const {
        int seen = 0;
        for (int k = 1; k <= board()->getSide(); ++k) {
            if (k != answerOf(cell) && seen++ == nth) {
                return k;
            }
        }
        return 0;
    }
    // Selects the cell by a tap and taps number k.
    void enter(int cell, int k) {
        tapCell(cell);
        tapItem(game()->getNumberButton(k));
    }
    void tapCell(int cell) {
        const cw::Rect box = board()->getGridNode(cell)->getWorldBoundingBox();
        tap(cw::Vec2(box.getMidX(), box.getMidY()));
    }
    // Fills every empty cell but the last with its answer; returns the last one.
    int fillAllButOne() {
        const std::vector<int> cells = emptyCells();
        for (size_t i = 0; i + 1 < cells.size(); ++i) {
            enter(cells[i], answerOf(cells[i]));
        }
        return cells.back();
    }
    // Long waits in half-second frames.
    void advance(float seconds) { step(static_cast<int>(seconds * 2.f + 0.5f), 0.5f); }
    void key(cw::KeyCode code) {
        director->dispatchKey(code, true);
        director->dispatchKey(code, false);
    }

    RecordingNavigator navigator;
    std::map<std::string, int> hostCalls;
    std::string lastText;
};
