// The solver screen: an empty board of the chosen size that the player fills in by touch,
// number buttons or keyboard, the tools undo, erase, reset, next cell and hint (the next
// logical step of the typed board, a reveal where there is none), an auto-next
// switch, and the show-answer button that solves the board. A hard board is solved over
// several frames so that the screen stays responsive; editing the board meanwhile drops
// that search.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/GridPanel.h"
#include "core/HintLadder.h"
#include "core/SolverSearch.h"
#include "core/SudokuDefines.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "kit/ToastBands.h"
#include "shell/BaseLayer.h"

class TipsPanel;

class SolverLayer : public BaseLayer, public ToastBands {
public:
    static constexpr float TOAST_SECONDS = 3.f;
    // Search nodes expanded at once when the answer is asked for; then, in each frame,
    // slices of FRAME_SLICE_NODES until FRAME_SEARCH_SECONDS have passed (at least one).
    static constexpr int FIRST_SLICE_NODES = 3000;
    static constexpr int FRAME_SLICE_NODES = 500;
    static constexpr float FRAME_SEARCH_SECONDS = 0.008f;

    static cw::RefPtr<SolverLayer> create(SUDOKU_MODE mode);
    bool initLayer(SUDOKU_MODE mode);

    void onBack();
    void onUndo();
    void onErase();
    void onReset();
    void onNext();
    void onNumberHandler(cw::MenuItem* sender);
    void onSwitchAutoNext();
    void onAnswer();
    // Play (or the P key): a typed board with exactly one answer opens on the play screen,
    // after asking when it would replace the saved game of another typed puzzle. A board
    // with none or several is said so.
    void onPlay();
    // The hint of the typed board, rung by rung as on the play screen but free: where to
    // look, the step drawn, the step applied; a board without a solution is said so.
    void onHint();
    void hideHint();
    [[nodiscard]] bool getIsShowHints() const { return controller.isHintShown(); }
    [[nodiscard]] const std::optional<HintLadder>& getHintLadder() const {
        return controller.getHintLadder();
    }
    [[nodiscard]] const BoardController& getController() const { return controller; }
    // The answer is on display (Solve), over the puzzle typed.
    [[nodiscard]] bool isShowingAnswer() const { return solvedState.has_value(); }
    [[nodiscard]] TipsPanel* getTipsPanel() const;
    void onLayerKeyBack() override;

    bool onTouchBeganHandler(cw::Touch* touch, cw::Event* event);
    void onTouchMovedHandler(cw::Touch* touch, cw::Event* event);
    void onTouchEndedHandler(cw::Touch* touch, cw::Event* event);
    void onTouchCancelledHandler(cw::Touch* touch, cw::Event* event);

    void selectNextGrid();
    void resetSudoku();

    // --- keyboard and clipboard ---
    void onKeyPressedHandler(cw::KeyCode key, cw::Event* event);
    // Writes a grid-only text (digits, A to C, 0 or . for empty cells, whitespace ignored)
    // into the board as typed entries; false, with a toast, when it does not fit the board.
    // A game code opens its game instead: on this screen when it is of this size, else on
    // the solver screen of its size.
    bool pasteText(const std::string& text);
    // A code pasted once the screen is shown.
    void setPendingCode(const std::string& code) { pendingCode = code; }
    // The board as a grid-only text.
    [[nodiscard]] std::string copyText() const;
    // The cell numbers of a grid-only text for a board of `side`, or empty when it does
    // not fit.
    [[nodiscard]] static std::vector<int> parseGridText(const std::string& text, int side);

    void onEnter() override;
    void onExit() override;
    // Below the last row of controls, then above the board.
    [[nodiscard]] std::vector<Band> getToastBands() const override;
    // Number-first entry: the locked number's button framed.
    void showNumberLock();
    [[nodiscard]] int getLockedNumber() const { return controller.getLockedNumber(); }

    // What a layer built again (a new window size, a theme) takes over from this one: the
    // board's state with a shown answer, the undo lists, the selection and the auto-next
    // switch.
    struct Carried {
        BoardController::Snapshot board;
        std::optional<BoardState> solvedState;  // the answer on display, if any
        std::string typedGrid;
        std::vector<bool> typedCells;
        std::string hintGrid;
        bool autoNext = true;
    };
    [[nodiscard]] Carried takeCarried() const;
    void restoreCarried(const Carried& carried);

    // --- state, for the scene and tests ---
    [[nodiscard]] SUDOKU_MODE getSudokuMode() const { return sudokuMode; }
    [[nodiscard]] GridPanel* getGridPanel() const { return gridPanel; }
    [[nodiscard]] const BoardController::Moves& getActionRecords() const {
        return controller.getUndoMoves();
    }
    [[nodiscard]] bool getIsAutoNext() const { return isAutoNext; }
    // A search runs over the coming frames.
    [[nodiscard]] bool getIsSolving() const { return search_ != nullptr; }
    // One slice of `nodes` a frame when `seconds` is 0.
    void setFrameSearch(int nodes, float seconds, int firstNodes = FIRST_SLICE_NODES) {
        frameSliceNodes = nodes;
        frameSearchSeconds = seconds;
        firstSliceNodes = firstNodes;
    }
    [[nodiscard]] cw::MenuItemSprite* getBackButton() const { return backBtn; }
    [[nodiscard]] cw::MenuItemSprite* getUndoButton() const { return undoBtn; }
    [[nodiscard]] cw::MenuItemSprite* getEraseButton() const { return eraseBtn; }
    [[nodiscard]] cw::MenuItemSprite* getResetButton() const { return resetBtn; }
    [[nodiscard]] cw::MenuItemSprite* getNextButton() const { return nextBtn; }
    [[nodiscard]] cw::MenuItemSprite* getAnswerButton() const { return answerBtn; }
    [[nodiscard]] cw::MenuItemSprite* getPlayButton() const { return playBtn; }
    // Beside the Play button: a puzzle with one solution can be played.
    [[nodiscard]] cw::Label* getPlayLine() const { return playLine; }
    [[nodiscard]] cw::Label* getTitleLabel() const { return titleLabel; }
    [[nodiscard]] cw::MenuItemSprite* getHintButton() const { return hintBtn; }
    [[nodiscard]] cw::MenuItemToggle* getAutoNextSwitch() const { return autoNextSwitch; }
    // Button k (1 to n), or null.
    [[nodiscard]] cw::MenuItemSprite* getNumberButton(int k) const;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    SolverLayer() = default;
    ~SolverLayer() override = default;

private:
    bool buildTools(float w, float h, float side, float boardBottom);
    // A landscape window: the board as tall as the window beside a column of the controls,
    // the back button in the corner left of the board.
    struct Wide {
        float side = 0.f;
        cw::Vec2 centre;
        float panelLeft = 0.f;
        float panelWidth = 0.f;
    };
    [[nodiscard]] static Wide wideLayout(float w, float h);
    void placeWide(const Wide& wide, float h);
    void cancelSearch();
    void continueSearch(float dt);
    void showAnswer();
    // Starts the answer search of the board (or of a grid text); false when it cannot start.
    bool startSearch();
    bool startSearch(const std::string& puzzle);
    void playPuzzle(const std::string& puzzle);
    // A typed cell under a shown answer: refused with the toast.
    bool refusesEdit(int cell, const char* toast) const;

    SUDOKU_MODE sudokuMode = MODE_9X9;
    GridPanel* gridPanel = nullptr;  // child
    BoardController controller;
    bool isAutoNext = true;

    // The board shown with its answer (Solve), and the puzzle typed before it.
    std::optional<BoardState> solvedState;
    std::string typedGrid;
    std::vector<bool> typedCells;
    std::unique_ptr<SolverSearch> search_;
    bool isSearchForPlay = false;
    std::string pendingCode;
    std::string pendingMoves;  // of the code being opened
    std::string searchGrid;
    int frameSliceNodes = FRAME_SLICE_NODES;
    int firstSliceNodes = FIRST_SLICE_NODES;
    float frameSearchSeconds = FRAME_SEARCH_SECONDS;

    // Children (the layer's child list owns them).
    cw::MenuItemSprite* backBtn = nullptr;
    cw::MenuItemSprite* undoBtn = nullptr;
    cw::MenuItemSprite* eraseBtn = nullptr;
    cw::MenuItemSprite* resetBtn = nullptr;
    cw::MenuItemSprite* nextBtn = nullptr;
    cw::MenuItemSprite* answerBtn = nullptr;
    cw::MenuItemSprite* playBtn = nullptr;
    cw::Label* playLine = nullptr;
    cw::Label* titleLabel = nullptr;
    cw::MenuItemSprite* hintBtn = nullptr;
    cw::MenuItemToggle* autoNextSwitch = nullptr;
    cw::Label* autoNextLabel = nullptr;
    cw::Menu* toolMenu = nullptr;
    // The board the last hint was applied on: its eliminations hold while it stays so.
    std::string hintGrid;
    std::vector<cw::MenuItemSprite*> numberButtons;
};
