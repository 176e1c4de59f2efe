// The board screens' game (play and solver): it holds the BoardState, the undo and redo
// lists of moves, the selection and its movement, the number lock, the key map, the tool
// row, and the one hint flow. Every change of the state is a move played here; the board
// (GridPanel) only draws the state it is handed. The screen owns the controller as a
// member, lays out, and keeps its own rules (the play screen its hint budget, clock and
// mistakes; the solver screen its search).
//
// The board is a child of the screen and must outlive the controller's use of it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "board/GridPanel.h"
#include "board/HintPanel.h"
#include "core/BoardState.h"
#include "core/HintLadder.h"
#include "core/MoveHistory.h"
#include "engine/base/Color3B.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventKeyboard.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace cw {
class Touch;
}

class BoardController {
public:
    using Move = BoardState::Move;
    using Moves = MoveHistory::Moves;
    static constexpr float TOAST_SECONDS = 3.f;

    // --- keys ---
    enum class Command {
        None,
        Move,
        Number,
        Lock,
        Erase,
        Undo,
        Redo,
        Notes,
        Hint,
        Answer,
        Copy,
        Paste,
        LockNext,  // the number to enter, cycled up or down
        LockPrevious,
        EnterLocked,  // the locked number into the selected cell
    };
    struct KeyAction {
        Command command = Command::None;
        int number = 0;  // Number, Lock: 1 to 12
        int dx = 0;      // Move: one cell, rows run downwards
        int dy = 0;
        bool operator==(const KeyAction&) const = default;
    };
    // Arrows move; Backspace and Delete erase; Enter answers; 1-9 and A-C are the numbers;
    // N notes, H hint, U or Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+C copy, Ctrl+V
    // paste; Shift with a number locks it (number-first entry). Other letters and digits
    // with Ctrl or Alt are nothing; Shift changes nothing else. A gamepad's A enters the
    // locked number, X notes, Y hint, the shoulders cycle the locked number.
    [[nodiscard]] static KeyAction mapKey(cw::KeyCode key, cw::KeyModifiers modifiers);

    // What the screen does for each command; an empty one leaves the key without effect
    // there. Moves are the controller's own. The key plays the button sound (not for copy
    // and paste), so the commands play none; a number goes through its button.
    struct Commands {
        std::function<void(int)> number, lock;
        std::function<void()> erase, undo, redo, notes, hint, answer, copy, paste, enterLocked;
    };

    // --- the board ---
    void attach(GridPanel* board) { board_ = board; }
    [[nodiscard]] GridPanel* getBoard() const { return board_; }
    void setCommands(Commands commands) { commands_ = std::move(commands); }

    // --- the state ---
    // A new game on the board: the state with its undo and redo lists (newest last), drawn,
    // and the default cell selected (the last empty one, else the first open one).
    void load(const BoardState& state, Moves undo = {}, Moves redo = {});
    [[nodiscard]] const BoardState& getState() const { return state_; }
    // Everything a rebuilt screen needs to carry the game on.
    struct Snapshot {
        BoardState state;
        Moves undo;
        Moves redo;
        int selected = -1;
    };
    [[nodiscard]] Snapshot snapshot() const { return {state_, undo_, redo_, getSelected()}; }
    void restore(const Snapshot& snapshot);
    // Applies a move: recorded for undo (the redo list goes), drawn, `focus` selected when
    // it is a cell. False, with nothing recorded, when it changes nothing.
    bool play(const Move& move, int focus = -1);
    // The state drawn again (after the board's options changed).
    void redraw() const;
    // Whether a placed number takes its note out of its row, column and group.
    void setAutoRemoveNotes(bool on) { autoRemoveNotes_ = on; }
    [[nodiscard]] bool getAutoRemoveNotes() const { return autoRemoveNotes_; }

    // Moves the selection or runs the screen's command for the key; false when the key
    // means nothing here, also the back key, and any key while a panel covers the board.
    bool handleKey(cw::KeyCode key, cw::KeyModifiers modifiers);
    // A pop-up panel lies over the running scene.
    [[nodiscard]] static bool isCoveredByPanel();

    // --- selection ---
    // The cell selected on the board (the board draws it), -1 for none.
    [[nodiscard]] int getSelected() const {
        return board_ != nullptr ? board_->getSelectedGridIndex() : selected_;
    }
    // -1 (or a cell off the board) for none.
    void select(int cell);
    // One cell in each direction, wrapping at the edges; cell 0 when none is selected.
    void moveSelection(int dx, int dy);
    // The next cell in index order, wrapping after the last; cell 1 when none is selected.
    void selectNext();
    // Selects the cell under the touch; its index, or -1 (nothing changes) outside a cell.
    int selectAt(const cw::Touch* touch);

    // --- editing the selected cell ---
    enum class Edit {
        NoCell,     // nothing selected
        Given,      // a given cell: refused with a toast
        Unchanged,  // the cell already holds that (or is empty, for erase)
        Done,
    };
    Edit writeNumber(int number);  // "str_no_change" on a given
    Edit erase();                  // "str_no_erase" on a given
    // Shows or hides note `number` of the selected cell.
    Edit setNote(int number, bool shown);
    // Every empty cell's notes become its candidates, as one move; false when nothing changes.
    bool fillNotes();

    // --- the hint ---
    // What the hint means on a screen: where its panel goes, and the screen's rules.
    struct HintFlow {
        cw::Node* screen = nullptr;
        cw::Node* hintTool = nullptr;
        cw::Size size;
        cw::Vec2 centre;
        // Before a hint is applied: false keeps it unapplied (the hint closes, then
        // `refused` runs). Empty: free.
        std::function<bool()> canPay;
        std::function<void()> refused;
        std::function<void()> paid;
        // The board is full and right: nothing to hint.
        std::function<void()> nothing;
        // The hint closed, applied or not.
        std::function<void()> closed;
        // Whether the eliminations of earlier hints still hold; empty: they do.
        std::function<bool()> eliminationsHold;
    };
    void setHintFlow(HintFlow flow) { hintFlow_ = std::move(flow); }
    // The hint tool: finds the hint and says where to look; next the step drawn (a long
    // chain one more link a press); then it is applied (a board without a solution closes
    // it).
    void hint();
    // Applies the hint on display as one move (numbers erased and placed, notes, the
    // candidates taken away, which stay in the state) and closes it.
    void applyHint();
    // Closes the hint on display; nothing is applied.
    void closeHint();
    [[nodiscard]] bool isHintShown() const { return hintLadder_.has_value(); }
    [[nodiscard]] const std::optional<HintLadder>& getHintLadder() const { return hintLadder_; }
    // The position the hint is found on: the state, its eliminations and the selection.
    [[nodiscard]] HintLadder::Position hintPosition() const;
    [[nodiscard]] HintPanel& getHintPanel() { return hintPanel_; }
    [[nodiscard]] const HintPanel& getHintPanel() const { return hintPanel_; }
    // While the hint panel is open: H climbs the hint, any other key but back closes it
    // (back does on its release, through the screen's onLayerKeyBack); true then.
    bool handleHintKey(cw::KeyCode key, cw::KeyModifiers modifiers);

    // --- number-first entry: a locked number goes into every cell tapped ---
    // Locks `number`, or unlocks it when it is the locked one.
    void toggleLock(int number) { lockedNumber_ = lockedNumber_ == number ? 0 : number; }
    void unlock() {
        lockedNumber_ = 0;
        heldNumber_ = 0;
    }
    // 0 when none is locked.
    [[nodiscard]] int getLockedNumber() const { return lockedNumber_; }
    static constexpr float LONG_PRESS_SECONDS = 0.4f;
    // A hidden frame on a number button of side `side`, shown while its number is locked.
    static void addLockFrame(cw::MenuItem* button, float side, const cw::Color3B& color);
    // Shows the frames of the locked number's buttons (tag = number), hides the others.
    void showLock(const std::vector<cw::MenuItem*>& buttons) const;
    // Listens on each button (tag = number) for a press held LONG_PRESS_SECONDS: that locks
    // its number (then `onLocked` runs), and the button's release is left to
    // takeHeldRelease. `owner` runs the timer; call it from the owner's onEnter.
    void watchLongPresses(cw::Node* owner, const std::vector<cw::MenuItem*>& buttons,
                          std::function<void()> onLocked);
    // True, once, when the release of button `number` ends the long press that locked it.
    bool takeHeldRelease(int number);

    // --- undo and redo lists ---
    // Takes back the last move: restores exactly what it changed, selects its first cell,
    // and keeps it for redo. False, with the toast "str_no_undo", when there is none.
    bool undo();
    // Does again the last move taken back. False, with the toast "str_no_redo", when none.
    bool redo();
    // Oldest first.
    [[nodiscard]] const Moves& getUndoMoves() const { return undo_; }
    // Newest taken back last (the next redo).
    [[nodiscard]] const Moves& getRedoMoves() const { return redo_; }
    void clearHistory() {
        undo_.clear();
        redo_.clear();
    }
    // Called after every move, undo and redo (not for load, restore or clearHistory).
    void setChangeCallback(std::function<void()> callback) { onChange_ = std::move(callback); }

    // --- tool row ---
    struct Tool {
        const char* picture;
        const char* textKey;
        std::function<void()> handler;
        cw::MenuItemSprite** slot;  // receives the button; may be null
    };
    // Icon buttons in a row as wide as the board (`side`), spaced as for five buttons (or
    // as many as there are, when more); null when a picture is missing.
    [[nodiscard]] static cw::RefPtr<cw::Menu> buildToolRow(const std::vector<Tool>& tools,
                                                           float side);

private:
    void changed() const;
    void draw(bool feedback) const;
    // The ladder's current rung on the board and in the panel.
    void showHint();

    GridPanel* board_ = nullptr;
    Commands commands_;
    BoardState state_;
    Moves undo_;
    Moves redo_;
    int selected_ = -1;
    bool autoRemoveNotes_ = false;
    int lockedNumber_ = 0;
    int heldNumber_ = 0;  // locked by a long press whose release is still to come
    std::function<void()> onChange_;
    HintPanel hintPanel_;
    HintFlow hintFlow_;
    std::optional<HintLadder> hintLadder_;
};
