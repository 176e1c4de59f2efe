// The play screen: top bar, time and mistake counters, the board, the tool row and the
// number and note rows. It loads the puzzle or the saved unfinished game, runs the
// one-second clock, counts mistakes, ends the game in a win or a loss, and writes the
// unfinished game when the player leaves. A keyboard drives the same handlers as the
// buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/GridPanel.h"
#include "core/HintLadder.h"
#include "core/SudokuDefines.h"
#include "data/ActionRecordData.h"
#include "data/LevelData.h"
#include "data/ZnDataChangeListener.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "kit/ColorThemeData.h"
#include "kit/ToastBands.h"
#include "shell/BaseLayer.h"

class SwitchNode;
class TipsPanel;

class GameLayer : public BaseLayer, public ZnDataChangeListener, public ToastBands {
public:
    // The mistakes label reads "errors/5"; the game is lost at the sixth.
    static constexpr int MAX_ERROR_COUNT = 5;
    static constexpr int BOARD_Z_ORDER = 3;
    static constexpr int REWARD_HINTS = 3;
    static constexpr float TOAST_SECONDS = 3.f;
    static constexpr float WIN_BLOCK_SECONDS = 1.f;
    // Changes are written at most this often (a kill loses no more than this).
    static constexpr float SAVE_INTERVAL_SECONDS = 0.25f;

    static cw::RefPtr<GameLayer> create(SUDOKU_MODE mode);
    bool initGameLayer(SUDOKU_MODE mode);
    void initGameData();
    // Plays a puzzle of the player's own ("0#grid#answer") instead of a level: graded by
    // its hardest step, in no level list or statistics, with its own saved game. Call
    // before initGameData().
    void setOwnPuzzle(const std::string& puzzle);
    [[nodiscard]] bool isOwnGame() const { return !ownPuzzle.empty(); }
    [[nodiscard]] const std::string& getOwnPuzzle() const { return ownPuzzle; }
    // Whether the saved own game of `mode` is of another puzzle than `puzzle` (and would
    // be replaced by playing it).
    [[nodiscard]] static bool ownGameDiffers(SUDOKU_MODE mode, const std::string& puzzle);
    // Moves of a pasted code ("cell.number,..."), written over the fresh puzzle as undoable
    // entries instead of its saved game. Call before initGameData().
    void setStartMoves(const std::string& moves) { startMoves = moves; }
    // The game's code: size, givens and the numbers written so far (copied by Ctrl+C and
    // the pause panel).
    [[nodiscard]] std::string getGameCode() const;
    bool copyGameCode() const;

    // --- game flow ---
    void gameLoop(float dt);
    void updateTimeInfo();
    void updateErrorInfo();
    void markAError();
    void gameOverHandle(bool success, float delay);
    void showGameOverView();
    // Writes the decided game's end at once (once per game).
    void recordGameEnd();
    void continueGame();
    void restartGame();
    void nextLevelGame();
    void secondChance();
    void showPausePanel();
    // Writes the unfinished game now, or removes it when there is nothing to continue
    // (no work on the board, or the game is decided).
    void saveCurGameData();
    // The game changed: it is written within SAVE_INTERVAL_SECONDS.
    void markGameChanged();
    [[nodiscard]] bool getIsSavePending() const { return isSavePending; }
    // The board holds work that an unfinished game would keep.
    [[nodiscard]] bool hasGameToKeep() const;
    // Gives the game up: it is removed and not written again by this screen.
    void discardSavedGame();
    // The seven-field text of the game on the board.
    [[nodiscard]] std::string getSavedGameText() const;
    // The board's pencil notes and the undo history, as stored beside that text.
    [[nodiscard]] std::string getSavedNotesText() const;
    [[nodiscard]] std::string getSavedHistoryText() const;
    [[nodiscard]] cw::RefPtr<LevelData> getLevelData() const;
    void setLevelData(const cw::RefPtr<LevelData>& record);

    // --- top bar and back key ---
    void onBack();
    void onPause();
    void onSettings();
    void onHelp();
    void onLayerKeyBack() override;

    void dataChangedHandle(int code) override;

    bool onTouchBeganHandler(cw::Touch* touch, cw::Event* event);
    void onTouchMovedHandler(cw::Touch* touch, cw::Event* event);
    void onTouchEndedHandler(cw::Touch* touch, cw::Event* event);
    void onTouchCancelledHandler(cw::Touch* touch, cw::Event* event);

    // --- tools and numbers ---
    void onNumberHandler(cw::MenuItem* sender);
    void onNoteNumHandler(cw::MenuItem* sender);
    void onUndo();
    void onRedo();
    void onErase();
    void onNotes();
    void onHint();
    void onAnswer();
    void updateNumBtns();
    void updateNoteBtns();
    // The number row's counts and states, and the note row in note mode.
    void refreshRows();
    void updateHintBadges();
    void enableNoteState(bool on);
    void recordAction(ACTION_TYPE type, int cell, int num, int oldNum);
    // The hint ladder: the first press finds the hint and says where to look; the next
    // (the hint tool again, H, or the panel's Show) draws the step on the board; the last
    // (or Apply) applies it as one undoable action and spends the hint. A wrong number
    // comes first and is erased by the second press.
    void showSudokuHints();
    void advanceSudokuHint();
    void applySudokuHint();
    // Closes the hint on display; nothing is spent unless it was applied.
    void hideSudokuHints();
    void getHintsCallback(bool success);
    [[nodiscard]] const std::optional<HintLadder>& getHintLadder() const { return hintLadder; }
    // Candidates that applied hints took away in this game.
    [[nodiscard]] const std::vector<std::pair<int, int>>& getHintEliminated() const {
        return hintEliminated;
    }

    // --- keyboard ---
    void onKeyPressedHandler(cw::KeyCode key, cw::Event* event);

    void onEnter() override;
    void onExit() override;
    // Below the number rows, then above the board.
    [[nodiscard]] std::vector<Band> getToastBands() const override;

    // --- state, for the panels, the scene and tests ---
    [[nodiscard]] SUDOKU_MODE getSudokuMode() const { return sudokuMode; }
    [[nodiscard]] SUDOKU_DIFFICULTY getSudokuDifficulty() const { return sudokuDifficulty; }
    [[nodiscard]] int getLevel() const { return level; }
    [[nodiscard]] int getCostTime() const { return costTime; }
    [[nodiscard]] int getErrorCount() const { return errorCount; }
    [[nodiscard]] int getRealErrCount() const { return realErrCount; }
    [[nodiscard]] bool getIsPaused() const { return isPaused; }
    [[nodiscard]] bool getIsShowHints() const { return isShowHints; }
    [[nodiscard]] bool getIsNoHintLeft() const { return isNoHintLeft; }
    [[nodiscard]] bool getIsSuccess() const { return isSuccess; }
    [[nodiscard]] bool getIsNoteState() const;
    [[nodiscard]] bool getIsGameOverPending() const { return isGameOverPending; }
    [[nodiscard]] float getBoardBottom() const { return boardBottom; }
    [[nodiscard]] bool getIsLandscape() const { return isLandscape; }
    [[nodiscard]] const BoardController::Records& getActionRecords() const {
        return controller.getRecords();
    }
    [[nodiscard]] const BoardController& getController() const { return controller; }
    [[nodiscard]] int getLockedNumber() const { return controller.getLockedNumber(); }
    // A long press on a number button locks its number.
    static constexpr float LONG_PRESS_SECONDS = BoardController::LONG_PRESS_SECONDS;
    [[nodiscard]] GridPanel* getGridPanel() const { return gridPanel; }
    [[nodiscard]] cw::Label* getLevelLabel() const { return levelLabel; }
    [[nodiscard]] cw::Label* getTimeLabel() const { return timeLabel; }
    [[nodiscard]] cw::Label* getErrorLabel() const { return errorLabel; }
    [[nodiscard]] cw::MenuItemSprite* getBackButton() const { return backBtn; }
    [[nodiscard]] cw::MenuItemSprite* getPauseButton() const { return pauseBtn; }
    [[nodiscard]] cw::MenuItemSprite* getSettingsButton() const { return settingsBtn; }
    [[nodiscard]] cw::MenuItemSprite* getHelpButton() const { return helpBtn; }
    [[nodiscard]] cw::MenuItemSprite* getUndoButton() const { return undoBtn; }
    [[nodiscard]] cw::MenuItemSprite* getRedoButton() const { return redoBtn; }
    [[nodiscard]] cw::MenuItemSprite* getEraseButton() const { return eraseBtn; }
    [[nodiscard]] cw::MenuItemSprite* getNotesButton() const { return notesBtn; }
    [[nodiscard]] cw::MenuItemSprite* getHintButton() const { return hintBtn; }
    [[nodiscard]] cw::MenuItemSprite* getAnswerButton() const { return answerBtn; }
    [[nodiscard]] SwitchNode* getNoteSwitch() const { return noteSwitch; }
    [[nodiscard]] cw::Sprite* getHintBadge() const { return hintBadge; }
    [[nodiscard]] cw::Sprite* getAnswerBadge() const { return answerBadge; }
    [[nodiscard]] cw::Label* getHintBadgeLabel() const { return hintBadgeLabel; }
    [[nodiscard]] cw::Label* getAnswerBadgeLabel() const { return answerBadgeLabel; }
    [[nodiscard]] cw::Menu* getNumberMenu() const { return numberMenu; }
    [[nodiscard]] cw::Menu* getNoteMenu() const { return noteMenu; }
    // Button k (1 to n), or null.
    [[nodiscard]] cw::MenuItemSprite* getNumberButton(int k) const;
    [[nodiscard]] cw::MenuItemToggle* getNoteButton(int k) const;
    [[nodiscard]] cw::Label* getNumberCountLabel(int k) const;
    [[nodiscard]] TipsPanel* getTipsPanel() const;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    GameLayer() = default;
    ~GameLayer() override = default;

private:
    bool buildTopBar(float w, float h);
    // The time and mistakes across `w` from `left`.
    bool buildInfoRow(float left, float w, float infoY);
    void updateLevelInfo();
    bool buildToolRow(float w, float h, float side);
    bool buildNumberRows(float w, float h);
    // Landscape: the tools in two rows of three and the numbers in a block beside the board.
    void placeToolGrid(cw::Menu* menu);
    bool buildNumberBlock();
    // Number button k and its note button, added to the two menus.
    bool addNumberButton(cw::Menu* numbers, cw::Menu* notes, int k, const cw::Size& size,
                         float scale, const cw::RefPtr<ColorThemeData>& theme);
    // Clears the game's counters and history (restart and next level).
    void resetCounters();
    // Puts stored notes on the board; a damaged text is logged and dropped.
    void loadNotes(const std::string& text);
    // The undo list, or with `redo` the list of moves taken back.
    void loadHistory(const std::string& text, bool redo = false);
    [[nodiscard]] bool hasNotes() const;
    // Solved, or lost and not yet given a second chance.
    [[nodiscard]] bool isGameDecided() const;
    // Points the pause and game-over panels on the running scene at this screen; true
    // when a pause panel is among them.
    bool relinkPanels();
    void pressNumberKey(int k);
    // Number-first entry: locks k (or unlocks it) and shows which button is locked.
    void toggleNumberLock(int k);
    void showNumberLock();
    // The number and note buttons, which a long press locks.
    [[nodiscard]] std::vector<cw::MenuItem*> lockableButtons() const;
    // The locked number written into the cell just tapped (its note in note mode).
    void writeLockedNumber();
    // The number entry of the selected cell, with mistakes, animation and the win.
    void enterNumber(int k);
    void initOwnGame();
    void writeStartMoves();

    SUDOKU_MODE sudokuMode = MODE_9X9;
    SUDOKU_DIFFICULTY sudokuDifficulty = DIFFICULTY_EASY;
    int level = 0;
    int costTime = 0;
    int errorCount = 0;
    int realErrCount = 0;
    bool isPaused = false;
    bool isShowHints = false;
    bool isNoHintLeft = false;
    bool isSuccess = false;
    // The touch blocker before the game-over panel is on screen.
    bool isGameOverPending = false;
    bool isGameRecorded = false;  // the decided game's result is in the store
    bool isSavePending = false;
    bool isDiscarded = false;
    float boardBottom = 0.f;
    float boardSide = 0.f;
    // Landscape: the controls' column beside the board.
    bool isLandscape = false;
    float panelLeft = 0.f;
    float panelWidth = 0.f;
    float panelTop = 0.f;
    BoardController controller;
    std::string ownPuzzle;
    std::string startMoves;

    // Children (the layer's child list owns them).
    GridPanel* gridPanel = nullptr;
    cw::Label* levelLabel = nullptr;
    float levelLabelMaxWidth = 0.f;
    cw::Label* timeLabel = nullptr;
    cw::Label* errorLabel = nullptr;
    cw::MenuItemSprite* backBtn = nullptr;
    cw::MenuItemSprite* pauseBtn = nullptr;
    cw::MenuItemSprite* settingsBtn = nullptr;
    cw::MenuItemSprite* helpBtn = nullptr;
    cw::MenuItemSprite* undoBtn = nullptr;
    cw::MenuItemSprite* redoBtn = nullptr;
    cw::MenuItemSprite* eraseBtn = nullptr;
    cw::MenuItemSprite* notesBtn = nullptr;
    cw::MenuItemSprite* hintBtn = nullptr;
    cw::MenuItemSprite* answerBtn = nullptr;
    SwitchNode* noteSwitch = nullptr;
    cw::Sprite* hintBadge = nullptr;
    cw::Sprite* answerBadge = nullptr;
    cw::Label* hintBadgeLabel = nullptr;
    cw::Label* answerBadgeLabel = nullptr;
    cw::Menu* numberMenu = nullptr;
    cw::Menu* noteMenu = nullptr;
    std::vector<cw::MenuItemSprite*> numberButtons;
    std::vector<cw::MenuItemToggle*> noteButtons;
    std::vector<cw::Label*> numberCountLabels;
    std::optional<HintLadder> hintLadder;
    std::vector<std::pair<int, int>> hintEliminated;
    [[nodiscard]] HintLadder::Position hintPosition() const;
};
