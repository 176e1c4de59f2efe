// The cell editor shared by the board screens (play and solver): the selection and its
// movement, the key map, the undo list, editing the selected cell, the tool row, and the
// hint on display. The
// screen owns it as a member, lays out, and keeps its own rules; the controller decides
// what a key or a tool means for the board and writes it.
//
// The board is a child of the screen and must outlive the controller's use of it.
#pragma once

#include <functional>
#include <vector>

#include "board/GridPanel.h"
#include "board/HintPanel.h"
#include "core/HintLadder.h"
#include "data/ActionRecordData.h"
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
    using Records = std::vector<cw::RefPtr<ActionRecordData>>;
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

    // Moves the selection or runs the screen's command for the key; false when the key
    // means nothing here, also the back key, and any key while a panel covers the board.
    bool handleKey(cw::KeyCode key, cw::KeyModifiers modifiers);
    // A pop-up panel lies over the running scene.
    [[nodiscard]] static bool isCoveredByPanel();

    // --- selection ---
    [[nodiscard]] GridNode* selectedCell() const;
    // One cell in each direction, wrapping at the edges; cell 0 when none is selected.
    void moveSelection(int dx, int dy);
    // The next cell in index order, wrapping after the last; cell 1 when none is selected.
    void selectNext();
    // Draws the ladder's current rung on the board: selects its focus cell, frames its units
    // and cells, and marks its candidates (taking part, the other side, taken away); and
    // writes it in the hint panel while that is open.
    void showHint(const HintLadder& ladder);
    // Writes the ladder's change on the board (numbers erased and placed, notes taken away
    // and put back) as one action for undo, and selects the cell it ends on.
    void applyHint(const HintLadder& ladder);
    [[nodiscard]] HintPanel& getHintPanel() { return hintPanel_; }
    [[nodiscard]] const HintPanel& getHintPanel() const { return hintPanel_; }
    // While the hint panel is open: H climbs the hint, any other key but back closes it
    // (back does on its release, through the screen's onLayerKeyBack); true then.
    bool handleHintKey(cw::KeyCode key, cw::KeyModifiers modifiers);
    // Selects the cell under the touch; its index, or -1 (nothing changes) outside a cell.
    int selectAt(const cw::Touch* touch);

    // --- editing the selected cell, recorded for undo ---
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
    // A new move: recorded for undo; the redo list is dropped. `joined`: undone and redone
    // together with the record before it, as one action.
    void record(ACTION_TYPE type, int cell, int number, int oldNumber, bool joined = false);
    // Takes back the last record (with the records joined to it): selects its cell and
    // restores its number or note, and keeps it for redo. False, with the toast
    // "str_no_undo", when there is nothing to take back.
    bool undo();
    // Does again the last move taken back: selects its cell and writes its number or note.
    // False, with the toast "str_no_redo", when nothing was taken back.
    bool redo();
    [[nodiscard]] const Records& getRecords() const { return records_; }
    void setRecords(Records records) { records_ = std::move(records); }
    // Newest taken back last (the next redo).
    [[nodiscard]] const Records& getRedoRecords() const { return redoRecords_; }
    void setRedoRecords(Records records) { redoRecords_ = std::move(records); }
    void clearRecords() {
        records_.clear();
        redoRecords_.clear();
    }
    // Called after every record, undo and redo (not for the setters or clearRecords).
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

    GridPanel* board_ = nullptr;
    Commands commands_;
    Records records_;
    Records redoRecords_;
    int lockedNumber_ = 0;
    int heldNumber_ = 0;  // locked by a long press whose release is still to come
    std::function<void()> onChange_;
    HintPanel hintPanel_;
};
