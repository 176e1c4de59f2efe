// The panel shown when a game ends. After a win: difficulty, mistakes, time and best time,
// and the next level; after a loss: a second chance for a reward ad. Both offer restart,
// home, share and statistics. It dims the screen and takes every touch while shown; the
// back key moves to the next level. After a typed puzzle the next level button offers a
// new puzzle (the solver screen) instead.
#pragma once

#include <vector>

#include "core/SudokuDefines.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "kit/ModalPanel.h"
#include "kit/ZnKeyBackListener.h"

class GameLayer;

class GameOverPanel : public cw::Node, public ZnKeyBackListener {
public:
    static constexpr int PANEL_Z_ORDER = 99;
    // The pages shared by onShare: the main page, and the page in Chinese.
    static constexpr const char* SHARE_ADDRESS = "https://www.cellwright.example/";
    static constexpr const char* SHARE_ADDRESS_ZH = "https://www.cellwright.example/zh/";

    // `mistakes` counts every mistake of the game.
    static cw::RefPtr<GameOverPanel> create(SUDOKU_MODE mode, SUDOKU_DIFFICULTY difficulty,
                                            bool success, int costTime, int mistakes);
    virtual bool initPanel(SUDOKU_MODE mode, SUDOKU_DIFFICULTY difficulty, bool success,
                           int costTime, int mistakes);
    void onKeyBackHandle() override;

    // The play screen the buttons act on; held weakly. A typed puzzle's game turns the next
    // level button into "New puzzle".
    void setGameLayer(GameLayer* layer);
    [[nodiscard]] GameLayer* getGameLayer() const { return gameLayer.get(); }
    // Adds the panel to the running scene at z-order 99 and asks for a full-screen ad.
    void showPanel();

    void onNextLevel();
    void onRestart();
    void onHome();
    void onShare();
    void onStatistics();
    void onSecondChance();
    void secondChanceCallback(bool success);

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] bool isSuccess() const { return success_; }
    [[nodiscard]] cw::Scale9Sprite* getBody() const { return body_; }
    [[nodiscard]] cw::Label* getTitleLabel() const { return title_; }
    // Name and value labels of the rows shown, top to bottom.
    [[nodiscard]] const std::vector<cw::Label*>& getRowNames() const { return rowNames_; }
    [[nodiscard]] const std::vector<cw::Label*>& getRowValues() const { return rowValues_; }
    // Null where the button is not shown.
    [[nodiscard]] cw::MenuItemSprite* getNextLevelButton() const { return nextLevel_; }
    [[nodiscard]] cw::MenuItemSprite* getSecondChanceButton() const { return secondChance_; }
    [[nodiscard]] cw::MenuItemSprite* getRestartButton() const { return restart_; }
    [[nodiscard]] cw::MenuItemSprite* getHomeButton() const { return home_; }
    [[nodiscard]] cw::MenuItemSprite* getShareButton() const { return share_; }
    [[nodiscard]] cw::MenuItemSprite* getStatisticsButton() const { return statistics_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    GameOverPanel() = default;
    ~GameOverPanel() override = default;

private:
    void closePanel();
    [[nodiscard]] bool isOwnGame() const;

    cw::WeakRef<GameLayer> gameLayer;
    bool success_ = false;
    cw::Scale9Sprite* body_ = nullptr;
    cw::Label* title_ = nullptr;
    std::vector<cw::Label*> rowNames_;
    std::vector<cw::Label*> rowValues_;
    cw::MenuItemSprite* nextLevel_ = nullptr;
    cw::MenuItemSprite* secondChance_ = nullptr;
    cw::MenuItemSprite* restart_ = nullptr;
    cw::MenuItemSprite* home_ = nullptr;
    cw::MenuItemSprite* share_ = nullptr;
    cw::MenuItemSprite* statistics_ = nullptr;
    bool isNewPuzzleButton_ = false;
    ModalPanel modal_;
};
