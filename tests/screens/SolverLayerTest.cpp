// The solver screen: entry by touch, buttons and keys with auto-next, the tools, the
// answer with its three messages, the search spread over frames, paste and copy, and the
// way back to the menu.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "board/BoardController.h"
#include "board/TipsPanel.h"
#include "core/SudokuSolver.h"
#include "data/GameData.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/JavaBridge.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/MessageToast.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "screens/MenuScene.h"
#include "screens/SolverScene.h"

namespace {

// Row by row this is 4030, 0300, 2403 and 0124, with 0 for an empty cell. Nine cells are given,
// the number the tests expect as fixed once an answer is shown.
constexpr const char* kPuzzle4x4 = "4030030024030124";
// The single solution of the puzzle above, as rows 4231, 1342, 2413 and 3124. Both constants have
// to be changed together, since tests compare the board with this text after answering the other
// one.
constexpr const char* kAnswer4x4 = "4231134224133124";

// Drives the screen through dispatched touches and keys, then reads the result from the board, the
// action records and the toasts. The helpers work on the layer opened last, so a test calls open()
// before any other helper that touches the board or the buttons.
class SolverLayerTest : public UiFixture {
protected:
    void TearDown() override {
        // Host methods go first because a test may have registered a lambda that holds references
        // to its own locals. Those are gone by the time TearDown runs, so a call during the
        // fixture's teardown must not reach them.
        cw::JavaBridge::clearHostMethods();
        UiFixture::TearDown();
    }

    // Builds a fresh solver screen and makes it the running scene. May be called several times in
    // a test; each successful call points layer at the new screen. Returns null when the scene
    // cannot be created, so callers wrap it in ASSERT_NE and stop before using layer.
    SolverLayer* open(SUDOKU_MODE mode) {
        cw::RefPtr<SolverScene> scene = SolverScene::create(mode);
        EXPECT_TRUE(scene);
        if (!scene) {
            return nullptr;
        }
        // The local reference ends with this method. After that the shown scene has to keep the
        // layer alive, which is why it is shown before the raw pointer is handed out.
        showScene(scene, 2);
        layer = scene->getSolverLayer();
        return layer;
    }

    [[nodiscard]] GridPanel* board() const { return layer->getGridPanel(); }

    // The texts of the toasts on the scene, oldest first.
    [[nodiscard]] std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (MessageToast* toast : sceneChildren<MessageToast>()) {
            out.push_back(toast->getLabel()->getString());
        }
        return out;
    }
    // Takes the toasts on screen away.
    void clearToasts() {
        // Tests call this just before the action under test, so that the list from toasts() can be
        // compared exactly, without messages left from earlier steps.
        for (MessageToast* toast : sceneChildren<MessageToast>()) {
            toast->removeFromParent();
        }
    }

    static std::string text(const char* key) {
        return ZnTextManager::getInstance()->getStringByName(key);
    }

    void tapCell(int cell) {
        // Aims at the middle of the cell's box in world coordinates, so the same helper works for
        // any board size and window size.
        const cw::Rect box = board()->getGridNode(cell)->getWorldBoundingBox();
        tap(cw::Vec2(box.getMidX(), box.getMidY()));
    }
    // Types a grid-only text in cell by cell with the number buttons.
    void typeIn(const std::string& puzzle) {
        // Selects each cell before its number, so the result does not depend on auto-next being on
        // or off. Only the digits 1 to 9 work here: 'A' - '0' would be 17, not 10, so boards with
        // letters go in through pasteText().
        for (size_t i = 0; i < puzzle.size(); ++i) {
            const int k = puzzle[i] - '0';
            if (k > 0) {
                tapCell(static_cast<int>(i));
                tapItem(layer->getNumberButton(k));
            }
        }
    }
    // Sends the press and the release, as a full keystroke. The lock test dispatches a press by
    // itself instead.
    void key(cw::KeyCode code) {
        director->dispatchKey(code, true);
        director->dispatchKey(code, false);
    }
    void ctrlKey(char letter) {
        director->dispatchKey(letterKey(letter), true, {.ctrl = true});
        director->dispatchKey(letterKey(letter), false, {.ctrl = true});
    }
    static cw::KeyCode letterKey(char c) {
        // Relies on the letter codes following one another from A, and on a lower-case letter: 'c'
        // gives A + 2.
        return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (c - 'a'));
    }
    static cw::KeyCode digitKey(int k) {
        // Relies on the digit codes following one another from Digit0, so k must be 0 to 9.
        return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + k);
    }
    // Counts the cells that refuse changes. It is 0 while a puzzle is being typed and equals the
    // number of givens once an answer is shown, so the tests use it to tell the two states apart.
    [[nodiscard]] int fixedCells() const {
        int fixed = 0;
        for (const auto& [index, cell] : board()->getGridNodes()) {
            fixed += cell->getIsEditable() ? 0 : 1;
        }
        return fixed;
    }

    // Not owned. Points into the scene opened last and must not be used after that scene has been
    // replaced or ended.
    SolverLayer* layer = nullptr;
};

TEST_F(SolverLayerTest, TouchSelectsCellsAndTouchesOutsideAreNotClaimed) {
    ASSERT_NE(open(MODE_9X9), nullptr);
    EXPECT_EQ(board()->getGridCount(), 81);
    // A new board starts with cell 0 selected, so numbers can be entered without a tap first.
    EXPECT_EQ(board()->getSelectedGridIndex(), 0);
    EXPECT_EQ(layer->getNumberButton(9)->getTag(), 9);
    EXPECT_EQ(layer->getNumberButton(10), nullptr);
    // Cell 40 is row 4, place 4 counted from 0 (4 * 9 + 4), the middle of the board.
    tapCell(40);
    EXPECT_EQ(board()->getSelectedGridIndex(), 40);
    // A drag across the board selects the cell under the finger.
    const cw::Rect from = board()->getGridNode(3)->getWorldBoundingBox();
    const cw::Rect to = board()->getGridNode(5)->getWorldBoundingBox();
    director->dispatchTouchBegan(1, cw::Vec2(from.getMidX(), from.getMidY()));
    director->dispatchTouchMoved(1, cw::Vec2(to.getMidX(), to.getMidY()));
    // Checked before the finger lifts, so the selection has to follow the move itself and not the
    // release.
    EXPECT_EQ(board()->getSelectedGridIndex(), 5);
    director->dispatchTouchEnded(1, cw::Vec2(to.getMidX(), to.getMidY()));
    // Above the board nothing changes.
    tap(cw::Vec2(from.getMidX(), from.getMaxY() + 200.f));
    EXPECT_EQ(board()->getSelectedGridIndex(), 5);
}

TEST_F(SolverLayerTest, ShowAnswerMessagesAndTheBoardAfterwards) {
    struct Case {
        const char* name;
        const char* typed;  // 4x4 cells typed in, '0' for empty
        const char* toast;  // nullptr: none
        bool solved;
    };
    const Case cases[] = {
        {"empty board", "0000000000000000", "str_multiple_answer", true},
        {"unique", kPuzzle4x4, nullptr, true},
        {"clash in a row", "1100000000000000", "str_bad_puzzle", false},
        // No clash, but cell 5 can hold nothing: 1 and 2 in its row, 3 in its line, 4 in
        // its group.
        {"no solution", "4000001203000000", "str_no_answer", false},
    };
    // A new screen is opened for each case, so neither history nor fixed cells carry over from the
    // one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(MODE_4X4), nullptr);
        typeIn(c.typed);
        // Taken before answering, as the base for both outcomes: a refused puzzle leaves this
        // count as it is, an answered one adds exactly one.
        const size_t typedCount = layer->getActionRecords().size();
        clearToasts();
        // Sets a known selection, because typing has moved it. A refused puzzle must leave it on
        // cell 3, while a shown answer clears it to -1.
        tapCell(3);
        tapItem(layer->getAnswerButton());
        // No frames are stepped here after the tap, so a search on a 4x4 board has to be finished
        // by the time the tap returns.
        EXPECT_FALSE(layer->getIsSolving());
        const std::vector<std::string> shown = toasts();
        if (c.toast == nullptr) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], text(c.toast));
        }
        if (!c.solved) {
            // Nothing changes, the history stays.
            EXPECT_EQ(board()->getState().gridString(), c.typed);
            EXPECT_EQ(layer->getActionRecords().size(), typedCount);
            EXPECT_EQ(board()->getSelectedGridIndex(), 3);
            EXPECT_EQ(fixedCells(), 0);
            continue;
        }
        // The empty board has many solutions, so the expected text comes from the solver: the
        // screen must show the first one it lists. The unique puzzle is also compared with the
        // constant below, which does not depend on the solver.
        const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(c.typed, MODE_4X4);
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(board()->getState().gridString(), answers[0]);
        if (c.toast == nullptr) {
            EXPECT_EQ(board()->getState().gridString(), kAnswer4x4);
        }
        // Typed cells show fixed, the others editable; no selection.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(board()->getGridNode(i)->getIsEditable(), c.typed[i] == '0') << i;
            EXPECT_TRUE(board()->getGridNode(i)->getIsShowPuzzle()) << i;
        }
        // Nine givens for the unique puzzle, none for the empty board. These are the two cases
        // that reach this line, told apart by whether a toast is expected.
        EXPECT_EQ(fixedCells(), c.toast == nullptr ? 9 : 0);
        EXPECT_EQ(board()->getSelectedGridIndex(), -1);
        EXPECT_TRUE(layer->isShowingAnswer());
        // The answer is one move: undo gives the typed puzzle back, as it was typed.
        ASSERT_EQ(layer->getActionRecords().size(), typedCount + 1);
        tapItem(layer->getUndoButton());
        EXPECT_EQ(board()->getState().gridString(), c.typed);
        EXPECT_FALSE(layer->isShowingAnswer());
        EXPECT_FALSE(board()->getGridNode(0)->getIsShowPuzzle());
        EXPECT_EQ(layer->getActionRecords().size(), typedCount);
    }
}

TEST_F(SolverLayerTest, NumberEntryAutoNextNextCellEraseAndUndo) {
    ASSERT_NE(open(MODE_4X4), nullptr);
    EXPECT_TRUE(layer->getIsAutoNext());
    // Index 1 of the switch is its on position, so the button and the flag have to agree from the
    // start.
    EXPECT_EQ(layer->getAutoNextSwitch()->getSelectedIndex(), 1u);

    // Auto-next moves on after every entry, also when the number was already there, and
    // wraps from the last cell to cell 0.
    tapCell(14);
    tapItem(layer->getNumberButton(2));
    EXPECT_EQ(board()->getSelectedGridIndex(), 15);
    tapItem(layer->getNumberButton(3));
    EXPECT_EQ(board()->getSelectedGridIndex(), 0);
    tapCell(15);
    tapItem(layer->getNumberButton(3));  // unchanged: no record
    EXPECT_EQ(board()->getSelectedGridIndex(), 0);
    // Cells 14 and 15 gave one record each. The second 3 in cell 15 moved the selection but
    // changed nothing, so it must not cost the player an empty undo step.
    ASSERT_EQ(layer->getActionRecords().size(), 2u);

    // Switched off, the selection stays; the next-cell tool moves it.
    tapItem(layer->getAutoNextSwitch());
    EXPECT_FALSE(layer->getIsAutoNext());
    tapCell(6);
    tapItem(layer->getNumberButton(4));
    EXPECT_EQ(board()->getSelectedGridIndex(), 6);
    tapItem(layer->getNextButton());
    EXPECT_EQ(board()->getSelectedGridIndex(), 7);

    // Erase: an empty cell changes nothing, a number is recorded.
    tapItem(layer->getEraseButton());
    EXPECT_EQ(layer->getActionRecords().size(), 3u);
    tapCell(6);
    tapItem(layer->getEraseButton());
    EXPECT_EQ(board()->getGridNode(6)->getGridNum(), 0);
    ASSERT_EQ(layer->getActionRecords().size(), 4u);

    // Undo goes back newest first, selecting each cell.
    const struct {
        int cell;
        int number;
    } undos[] = {{6, 4}, {6, 0}, {15, 0}, {14, 0}};
    // The four records were 14: 0 to 2, 15: 0 to 3, 6: 0 to 4 and 6: 4 to 0. Taken back from the
    // end, cell 6 first gets its 4 again, then becomes empty, followed by 15 and 14.
    for (const auto& u : undos) {
        tapItem(layer->getUndoButton());
        EXPECT_EQ(board()->getSelectedGridIndex(), u.cell);
        EXPECT_EQ(board()->getGridNode(u.cell)->getGridNum(), u.number);
    }
    EXPECT_TRUE(layer->getActionRecords().empty());
    clearToasts();
    // With the history empty, undo answers with a message instead of doing nothing.
    tapItem(layer->getUndoButton());
    EXPECT_EQ(toasts(), std::vector<std::string>{text("str_no_undo")});

    // After an answer: fixed cells refuse numbers and erasing; next cell from no selection
    // is cell 1.
    typeIn(kPuzzle4x4);
    tapItem(layer->getAnswerButton());
    const size_t afterAnswer = layer->getActionRecords().size();
    EXPECT_EQ(board()->getSelectedGridIndex(), -1);
    // With no selection the index is -1, yet the tool lands on cell 1 and not on cell 0. A change
    // to how the next cell is worked out has to keep this.
    tapItem(layer->getNextButton());
    EXPECT_EQ(board()->getSelectedGridIndex(), 1);
    clearToasts();
    // Cell 0 is a given with the 4. Both refusals are collected in one list, which also checks
    // that their toasts stand in the order of the taps.
    tapCell(0);
    tapItem(layer->getNumberButton(1));
    tapItem(layer->getEraseButton());
    EXPECT_EQ(toasts(), (std::vector<std::string>{text("str_no_change"), text("str_no_erase")}));
    EXPECT_EQ(board()->getGridNode(0)->getGridNum(), 4);
    // An editable cell of the shown answer can still be changed.
    tapCell(1);
    // Cell 1 holds 2 in the answer and the 3 already stands in cell 2 of the same row. The entry
    // is accepted all the same: numbers are not checked for clashes when they are entered. It is
    // one more record and ends the state of showing an answer.
    tapItem(layer->getNumberButton(3));
    EXPECT_EQ(board()->getGridNode(1)->getGridNum(), 3);
    EXPECT_EQ(layer->getActionRecords().size(), afterAnswer + 1);
    EXPECT_FALSE(layer->isShowingAnswer());
}

TEST_F(SolverLayerTest, ALockedNumberGoesIntoEveryCellTapped) {
    ASSERT_NE(open(MODE_4X4), nullptr);
    // Locked by a long press on its button: the release writes nothing.
    tapCell(0);
    cw::MenuItemSprite* three = layer->getNumberButton(3);
    const cw::Rect box = three->getWorldBoundingBox();
    const cw::Vec2 at(box.getMidX(), box.getMidY());
    director->dispatchTouchBegan(1, at);
    // Held a little longer than the limit, so that rounding in the stepped frame times cannot
    // leave the press just short of it.
    stepSeconds(BoardController::LONG_PRESS_SECONDS + 0.1f);
    director->dispatchTouchEnded(1, at);
    step();
    EXPECT_EQ(layer->getLockedNumber(), 3);
    ASSERT_NE(three->getChildByName("lock_frame"), nullptr);
    EXPECT_TRUE(three->getChildByName("lock_frame")->isVisible());
    // Cell 0 was selected during the long press, so a release that also counted as a tap would
    // have written the 3 here.
    EXPECT_EQ(board()->getGridNode(0)->getGridNum(), 0);
    // With a lock, a tap on a cell both selects it and writes the number; no number button is
    // pressed in between.
    tapCell(5);
    tapCell(10);
    EXPECT_EQ(board()->getGridNode(5)->getGridNum(), 3);
    EXPECT_EQ(board()->getGridNode(10)->getGridNum(), 3);
    // Tapped again: unlocked; Shift with a key locks another.
    tapItem(three);
    EXPECT_EQ(layer->getLockedNumber(), 0);
    // Unlocking hides the frame and keeps the node on the button, so the lookup by name still
    // finds it.
    EXPECT_FALSE(three->getChildByName("lock_frame")->isVisible());
    // The lock is taken on the key press; no release is sent.
    director->dispatchKey(digitKey(2), true, {.shift = true});
    EXPECT_EQ(layer->getLockedNumber(), 2);
    tapCell(15);
    EXPECT_EQ(board()->getGridNode(15)->getGridNum(), 2);
}

TEST_F(SolverLayerTest, ResetAsksFirstThenClearsBoardAndHistory) {
    ASSERT_NE(open(MODE_4X4), nullptr);
    typeIn(kPuzzle4x4);
    tapItem(layer->getAnswerButton());
    // The answer has cleared the selection, so one is set here. The check after the loop shows
    // that a reset empties the board but keeps the selected cell.
    tapCell(5);
    // Closing comes first, because it must leave the answered board whole for the second round,
    // which confirms.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        tapItem(layer->getResetButton());
        std::vector<CommonConfirmPanel*> panels = sceneChildren<CommonConfirmPanel>();
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0]->getMessageLabel()->getString(), text("str_reset_confirm"));
        // The panel has a confirm button and a close button but no cancel button, so closing is
        // the way to decline.
        EXPECT_EQ(panels[0]->getCancelButton(), nullptr);
        tapItem(confirm ? panels[0]->getConfirmButton() : panels[0]->getCloseButton());
        step(2);
        EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
        if (!confirm) {
            EXPECT_EQ(board()->getState().gridString(), kAnswer4x4);
            EXPECT_EQ(fixedCells(), 9);
        }
    }
    EXPECT_EQ(board()->getState().gridString(), "0000000000000000");
    EXPECT_EQ(fixedCells(), 0);
    EXPECT_TRUE(layer->getActionRecords().empty());
    EXPECT_EQ(board()->getSelectedGridIndex(), 5);
    // A fresh puzzle solves as before.
    typeIn(kPuzzle4x4);
    tapItem(layer->getAnswerButton());
    EXPECT_EQ(board()->getState().gridString(), kAnswer4x4);
}

TEST_F(SolverLayerTest, KeyboardDrivesTheSameHandlers) {
    ASSERT_NE(open(MODE_12X12), nullptr);
    EXPECT_EQ(board()->getSelectedGridIndex(), 0);
    key(cw::KeyCode::Left);  // wraps within the row
    EXPECT_EQ(board()->getSelectedGridIndex(), 11);
    key(cw::KeyCode::Up);  // and within the line
    // From cell 11 in the top row, up wraps to the bottom row in the same line: 11 * 12 + 11 =
    // 143. Down and right then take the same way back over the edges to 0.
    EXPECT_EQ(board()->getSelectedGridIndex(), 143);
    key(cw::KeyCode::Down);
    key(cw::KeyCode::Right);
    EXPECT_EQ(board()->getSelectedGridIndex(), 0);

    // Digits and A to C enter numbers with auto-next.
    key(digitKey(7));
    key(letterKey('a'));
    key(letterKey('c'));
    key(digitKey(0));  // not a number: nothing
    // Letters stand for the numbers from 10 on, so A is 10 and C is 12. The 0 key neither wrote a
    // number nor moved the selection, which is why cell 3 is still selected.
    EXPECT_EQ(board()->getState().gridString().substr(0, 4), "7AC0");
    EXPECT_EQ(board()->getSelectedGridIndex(), 3);
    key(cw::KeyCode::Left);
    key(cw::KeyCode::Backspace);
    EXPECT_EQ(board()->getGridNode(2)->getGridNum(), 0);
    // Erasing does not move the selection on, even with auto-next on, so one step left from cell 2
    // reaches cell 1.
    key(cw::KeyCode::Left);
    key(cw::KeyCode::Delete);
    EXPECT_EQ(board()->getGridNode(1)->getGridNum(), 0);
    ctrlKey('z');
    EXPECT_EQ(board()->getGridNode(1)->getGridNum(), 10);
    // Three numbers and two erasures made five records, and the undo took one away.
    EXPECT_EQ(layer->getActionRecords().size(), 4u);

    // Enter answers; keys do nothing while a panel is open.
    key(cw::KeyCode::Enter);
    EXPECT_EQ(board()->getState().gridString().substr(0, 2), "7A");
    // Just the 7 and the A are left as givens. Their text would read the same without an answer;
    // it is the fixed cells that show the search has finished.
    EXPECT_EQ(fixedCells(), 2);
    tapItem(layer->getResetButton());
    key(cw::KeyCode::Right);
    // The answer had cleared the selection. Had the key reached the board behind the panel, a cell
    // would be selected now.
    EXPECT_EQ(board()->getSelectedGridIndex(), -1);
    backKey();  // closes the panel
    step(2);
    EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
    EXPECT_EQ(director->getRunningScene()->getChildren().size() > 0, true);
    // Back was used up by the panel: the solver is still the running scene and has not given way
    // to the menu.
    EXPECT_NE(dynamic_cast<SolverScene*>(director->getRunningScene()), nullptr);
}

TEST_F(SolverLayerTest, PasteAndCopyGridTexts) {
    ASSERT_NE(open(MODE_4X4), nullptr);
    struct Case {
        const char* text;
        const char* board;  // nullptr: refused
    };
    const Case cases[] = {
        {"4.3. .3.. 24.3 .124\n", kPuzzle4x4},
        {"4030\n0300\n2403\n0124", kPuzzle4x4},
        {"403003002403012", nullptr},    // 15 cells
        {"40300300240301240", nullptr},  // 17 cells
        {"4030030024030125", nullptr},   // 5 on a 4x4 board
        {"403003002403012x", nullptr},   // not a cell
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Called directly, without the panel that the reset button opens, to give each text the
        // same start.
        layer->resetSudoku();
        tapCell(2);
        // Puts a 1 in cell 2, so there is something to lose: a refused text must leave it, and an
        // accepted one must overwrite it with the 3 of the puzzle.
        tapItem(layer->getNumberButton(1));
        const std::string before = board()->getState().gridString();
        const size_t records = layer->getActionRecords().size();
        clearToasts();
        ASSERT_TRUE(cw::Clipboard::setText(c.text));
        ctrlKey('v');
        if (c.board == nullptr) {
            EXPECT_EQ(toasts(), std::vector<std::string>{text("str_paste_bad")});
            EXPECT_EQ(board()->getState().gridString(), before);
            EXPECT_EQ(layer->getActionRecords().size(), records);
            continue;
        }
        EXPECT_TRUE(toasts().empty());
        EXPECT_EQ(board()->getState().gridString(), c.board);
        EXPECT_EQ(fixedCells(), 0);
        // One move for the paste, undone at once.
        EXPECT_EQ(layer->getActionRecords().size(), records + 1);
        ctrlKey('c');
        // Copying gives the plain form, 0 for empty and no spaces or line breaks, whichever form
        // was pasted.
        EXPECT_EQ(cw::Clipboard::getText(), c.board);
        ctrlKey('z');
        // Cell 15 got its 4 from the paste and was empty before, so a single undo has to clear it.
        EXPECT_EQ(board()->getGridNode(15)->getGridNum(), 0);
    }

    // Over a shown answer the paste starts on a clear board.
    layer->resetSudoku();
    typeIn(kPuzzle4x4);
    tapItem(layer->getAnswerButton());
    ASSERT_TRUE(layer->pasteText("1000000000000000"));
    EXPECT_EQ(board()->getState().gridString(), "1000000000000000");
    EXPECT_EQ(fixedCells(), 0);
    // On a typed board a paste adds a record to the history. Over an answer it starts a new one:
    // the nine typed numbers and the answer are gone and just the paste can be undone.
    EXPECT_EQ(layer->getActionRecords().size(), 1u);
}

TEST_F(SolverLayerTest, HardBoardIsSolvedOverSeveralFrames) {
    // A sparse 12x12 board, its search cut into slices of a fifteenth.
    const std::string hard =
        "00007000000800080000006000006000002000009010000000000007000000100060900A00B08000000000"
        "000070000000A00B0004000000000A0000000000900000010000000000";
    std::unique_ptr<SolverSearch> whole = SolverSearch::create(hard, MODE_12X12);
    ASSERT_TRUE(whole);
    // Runs the whole search in one go, to learn its size and its answer before the screen does the
    // same work in slices.
    whole->finish();
    // Rounded up by the + 1, so at most fifteen slices are needed: 301 nodes give 301 / 15 + 1 =
    // 21 nodes a slice, and 15 * 21 = 315 covers them.
    const int slice = static_cast<int>(whole->getNodeCount() / 15) + 1;
    ASSERT_GT(whole->getNodeCount(), 300);
    ASSERT_FALSE(whole->getAnswers().empty());

    for (bool editMeanwhile : {true, false}) {
        SCOPED_TRACE(editMeanwhile);
        ASSERT_NE(open(MODE_12X12), nullptr);
        ASSERT_TRUE(layer->pasteText(hard));
        // About fifteen frames.
        layer->setFrameSearch(slice, 0.f, slice);
        clearToasts();
        tapItem(layer->getAnswerButton());
        EXPECT_TRUE(layer->getIsSolving());
        EXPECT_EQ(toasts(), std::vector<std::string>{text("str_solving")});
        // While the search runs the board shows the puzzle as pasted, without numbers tried on the
        // way.
        EXPECT_EQ(board()->getState().gridString(), hard);
        step(2);
        EXPECT_TRUE(layer->getIsSolving());
        tapItem(layer->getAnswerButton());  // already on the way: no second search
        EXPECT_EQ(toasts().size(), 1u);
        if (editMeanwhile) {
            // A new number drops the search; the board keeps what was typed.
            tapCell(0);
            tapItem(layer->getNumberButton(5));
            EXPECT_FALSE(layer->getIsSolving());
            // Twenty frames are more than the dropped search had left to run, so an answer still
            // arriving late would show up here as fixed cells.
            step(20);
            EXPECT_EQ(fixedCells(), 0);
            continue;
        }
        int frames = 0;
        // The limit turns a search that never ends into a failed check instead of a test that
        // hangs.
        while (layer->getIsSolving() && frames < 100) {
            step();
            ++frames;
        }
        EXPECT_FALSE(layer->getIsSolving());
        // Shows that the work really was spread out. The bound is well under fifteen because the
        // tap and the two steps above have already used up part of the search.
        EXPECT_GT(frames, 5);
        EXPECT_EQ(board()->getState().gridString(), whole->getAnswers()[0]);
        EXPECT_EQ(fixedCells(),
                  static_cast<int>(hard.size() - std::count(hard.begin(), hard.end(), '0')));
    }

    // With the screen's own share of each frame the same answer arrives.
    ASSERT_NE(open(MODE_12X12), nullptr);
    ASSERT_TRUE(layer->pasteText(hard));
    tapItem(layer->getAnswerButton());
    for (int frames = 0; layer->getIsSolving() && frames < 1000; ++frames) {
        step();
    }
    EXPECT_FALSE(layer->getIsSolving());
    EXPECT_EQ(board()->getState().gridString(), whole->getAnswers()[0]);
}

TEST_F(SolverLayerTest, SearchAnswersAsTheSolverDoes) {
    // The search walks the solver's tree: same first answer, same verdict on uniqueness.
    const struct {
        const char* puzzle;
        int mode;
    } cases[] = {
        {"0000000000000000", MODE_4X4},
        {kPuzzle4x4, MODE_4X4},
        {"4000001203000000", MODE_4X4},
        {"000000000000000000000000000000000000", MODE_6X6},
        {"300012421000003165516200000521150004", MODE_6X6},
        {"000000010400000000020000000000050407008000300001090000300400200050100000000806000",
         MODE_9X9},
        {"008045632500010704640203015200504009094178250700906003160407028805060007473890500",
         MODE_9X9},
        {"100000000000000000000000000000000000000000000000000000000000000000000000000000001",
         MODE_9X9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.puzzle);
        const std::vector<std::string> expected = SudokuSolver::solveSudokuPuzzle(c.puzzle, c.mode);
        std::unique_ptr<SolverSearch> search = SolverSearch::create(c.puzzle, c.mode);
        ASSERT_TRUE(search);
        search->finish();
        const std::vector<std::string>& got = search->getAnswers();
        // An ASSERT, because the loop below reads expected at the places of got. The search must
        // not return more answers than the solver does; it may return fewer, as just "none", "one"
        // or "more than one" has to agree.
        ASSERT_EQ(got.empty(), expected.empty());
        EXPECT_EQ(got.size() > 1, expected.size() > 1);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], expected[i]);
        }
    }
    // A text too short for its board and a mode of 7 both give a null search, so callers have to
    // test the result before they use it.
    EXPECT_FALSE(SolverSearch::create("000", MODE_4X4));
    EXPECT_FALSE(SolverSearch::create("0000000000000000", 7));
}

TEST_F(SolverLayerTest, BackOpensANewMenuAndTheBannerIsShown) {
    std::vector<bool> banner;
    cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, "setBannerAdVisible", "(Z)V",
                                       [&](const cw::JavaArgs& args) {
                                           // Notes each call in a local of this test, captured by
                                           // reference; TearDown removes the method again. The
                                           // signature (Z)V means one boolean argument and no
                                           // result.
                                           banner.push_back(args.at(0).asBool());
                                           return true;
                                       });
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey);
        // Emptied for each round, so the comparison below covers this opening alone: exactly one
        // call, asking for the banner to be shown.
        banner.clear();
        ASSERT_NE(open(MODE_6X6), nullptr);
        EXPECT_EQ(banner, std::vector<bool>{true});
        // Enters a single number, in cell 0. Leaving with something typed must go straight to the
        // menu, without a question in between.
        typeIn("100000");
        if (useKey) {
            backKey();
        } else {
            tapItem(layer->getBackButton());
        }
        step(2);
        EXPECT_NE(dynamic_cast<MenuScene*>(director->getRunningScene()), nullptr);
    }
}

}  // namespace

namespace {

// The hint of a typed board: a puzzle with one solution gets its next step, look, show and
// apply; a board without logic left offers a reveal of the selected cell; a board without a
// solution says so; never silent.
TEST_F(SolverLayerTest, HintReasonsFromTheTypedBoard) {
    ASSERT_NE(open(MODE_9X9), nullptr);
    const std::string puzzle =
        "008045632500010704640203015200504009094178250700906003160407028805060007473890500";
    ASSERT_TRUE(layer->pasteText(puzzle));
    const size_t records = layer->getActionRecords().size();
    tapItem(layer->getHintButton());
    ASSERT_TRUE(layer->getIsShowHints());
    ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::STEP);
    TipsPanel* tips = layer->getTipsPanel();
    ASSERT_NE(tips, nullptr);
    EXPECT_NE(tips->getMsg().find("Look at"), std::string::npos) << tips->getMsg();
    // Copies the cell and number out of the hint, because they are still needed after the hint has
    // been applied and closed.
    const auto [cell, number] = layer->getHintLadder()->getChange().place.at(0);
    tapItem(layer->getHintButton());  // show
    EXPECT_EQ(layer->getHintLadder()->getRung(), 2);
    step(2);
    EXPECT_TRUE(director->saveScreenshot(
        (std::filesystem::path(CW_BINARY_DIR) / "ui-shots" / "solver_hint_show.png").string()));
    // The marks of a cell are indexed from 0 by number, so the mark for 7 is at 6.
    EXPECT_EQ(board()->getGridNode(cell)->getHintMarks().at(number - 1), HINT_MARK_KEY);
    tapItem(layer->getHintButton());  // apply
    EXPECT_FALSE(layer->getIsShowHints());
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), number);
    // The first two taps, look and show, record nothing. Applying is one move like a typed number.
    EXPECT_EQ(layer->getActionRecords().size(), records + 1);

    // An empty board: no logical step; the reveal writes one of its solutions' numbers.
    ASSERT_NE(open(MODE_9X9), nullptr);
    // The reveal fills the selected cell, so the test picks one that it can check afterwards.
    tapCell(40);
    tapItem(layer->getHintButton());
    ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::NO_STEP);
    tips = layer->getTipsPanel();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getMsg(), text("hint_no_step"));
    ASSERT_EQ(tips->getButtons().size(), 1u);
    const std::filesystem::path dir = std::filesystem::path(CW_BINARY_DIR) / "ui-shots";
    std::filesystem::create_directories(dir);
    step(2);
    EXPECT_TRUE(director->saveScreenshot((dir / "solver_hint_reveal.png").string()));
    tips->pressButton(0);
    EXPECT_FALSE(layer->getIsShowHints());
    // Any number will do, since an empty board has solutions with each number in this cell.
    EXPECT_GE(board()->getGridNode(40)->getGridNum(), 1);

    // Two 5s in a row: no solution, said so; any tap closes.
    ASSERT_NE(open(MODE_9X9), nullptr);
    // The 5s are in cells 0 and 8 of the top row. The paste is still accepted: it checks the form
    // of the text, not the rules of the game, and the contradiction is reported when a hint is
    // asked for.
    ASSERT_TRUE(
        layer->pasteText("5000000050000000000000000000000000000000000000000000000000000000"
                         "00000000000000000"));
    tapItem(layer->getHintButton());
    ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::NO_SOLUTION);
    EXPECT_EQ(layer->getTipsPanel()->getMsg(), text("str_no_answer"));
    EXPECT_TRUE(layer->getTipsPanel()->getButtons().empty());
    tap(cw::Vec2(5.f, 5.f));
    step();
    EXPECT_FALSE(layer->getIsShowHints());
}

// The line that says a puzzle with one solution can be played sits in the top row between
// the back and Play buttons in every language, one line on a tablet; the rows under it
// (title, board, tools with their captions, numbers) neither overlap nor leave the window.
TEST_F(SolverLayerTest, PlayLineFitsBetweenTheTopButtons) {
    const struct {
        int width;
        int height;
        bool pad;
    } sizes[] = {{540, 1170, false}, {900, 1200, true}, {768, 1024, true}};
    for (const auto& size : sizes) {
        // The old scene is ended before the window changes size, so that each screen measured
        // below is laid out from the start for the new size.
        director->end();
        step();
        director->setFrameSize(size.width, size.height);
        cw::JavaBridge::clearHostMethods();
        const bool pad = size.pad;
        // Has to be registered before open(), so the screen can see it while it is built. The
        // value is captured by copy, so the lambda does not depend on the loop variable.
        cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, "isPad", "()Z",
                                           [pad](const cw::JavaArgs&) { return pad; });
        // Every language on the 9x9 board, every board in English.
        const std::pair<const char*, SUDOKU_MODE> runs[] = {
            {"en", MODE_9X9}, {"zh", MODE_9X9}, {"fr", MODE_9X9},  {"de", MODE_9X9},
            {"ru", MODE_9X9}, {"ko", MODE_9X9}, {"ja", MODE_9X9},  {"it", MODE_9X9},
            {"en", MODE_4X4}, {"en", MODE_6X6}, {"en", MODE_12X12}};
        for (const auto& [locale, mode] : runs) {
            SCOPED_TRACE(std::string(locale) + " " + std::to_string(mode) +
                         (pad ? " tablet" : " phone"));
            useLanguage(locale);
            ASSERT_NE(open(mode), nullptr);
            cw::Label* line = layer->getPlayLine();
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->getString(), text("str_solver_play"));
            // The line above uses the same lookup on both sides and would pass if a missing text
            // came back as its own key. This catches that.
            EXPECT_NE(line->getString(), "str_solver_play");
            const cw::Rect box = line->getWorldBoundingBox();
            const cw::Rect back = layer->getBackButton()->getWorldBoundingBox();
            const cw::Rect play = layer->getPlayButton()->getWorldBoundingBox();
            EXPECT_GE(box.getMinX(), back.getMaxX());
            EXPECT_LE(box.getMaxX(), play.getMinX());
            EXPECT_LE(box.getMaxY(), director->getVisibleSize().height);
            if (pad) {
                // Being no taller than the Play button is the measure for a single line. The check
                // is left out on the phone, where the text may wrap.
                EXPECT_LE(box.size.height, play.size.height);
            }
            const float top = director->getVisibleSize().height;
            EXPECT_LT(play.getMaxY(), top - 4.f);
            const cw::Rect title = layer->getTitleLabel()->getWorldBoundingBox();
            // The y axis points up, so the top of the title must lie under the lowest bottom edge
            // of the three things in the top row. The checks that follow go down the screen in the
            // same way.
            EXPECT_LE(title.getMaxY(), std::min({box.getMinY(), back.getMinY(), play.getMinY()}));
            const cw::Rect board = layer->getGridPanel()->getWorldBoundingBox();
            EXPECT_LE(board.getMaxY(), title.getMinY());
            const float numbersTop = layer->getNumberButton(1)->getWorldBoundingBox().getMaxY();
            for (cw::MenuItemSprite* tool :
                 {layer->getUndoButton(), layer->getEraseButton(), layer->getResetButton(),
                  layer->getNextButton(), layer->getHintButton()}) {
                EXPECT_LE(tool->getWorldBoundingBox().getMaxY(), board.getMinY());
                for (const auto& child : tool->getChildren()) {
                    // A tool's caption is a label among its children. It hangs below the button
                    // itself, so it is the caption, not the button, that could run into the
                    // numbers.
                    if (auto* caption = dynamic_cast<cw::Label*>(child.get())) {
                        EXPECT_GE(caption->getWorldBoundingBox().getMinY(), numbersTop)
                            << caption->getString();
                    }
                }
            }
            EXPECT_GE(layer->getAnswerButton()->getWorldBoundingBox().getMinY(), 0.f);
            EXPECT_LE(layer->getAnswerButton()->getWorldBoundingBox().getMaxY(),
                      layer->getNumberButton(1)->getWorldBoundingBox().getMinY());
        }
    }
    // The text manager is shared between tests, and others compare English wording, such as "Look
    // at" in the hint test.
    useLanguage("en");
}

// Pictures of the screen on a phone and a tablet window in two themes, typed in and
// answered, written under the build folder for a look.
TEST_F(SolverLayerTest, Screenshots) {
    const std::filesystem::path dir = std::filesystem::path(CW_BINARY_DIR) / "ui-shots";
    std::filesystem::create_directories(dir);
    const struct {
        const char* name;
        int width;
        int height;
    } sizes[] = {{"phone", 540, 1170}, {"tablet", 900, 1200}};
    const struct {
        SUDOKU_MODE mode;
        const char* puzzle;
    } boards[] = {
        {MODE_9X9,
         "008045632500010704640203015200504009094178250700906003160407028805060007473890500"},
        {MODE_12X12,
         "00102C00A5707900040002C0C3007009000620046000C000009000003B02000003B00047410002A00000"
         "80B300000600000C0001200B5000100300BC0C70009000210849002A0300"},
    };
    for (const auto& size : sizes) {
        for (int themeId : {0, 3}) {
            SCOPED_TRACE(std::string(size.name) + " theme " + std::to_string(themeId));
            director->end();
            step();
            director->setFrameSize(size.width, size.height);
            // Tells the two windows apart by shape: 1170 is not less than 2 * 540 = 1080, so that
            // is the phone, while 1200 is less than 2 * 900 = 1800.
            const bool pad = size.height < 2 * size.width;
            cw::JavaBridge::clearHostMethods();
            cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, "isPad", "()Z",
                                               [pad](const cw::JavaArgs&) { return pad; });
            // Set before the screens are opened, so they are built in this theme.
            GameData::getInstance()->setThemeId(themeId);
            for (const auto& b : boards) {
                ASSERT_NE(open(b.mode), nullptr);
                // Pasted instead of typed because the 12x12 puzzle contains the letters A to C,
                // which typeIn() cannot enter.
                ASSERT_TRUE(layer->pasteText(b.puzzle));
                tapCell(4);
                step(2);
                const std::string stem =
                    (dir / (std::string("solver_") + size.name + "_theme" +
                            std::to_string(themeId) + "_" + std::to_string(board()->getSide())))
                        .string();
                EXPECT_TRUE(director->saveScreenshot(stem + "_typed.png"));
                tapItem(layer->getAnswerButton());
                // The search may take several frames, and the picture must show the finished
                // answer.
                while (layer->getIsSolving()) {
                    step();
                }
                step(10);
                EXPECT_TRUE(director->saveScreenshot(stem + "_answer.png"));
            }
        }
    }
}

}  // namespace
