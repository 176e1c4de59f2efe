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
#include "data/StoredGame.h"
#include "data/ZnDataChangeListener.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "kit/ToastBands.h"
#include "play/GameControls.h"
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
    // The same puzzle from the start: entries, notes, eliminations, history and counters go.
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
    // The game in progress, for a rebuilt screen to carry on (a theme change): its counters
    // and the board's state with its undo lists, handed over as they are.
    struct Carried {
        SUDOKU_MODE mode = MODE_9X9;
        SUDOKU_DIFFICULTY difficulty = DIFFICULTY_EASY;
        int level = 0;
        int costTime = 0;
        int errorCount = 0;
        int realErrCount = 0;
        bool noteMode = false;
        bool paused = false;
        BoardController::Snapshot board;
    };
    [[nodiscard]] Carried carry() const;
    void carryOn(const Carried& game);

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
    // Every empty cell's notes become its candidates (one move).
    void onFillNotes();
    void onHint();
    void onAnswer();
    void updateNumBtns();
    void updateNoteBtns();
    // The number row's counts and states, and the note row in note mode.
    void refreshRows();
    void updateHintBadges();
    void enableNoteState(bool on);
    // The hint ladder (BoardController::hint): the first press finds the hint and says where
    // to look; the next (the hint tool again, H, or the panel's Show) draws the step on the
    // board; the last (or Apply) applies it as one undoable move and spends a hint. Without
    // hints left a reward ad offers more.
    void showSudokuHints() { onHint(); }
    // Closes the hint on display; nothing is spent unless it was applied.
    void hideSudokuHints() { controller.closeHint(); }
    void getHintsCallback(bool success);
    [[nodiscard]] const std::optional<HintLadder>& getHintLadder() const {
        return controller.getHintLadder();
    }
    // Candidates that hints took away in this game.
    [[nodiscard]] std::vector<std::pair<int, int>> getHintEliminated() const {
        return controller.getState().getEliminations();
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
    [[nodiscard]] bool getIsShowHints() const { return controller.isHintShown(); }
    [[nodiscard]] bool getIsNoHintLeft() const { return controls.isNoHintLeft; }
    [[nodiscard]] bool getIsSuccess() const { return isSuccess; }
    [[nodiscard]] bool getIsNoteState() const;
    [[nodiscard]] bool getIsGameOverPending() const { return isGameOverPending; }
    [[nodiscard]] float getBoardBottom() const { return boardBottom; }
    [[nodiscard]] bool getIsLandscape() const { return controls.isLandscape; }
    [[nodiscard]] const BoardController::Moves& getActionRecords() const {
        return controller.getUndoMoves();
    }
    [[nodiscard]] const BoardController& getController() const { return controller; }
    [[nodiscard]] BoardController& getController() { return controller; }
    [[nodiscard]] int getLockedNumber() const { return controller.getLockedNumber(); }
    // A long press on a number button locks its number.
    static constexpr float LONG_PRESS_SECONDS = BoardController::LONG_PRESS_SECONDS;
    [[nodiscard]] GridPanel* getGridPanel() const { return gridPanel; }
    [[nodiscard]] cw::Label* getLevelLabel() const { return controls.levelLabel; }
    [[nodiscard]] cw::Label* getTimeLabel() const { return controls.timeLabel; }
    [[nodiscard]] cw::Label* getErrorLabel() const { return controls.errorLabel; }
    [[nodiscard]] cw::MenuItemSprite* getBackButton() const { return controls.backBtn; }
    [[nodiscard]] cw::MenuItemSprite* getPauseButton() const { return controls.pauseBtn; }
    [[nodiscard]] cw::MenuItemSprite* getSettingsButton() const { return controls.settingsBtn; }
    [[nodiscard]] cw::MenuItemSprite* getHelpButton() const { return controls.helpBtn; }
    [[nodiscard]] cw::MenuItemSprite* getUndoButton() const { return controls.undoBtn; }
    [[nodiscard]] cw::MenuItemSprite* getRedoButton() const { return controls.redoBtn; }
    [[nodiscard]] cw::MenuItemSprite* getEraseButton() const { return controls.eraseBtn; }
    [[nodiscard]] cw::MenuItemSprite* getNotesButton() const { return controls.notesBtn; }
    [[nodiscard]] cw::MenuItemSprite* getHintButton() const { return controls.hintBtn; }
    [[nodiscard]] cw::MenuItemSprite* getAnswerButton() const { return controls.answerBtn; }
    [[nodiscard]] cw::MenuItemSprite* getFillNotesButton() const { return controls.fillNotesBtn; }
    [[nodiscard]] SwitchNode* getNoteSwitch() const { return controls.noteSwitch; }
    [[nodiscard]] cw::Sprite* getHintBadge() const { return controls.hintBadge; }
    [[nodiscard]] cw::Sprite* getAnswerBadge() const { return controls.answerBadge; }
    [[nodiscard]] cw::Label* getHintBadgeLabel() const { return controls.hintBadgeLabel; }
    [[nodiscard]] cw::Label* getAnswerBadgeLabel() const { return controls.answerBadgeLabel; }
    [[nodiscard]] cw::Menu* getNumberMenu() const { return controls.numberMenu; }
    [[nodiscard]] cw::Menu* getNoteMenu() const { return controls.noteMenu; }
    // Button k (1 to n), or null.
    [[nodiscard]] cw::MenuItemSprite* getNumberButton(int k) const {
        return controls.numberButton(k);
    }
    [[nodiscard]] cw::MenuItemToggle* getNoteButton(int k) const { return controls.noteButton(k); }
    [[nodiscard]] cw::Label* getNumberCountLabel(int k) const { return controls.countLabel(k); }
    [[nodiscard]] TipsPanel* getTipsPanel() const;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    GameLayer() = default;
    ~GameLayer() override = default;

private:
    // The player's options on the board and the controller.
    void applyOptions();
    void updateLevelInfo();
    // Clears the game's counters (restart and next level).
    void resetCounters();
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
    void afterEntry(int cell);
    void setPaused(bool paused);
    // Puts a stored game on the board: its counters, state and undo lists.
    void loadStored(const StoredGame& stored);
    [[nodiscard]] StoredGame toStored() const;
    void offerMoreHints();
    void setUpHintFlow();

    SUDOKU_MODE sudokuMode = MODE_9X9;
    SUDOKU_DIFFICULTY sudokuDifficulty = DIFFICULTY_EASY;
    int level = 0;
    int costTime = 0;
    int errorCount = 0;
    int realErrCount = 0;
    bool isPaused = false;
    bool isSuccess = false;
    // The touch blocker before the game-over panel is on screen.
    bool isGameOverPending = false;
    bool isGameRecorded = false;  // the decided game's result is in the store
    bool isSavePending = false;
    bool isDiscarded = false;
    float boardBottom = 0.f;
    float boardSide = 0.f;
    BoardController controller;
    GameControls controls;
    std::string ownPuzzle;
    std::string startMoves;
    // A child of the layer (the layer's child list owns it).
    GridPanel* gridPanel = nullptr;
};
