/*
 * Drives a GridPanel through the states, selections, options, hints and touches it can be given
 * and checks what its cells, frames and listeners show afterwards. A test builds a board from a
 * data string of the form 0#grid#answer#mask, changes it with the fixture's helpers or the panel's
 * own calls, then reads the cells back. Cells are numbered row by row from the top left, so cell i
 * lies in column i % n and row i / n. Options are set before the action that depends on them, and
 * logs or sounds are counted only around the step under test.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "GridTestFixture.h"
#include "board/BoardController.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"

namespace {

// Records the codes it is sent.
class Recorder : public cw::Node, public ZnDataChangeListener {
public:
    // The code is stored before the callback runs, so a callback that changes the board's
    // listeners still leaves this call on record.
    void dataChangedHandle(int code) override {
        codes.push_back(code);
        if (onCall) {
            onCall();
        }
    }
    std::vector<int> codes;
    // Empty unless a test sets it; lets a listener act on the board while the board is still
    // telling its listeners.
    std::function<void()> onCall;
};

class GridPanelTest : public GridTestFixture {
protected:
    // The board drawing the data string, its last empty cell selected (as a game starts).
    cw::RefPtr<GridPanel> loaded(SUDOKU_MODE mode, const std::string& data) {
        // Walks back from the last cell and stops at the first number 0, which stands for an empty
        // cell. On a full board the loop ends without a match and this helper selects nothing.
        auto panel = makePanel(mode);
        load(panel.get(), data);
        const BoardState& state = panel->getState();
        for (int i = state.getCellCount() - 1; i >= 0; --i) {
            if (state.getNumber(i) == 0) {
                panel->selectGridNode(i);
                break;
            }
        }
        return panel;
    }
    // An empty board with these (cell, number, given) filled in.
    static std::string withCells(SUDOKU_MODE mode,
                                 const std::vector<std::tuple<int, int, bool>>& cells) {
        // The answer is the mode's full solution whatever cells are passed in, so a test may place
        // numbers that clash with each other or differ from the answer. Cells not listed stay '0'
        // in both the grid and the mask, that is, empty and editable.
        const std::string answer = solution(mode);
        std::string grid(answer.size(), '0');
        std::string mask(answer.size(), '0');
        for (const auto& [cell, number, given] : cells) {
            // Each cell owns exactly one character of the string, so only the first character of
            // the converted number is written. The cell index is also the offset in the grid and
            // in the mask.
            grid[static_cast<size_t>(cell)] = SudokuUtils::convertSudokuNumToStr(number)[0];
            mask[static_cast<size_t>(cell)] = given ? '1' : '0';
        }
        return "0#" + grid + "#" + answer + "#" + mask;
    }

    // Tests compare the result with lists in ascending order, so they rely on getGridNodes() being
    // walked in index order.
    static std::vector<int> cellsIn(const GridPanel& panel, GRID_COLOR_STATE state) {
        std::vector<int> out;
        for (const auto& [i, cell] : panel.getGridNodes()) {
            if (cell->getColorState() == state) {
                out.push_back(i);
            }
        }
        return out;
    }

    // The cells whose flash node is visible. It tells which unit an animation has picked, again in
    // the order getGridNodes() is walked.
    static std::vector<int> flashing(const GridPanel& panel) {
        std::vector<int> out;
        for (const auto& [i, cell] : panel.getGridNodes()) {
            if (cell->getFlash()->isVisible()) {
                out.push_back(i);
            }
        }
        return out;
    }
};

TEST_F(GridPanelTest, GeometryAndCellPlacement) {
    struct Case {
        SUDOKU_MODE mode;
        float gapX, gapY, groupWidth, groupHeight, cellSize;
    };
    // Each row must add up to the 1080-point board. A group side is its cells times the cell size
    // plus 4, so a 6x6 group of 3 by 2 cells is 3 * 174 = 522 wide and 2 * 174 = 348 high. Groups
    // and gaps then fill the board: 2 * 522 + 2 * 18 = 1080 across and 3 * 348 + 3 * 12 = 1080
    // down.
    const Case cases[] = {
        {MODE_4X4, 12.f, 12.f, 528.f, 528.f, 260.f},
        {MODE_6X6, 18.f, 12.f, 522.f, 348.f, 170.f},
        {MODE_9X9, 12.f, 12.f, 348.f, 348.f, 112.f},
        {MODE_12X12, 16.f, 12.f, 344.f, 258.f, 82.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto panel = makePanel(c.mode);
        ASSERT_TRUE(panel);
        EXPECT_FLOAT_EQ(panel->getGapX(), c.gapX);
        EXPECT_FLOAT_EQ(panel->getGapY(), c.gapY);
        EXPECT_FLOAT_EQ(panel->getGroupWidth(), c.groupWidth);
        EXPECT_FLOAT_EQ(panel->getGroupHeight(), c.groupHeight);
        EXPECT_FLOAT_EQ(panel->getCellSize(), c.cellSize);
        const int n = panel->getSide();
        const SudokuShape& shape = SudokuShape::forMode(c.mode);
        ASSERT_EQ(panel->getGridCount(), n * n);
        // The top-left cell sits a half gap and a 2-point margin in from the corner; the
        // board is point-symmetric about its centre.
        const cw::Vec2 first = panel->getGridNode(0)->getPosition();
        // For 9x9 this is 6 + 2 + 56 = 64 from the left, and 1080 - 64 = 1016 in y, since y grows
        // upwards and row 0 is at the top.
        EXPECT_FLOAT_EQ(first.x, c.gapX / 2.f + 2.f + c.cellSize / 2.f);
        EXPECT_FLOAT_EQ(first.y, 1080.f - c.gapY / 2.f - 2.f - c.cellSize / 2.f);
        for (int i = 0; i < n * n; ++i) {
            const GridNode* cell = panel->getGridNode(i);
            // Cell n * n - 1 - i is cell i turned half way round the centre, so the two positions
            // add up to the full 1080 on each axis.
            const GridNode* mirror = panel->getGridNode(n * n - 1 - i);
            EXPECT_NEAR(cell->getPositionX() + mirror->getPositionX(), 1080.f, 1e-3) << i;
            EXPECT_NEAR(cell->getPositionY() + mirror->getPositionY(), 1080.f, 1e-3) << i;
            EXPECT_EQ(cell->getGridX(), i % n);
            EXPECT_EQ(cell->getGridY(), i / n);
            EXPECT_EQ(cell->getGroupIndex(), shape.getGroupIndex(i));
            EXPECT_EQ(cell->getLocalZOrder(), 1);
            if (i % n > 0) {  // step to the right: a margin pair, plus a gap between groups
                const float dx = cell->getPositionX() - panel->getGridNode(i - 1)->getPositionX();
                // The gap is added only where a new group starts. On 9x9 the step from column 2 to
                // column 3 is 112 + 4 + 12 = 128, while other steps inside a group are 116.
                const float gap = (i % n) % shape.getGroupWidth() == 0 ? c.gapX : 0.f;
                EXPECT_NEAR(dx, c.cellSize + 4.f + gap, 1e-3) << i;
            }
            if (i >= n) {
                const float dy = panel->getGridNode(i - n)->getPositionY() - cell->getPositionY();
                // Rows use the group height, which differs from the group width on 6x6 and 12x12,
                // so mixing up the two would show on those boards.
                const float gap = (i / n) % shape.getGroupHeight() == 0 ? c.gapY : 0.f;
                EXPECT_NEAR(dy, c.cellSize + 4.f + gap, 1e-3) << i;
            }
        }
    }
    // Each text is expected once although four boards were made: only 9x9 puts cell 0 at 64, the
    // others start at x = 138, 96 and 51. A change to the wording or the number format of this log
    // line breaks the check.
    EXPECT_EQ(countLog("new way---> (8, 8)=========index: 80, group: 8, pos:(1016.00, 64.00)"), 1);
    EXPECT_EQ(countLog("new way---> (0, 0)=========index: 0, group: 0, pos:(64.00, 1016.00)"), 1);
    // A mode value with no board behind it must give a null pointer, not a half-built panel.
    EXPECT_FALSE(GridPanel::create(1080.f, static_cast<SUDOKU_MODE>(4)));
}

TEST_F(GridPanelTest, DrawsTheStateItIsGiven) {
    const std::string example = "0#4030030024030124#4231134224133124";
    auto panel = loaded(MODE_4X4, example);
    // This data has no mask field, so the givens come from the grid itself: every cell that is not
    // '0' is fixed and the rest can be edited.
    std::vector<int> fixed;
    for (int i = 0; i < 16; ++i) {
        if (!panel->getGridNode(i)->getIsEditable()) {
            fixed.push_back(i);
        }
    }
    EXPECT_EQ(fixed, (std::vector<int>{0, 2, 5, 8, 9, 11, 13, 14, 15}));
    EXPECT_EQ(panel->getGridNode(0)->getGridNum(), 4);
    EXPECT_EQ(panel->getGridNode(0)->getAnswerNum(), 4);
    EXPECT_EQ(panel->getState(), BoardState::fromData(example, MODE_4X4));

    // A saved game's mask wins over the grid: cell 1 is a player entry.
    load(panel.get(), "0#4230030024030124#4231134224133124#1010010011010111");
    EXPECT_TRUE(panel->getGridNode(1)->getIsEditable());
    EXPECT_EQ(panel->getGridNode(1)->getGridNum(), 2);

    // An unreadable string is an empty board; a state of another size is not drawn.
    load(panel.get(), "0#403003002403012#4231134224133124");
    // The grid field holds 15 characters where a 4x4 board needs 16. The board drawn before must
    // not shine through, so each cell is checked for both number and editability.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(panel->getGridNode(i)->getGridNum(), 0);
        EXPECT_TRUE(panel->getGridNode(i)->getIsEditable());
    }
    // Dropping the earlier lines makes the count below cover the 9x9 state alone.
    logLines.clear();
    panel->showState(BoardState(MODE_9X9));
    EXPECT_EQ(countLog("not drawn"), 1);
    // The refused state must not replace the stored one either, or the state and the drawn cells
    // would disagree about the size.
    EXPECT_EQ(panel->getState().getSide(), 4);
}

TEST_F(GridPanelTest, ALoadedGameSelectsItsLastEmptyCell) {
    std::string full = solution(MODE_9X9);
    std::string mask(81, '1');
    // Cells 5 and 40 become the player's entries on a board with no empty cell, so the expected
    // choice is the lower of the two.
    mask[5] = '0';
    mask[40] = '0';
    struct Case {
        SUDOKU_MODE mode;
        std::string data;
        int expected;
    };
    const Case cases[] = {
        {MODE_9X9, puzzle(MODE_9X9, {0, 12, 77}), 77},         // 78 to 80 given
        {MODE_9X9, "0#" + full + "#" + full + "#" + mask, 5},  // full: the first entry
        {MODE_9X9, puzzle(MODE_9X9, {}), 0},                   // givens only
        {MODE_12X12, puzzle(MODE_12X12, {3, 100}), 100},
        {MODE_6X6, emptyPuzzle(MODE_6X6), 35},
    };
    for (const Case& c : cases) {
        auto panel = makePanel(c.mode);
        // Here the controller makes the selection, so the panel comes straight from makePanel();
        // loaded() would already have selected a cell. The controller must be attached before it
        // loads for the panel to follow.
        BoardController controller;
        controller.attach(panel.get());
        controller.load(BoardState::fromData(c.data, c.mode));
        // The controller and the panel each report a selection, and both must name the same cell.
        EXPECT_EQ(controller.getSelected(), c.expected) << c.data;
        EXPECT_EQ(panel->getSelectedGridIndex(), c.expected);
        EXPECT_EQ(panel->getGridNode(c.expected)->getColorState(), COLOR_STATE_SELECT);
    }
}

TEST_F(GridPanelTest, ConflictsOfEntriesAndGivens) {
    for (SUDOKU_MODE mode : {MODE_6X6, MODE_9X9}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Given 1 at cell 0; entries 2, 2 at cells 1 and 2 clash, and entry 1 at cell 3
        // clashes with the given.
        auto panel = loaded(mode, withCells(mode, {{0, 1, true}}));
        // The clashes come from row 0, which holds all four cells: 2 against 2 at cells 1 and 2,
        // and 1 against 1 at cells 0 and 3.
        write(panel.get(), 1, 2);
        write(panel.get(), 2, 2);
        write(panel.get(), 3, 1);
        // Without markConflicts only entries are marked, so the given at cell 0 stays out of the
        // list even though cell 3 repeats its number.
        EXPECT_EQ(cellsIn(*panel, COLOR_STATE_CONFLICT), (std::vector<int>{1, 2, 3}));

        // The option brings the given into the conflict state too. Given and entry then share the
        // state but not the background colour, so the state alone does not tell which colour to
        // expect.
        setOption(*panel, &BoardOptions::markConflicts, true);
        EXPECT_EQ(cellsIn(*panel, COLOR_STATE_CONFLICT), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(panel->getGridNode(0)->getBackground()->getColor(),
                  theme()->getGridConflictColor());
        EXPECT_EQ(panel->getGridNode(3)->getBackground()->getColor(), theme()->getGridErrorColor());

        // The selected cell shows its conflict, not the selection.
        panel->selectGridNode(2);
        EXPECT_EQ(panel->getGridNode(2)->getColorState(), COLOR_STATE_CONFLICT);
        // Cell 1 keeps its 2, but with cell 2 erased nothing repeats it, and clearing cell 3 frees
        // the given. Cell 2 is still selected and falls back from conflict to the selection
        // colour.
        write(panel.get(), 2, 0);
        write(panel.get(), 3, 0);
        EXPECT_EQ(cellsIn(*panel, COLOR_STATE_CONFLICT), std::vector<int>{});
        EXPECT_EQ(panel->getGridNode(2)->getColorState(), COLOR_STATE_SELECT);
    }
}

TEST_F(GridPanelTest, AnswerCheckingOnAndOff) {
    for (bool check : {false, true}) {
        SCOPED_TRACE(check);
        auto panel = loaded(MODE_9X9, emptyPuzzle(MODE_9X9));
        setOption(*panel, &BoardOptions::checkAnswer, check);
        // Moves on to the next number and wraps 9 round to 1: an answer of 4 gives 5 and an answer
        // of 9 gives 1. The result is in range and never the answer.
        const int wrong = answerAt(MODE_9X9, 0) % 9 + 1;  // clashes with nothing
        write(panel.get(), 0, wrong);
        // Cell 80 shares no row, column or group with cell 0. Drawing this second entry must
        // neither drop the mark on cell 0 nor add one of its own.
        write(panel.get(), 80, answerAt(MODE_9X9, 80));  // a later, right entry
        EXPECT_EQ(cellsIn(*panel, COLOR_STATE_CONFLICT),
                  check ? std::vector<int>{0} : std::vector<int>{});
    }
}

TEST_F(GridPanelTest, EntrySoundOnlyForANumberThatBecameItsAnswer) {
    auto panel = loaded(MODE_9X9, emptyPuzzle(MODE_9X9));
    const int right = answerAt(MODE_9X9, 10);
    // The steps build on each other: a wrong number, then the right one in its place, then the
    // same state again, then an empty cell. Only the second turns the cell into its answer.
    EXPECT_EQ(soundsDuring([&] { write(panel.get(), 10, right % 9 + 1); }), 0);
    EXPECT_EQ(soundsDuring([&] { write(panel.get(), 10, right); }), 1);
    // Feedback is asked for here, yet no cell changes, so the right number already standing at
    // cell 10 must not sound a second time.
    EXPECT_EQ(soundsDuring([&] { panel->showState(panel->getState(), true); }), 0);
    EXPECT_EQ(soundsDuring([&] { write(panel.get(), 10, 0); }), 0);
    // A state loaded without feedback plays nothing.
    EXPECT_EQ(soundsDuring([&] { load(panel.get(), puzzle(MODE_9X9, {})); }), 0);
}

TEST_F(GridPanelTest, CandidatesFollowTheStateAndNotesWinOverThem) {
    for (SUDOKU_MODE mode : {MODE_9X9, MODE_12X12}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto panel = loaded(mode, emptyPuzzle(mode));
        const int n = panel->getSide();
        // Row 1, column 1 shares only the group with cell 0, so losing candidate 5 there proves
        // that the group is looked at and not just the row and column.
        const int groupMate = n + 1;  // column 1, row 1: group 0 only
        // The last cell shares no unit with cell 0, so the 5 written there must leave its
        // candidate alone.
        const int far = n * n - 1;
        setOption(*panel, &BoardOptions::showCandidates, true);
        for (auto& [i, cell] : panel->getGridNodes()) {
            cell->setShowCandidates(true);
        }
        // Bit 3 of the note mask is mark label 3, counted from zero, while getCandidate() takes
        // the number itself, counted from 1.
        notes(panel.get(), 1, 1u << 3);
        write(panel.get(), 0, 5);
        EXPECT_FALSE(panel->getGridNode(groupMate)->getCandidate(5));
        EXPECT_TRUE(panel->getGridNode(far)->getCandidate(5));
        // An elimination takes the candidate away like a peer's number.
        BoardState state = panel->getState();
        // The move is applied to a copy of the state; the board learns of it only when that copy
        // is shown.
        state.apply(state.eliminateMove({{far, 5}}, BoardState::Mark::Hint));
        panel->showState(state);
        EXPECT_FALSE(panel->getGridNode(far)->getCandidate(5));
        // Candidates must be worked out anew from the state: with the 5 gone from cell 0, the
        // group mate gets its 5 back.
        write(panel.get(), 0, 0);
        EXPECT_TRUE(panel->getGridNode(groupMate)->getCandidate(5));

        // Notes show instead of the candidates in and out of note mode; a cell without
        // notes shows its candidates outside note mode only.
        for (bool noteMode : {true, false}) {
            panel->updateNoteState(noteMode);
            // Cell 1 holds only the note at label 3. Label 0 would be lit if its candidates were
            // showing, so the two checks tell notes and candidates apart.
            EXPECT_TRUE(panel->getGridNode(1)->getMarkLabels()[3]->isVisible());
            EXPECT_FALSE(panel->getGridNode(1)->getMarkLabels()[0]->isVisible());
            // The board is empty again, so cell 2 has its first candidate and no notes; the note
            // mode alone decides whether the label shows.
            EXPECT_EQ(panel->getGridNode(2)->getMarkLabels()[0]->isVisible(), !noteMode);
        }
    }
}

TEST_F(GridPanelTest, ListenersHear65282OnlyWhereSent) {
    auto panel = loaded(MODE_4X4, emptyPuzzle(MODE_4X4));
    auto recorder = cw::makeRef<Recorder>();
    // Taken before the listener is added, so the checks show that the board holds one reference
    // while it is registered and gives it back on removal.
    const int refs = recorder->getReferenceCount();
    panel->addAListener(recorder.get());
    // A new listener is told at once, before anything on the board changes.
    EXPECT_EQ(recorder->codes, std::vector<int>{65282});
    EXPECT_EQ(recorder->getReferenceCount(), refs + 1);

    struct Step {
        const char* what;
        std::function<void()> action;
        size_t sent;
    };
    // The order matters, as each step starts from the selection the last one left. The board
    // starts with cell 15 selected, so cell 3 is new the first time and unchanged the second.
    // Clearing the selection with -1 is a change and is sent, while 99 names no cell and is
    // ignored.
    const Step steps[] = {
        {"new selection", [&] { panel->selectGridNode(3); }, 1},
        {"same selection", [&] { panel->selectGridNode(3); }, 0},
        {"state drawn", [&] { write(panel.get(), 3, 2); }, 1},
        {"options", [&] { panel->setOptions(GameData::getInstance()->getBoardOptions()); }, 1},
        {"no selection", [&] { panel->selectGridNode(-1); }, 1},
        {"a cell off the board", [&] { panel->selectGridNode(99); }, 0},
    };
    for (const Step& s : steps) {
        // Counting from here gives the calls of this step alone, whatever the earlier steps sent.
        const size_t before = recorder->codes.size();
        s.action();
        EXPECT_EQ(recorder->codes.size() - before, s.sent) << s.what;
    }
    EXPECT_TRUE(std::all_of(recorder->codes.begin(), recorder->codes.end(),
                            [](int code) { return code == 65282; }));

    panel->removeAListener(recorder.get());
    EXPECT_EQ(recorder->getReferenceCount(), refs);
    const size_t before = recorder->codes.size();
    panel->selectGridNode(0);
    EXPECT_EQ(recorder->codes.size(), before);

    // A listener dropped by an earlier one while the board tells them hears nothing.
    auto first = cw::makeRef<Recorder>();
    auto second = cw::makeRef<Recorder>();
    panel->addAListener(first.get());
    panel->addAListener(second.get());
    // Set only after both listeners are registered, so the removal happens during the next
    // notification, when the first listener has been told and the second is still waiting its
    // turn.
    first->onCall = [&] { panel->removeAListener(second.get()); };
    // Clears the code the second listener got on being added, so anything found later came from
    // the selection below.
    second->codes.clear();
    // Cell 0 was selected before, so this is a real change and does send a notification.
    panel->selectGridNode(1);
    EXPECT_TRUE(second->codes.empty());
    // One code from being added and one from the selection; adding the second listener sent
    // nothing to the first.
    EXPECT_EQ(first->codes.size(), 2u);
    panel->removeAListener(first.get());
}

TEST_F(GridPanelTest, PuzzleViewColoursTypedAndSolvedCells) {
    auto panel = loaded(MODE_9X9, emptyPuzzle(MODE_9X9));
    const std::string answer = solution(MODE_9X9);
    std::vector<bool> typed(81, true);
    // False marks a cell as solved and true as typed, so cells 3 and 4 stand for solved ones on a
    // full board.
    typed[3] = typed[4] = false;
    panel->showState(
        BoardState::fromData("0#" + answer + "#" + answer + "#" + std::string(81, '0'), MODE_9X9));
    panel->showPuzzleView(typed);
    // The mask makes every cell an entry, so the different colours can come only from the typed
    // list: a solved cell takes the edit colour, a typed one the colour of a fixed cell.
    EXPECT_EQ(panel->getGridNode(3)->getBackground()->getColor(), theme()->getGridEditColor());
    EXPECT_EQ(panel->getGridNode(5)->getBackground()->getColor(), theme()->getGridUneditColor());
    // A list of the wrong length, or none, turns it off.
    panel->showPuzzleView(std::vector<bool>(80, true));
    EXPECT_FALSE(panel->getGridNode(5)->getIsShowPuzzle());
    // With the view off, the mask decides again, and it has cell 5 as an entry.
    EXPECT_TRUE(panel->getGridNode(5)->getIsEditable());
}

TEST_F(GridPanelTest, HighlightPrecedence) {
    // Row 0: given 7 at 0 (selected), entry 7 at 1 (clashes), given 7 at 2 (givens are not
    // marked); entry 7 at 80 far away; empty cells 10 (group), 72 (line), 40 (elsewhere).
    struct Case {
        bool sameNum, area;
        // The expected state at each cell, with the options named before it on or off.
        GRID_COLOR_STATE at2, at80, at10, at72, at40;
    };
    // Cell 2 shares both the number and the row with the selected cell, so it shows which mark
    // wins: same area when that option is alone, same number as soon as both are on. Cell 80
    // shares only the number, cells 10 and 72 only an area, and cell 40 neither.
    const Case cases[] = {
        {false, false, COLOR_STATE_NORMAL, COLOR_STATE_NORMAL, COLOR_STATE_NORMAL,
         COLOR_STATE_NORMAL, COLOR_STATE_NORMAL},
        {true, false, COLOR_STATE_SAME_NUM, COLOR_STATE_SAME_NUM, COLOR_STATE_NORMAL,
         COLOR_STATE_NORMAL, COLOR_STATE_NORMAL},
        {false, true, COLOR_STATE_SAME_AREA, COLOR_STATE_NORMAL, COLOR_STATE_SAME_AREA,
         COLOR_STATE_SAME_AREA, COLOR_STATE_NORMAL},
        {true, true, COLOR_STATE_SAME_NUM, COLOR_STATE_SAME_NUM, COLOR_STATE_SAME_AREA,
         COLOR_STATE_SAME_AREA, COLOR_STATE_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sameNum) + std::to_string(c.area));
        auto panel = loaded(
            MODE_9X9,
            withCells(MODE_9X9, {{0, 7, true}, {1, 7, false}, {2, 7, true}, {80, 7, false}}));
        setOption(*panel, &BoardOptions::markSameNumber, c.sameNum);
        setOption(*panel, &BoardOptions::markArea, c.area);
        panel->selectGridNode(0);
        // Draws the same state once more, so the colours checked below must also outlive a redraw
        // with the selection in place.
        panel->showState(panel->getState());
        EXPECT_EQ(panel->getGridNode(0)->getColorState(), COLOR_STATE_SELECT);
        EXPECT_EQ(panel->getGridNode(1)->getColorState(), COLOR_STATE_CONFLICT);
        EXPECT_EQ(panel->getGridNode(2)->getColorState(), c.at2);
        EXPECT_EQ(panel->getGridNode(80)->getColorState(), c.at80);
        EXPECT_EQ(panel->getGridNode(10)->getColorState(), c.at10);
        EXPECT_EQ(panel->getGridNode(72)->getColorState(), c.at72);
        EXPECT_EQ(panel->getGridNode(40)->getColorState(), c.at40);

        // The clashing cell stays in conflict when selected; an empty selection
        // highlights no same numbers although other cells are empty too.
        panel->selectGridNode(1);
        EXPECT_EQ(panel->getGridNode(1)->getColorState(), COLOR_STATE_CONFLICT);
        panel->selectGridNode(40);
        // The selected cell's number is 0, which counts as no number; matching on it would light
        // up all the other empty cells.
        EXPECT_EQ(cellsIn(*panel, COLOR_STATE_SAME_NUM), std::vector<int>{});
        EXPECT_EQ(cellsIn(*panel, COLOR_STATE_SELECT), std::vector<int>{40});
    }
}

TEST_F(GridPanelTest, HintRaisesTheThreeUnitsAndFramesTheCell) {
    struct Case {
        SUDOKU_MODE mode;
        int cell;
        int type;
    };
    // Type 1 frames the row, 2 the column and 3 the group. Types 0 and 7 frame no unit, but the
    // raised cells, the overlay and the cell frame still appear.
    const Case cases[] = {{MODE_9X9, 40, 0},
                          {MODE_9X9, 13, 1},
                          {MODE_6X6, 11, 2},
                          {MODE_12X12, 77, 3},
                          {MODE_4X4, 6, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.type));
        auto panel = loaded(c.mode, emptyPuzzle(c.mode));
        const int n = panel->getSide();
        const GridNode* hinted = panel->getGridNode(c.cell);
        panel->showGridHints(c.cell, c.type);
        for (const auto& [i, cell] : panel->getGridNodes()) {
            const bool inUnits = i % n == c.cell % n || i / n == c.cell / n ||
                                 cell->getGroupIndex() == hinted->getGroupIndex();
            // The overlay lies at 2, between the cells left at 1 and the raised ones at 3, so it
            // covers the rest of the board and leaves the three units on top.
            EXPECT_EQ(cell->getLocalZOrder(), inUnits ? 3 : 1) << i;
        }
        EXPECT_TRUE(panel->getOverlay()->isVisible());
        EXPECT_EQ(panel->getOverlay()->getOpacity(), 120);
        EXPECT_EQ(panel->getOverlay()->getLocalZOrder(), 2);
        EXPECT_TRUE(panel->getCellFrame()->isVisible());
        EXPECT_EQ(panel->getCellFrame()->getPosition(), hinted->getPosition());
        EXPECT_EQ(panel->getRowBorder()->isVisible(), c.type == 1);
        EXPECT_EQ(panel->getLineBorder()->isVisible(), c.type == 2);
        EXPECT_EQ(panel->getGroupBorder()->isVisible(), c.type == 3);
        const cw::Color3B yellow(255, 255, 0);
        if (c.type == 1) {
            EXPECT_EQ(panel->getRowBorder()->getColor(), yellow);
            // The row frame sits 2 points above the cell's centre line and, further down, the
            // column frame 2 points to the left of it; the other coordinate is the middle of the
            // board, 540.
            EXPECT_FLOAT_EQ(panel->getRowBorder()->getPositionY(), hinted->getPositionY() + 2.f);
            EXPECT_FLOAT_EQ(panel->getRowBorder()->getPositionX(), 540.f);
        } else if (c.type == 2) {
            EXPECT_EQ(panel->getLineBorder()->getColor(), yellow);
            EXPECT_FLOAT_EQ(panel->getLineBorder()->getPositionX(), hinted->getPositionX() - 2.f);
            EXPECT_FLOAT_EQ(panel->getLineBorder()->getPositionY(), 540.f);
        } else if (c.type == 3) {
            EXPECT_EQ(panel->getGroupBorder()->getColor(), yellow);
            // A group has n cells, so the sum of their positions divided by n is the centre the
            // frame should have.
            cw::Vec2 sum;
            for (const auto& [i, cell] : panel->getGridNodes()) {
                if (cell->getGroupIndex() == hinted->getGroupIndex()) {
                    sum = sum + cell->getPosition();
                }
            }
            const cw::Vec2 centre = panel->getGroupBorder()->getPosition();
            EXPECT_NEAR(centre.x, sum.x / float(n), 1e-3);
            EXPECT_NEAR(centre.y, sum.y / float(n), 1e-3);
        }
        panel->hideGridHints();
        for (const auto& [i, cell] : panel->getGridNodes()) {
            EXPECT_EQ(cell->getLocalZOrder(), 1);
        }
        for (const cw::Node* part : {static_cast<cw::Node*>(panel->getOverlay()),
                                     static_cast<cw::Node*>(panel->getCellFrame()),
                                     static_cast<cw::Node*>(panel->getRowBorder()),
                                     static_cast<cw::Node*>(panel->getLineBorder()),
                                     static_cast<cw::Node*>(panel->getGroupBorder())}) {
            EXPECT_FALSE(part->isVisible());
        }
        // The index one past the last cell. It comes after the hide above, so a visible overlay
        // could only come from this call.
        panel->showGridHints(n * n, 1);  // no such cell
        EXPECT_FALSE(panel->getOverlay()->isVisible());
    }
}

// A hint over two rows and two columns (an X-wing), four cells and their marks; a second
// view replaces the first, and hiding takes everything off, marks included.
TEST_F(GridPanelTest, HintViewsFrameUnitsAndCellsAndMarkCandidates) {
    auto panel = loaded(MODE_9X9, emptyPuzzle(MODE_9X9));
    // One mark per number, counted from zero: entry 4 belongs to mark label 4, and HINT_MARK_NONE
    // leaves a label dark.
    std::vector<int> marks(9, HINT_MARK_NONE);
    marks[4] = HINT_MARK_KEY;
    std::vector<int> gone(9, HINT_MARK_NONE);
    gone[4] = HINT_MARK_GONE;
    panel->getGridNode(11)->setNoteNumVisible(1, true);  // covered by the marks meanwhile
    // Units are numbered rows first, then columns from 9, so this means rows 1 and 5 and columns 2
    // and 6. The four cells are their crossings: 11 = 1 * 9 + 2, 15 = 1 * 9 + 6, 47 = 5 * 9 + 2
    // and 51 = 5 * 9 + 6.
    panel->showHintView({1, 5, 9 + 2, 9 + 6}, {11, 15, 47, 51}, {{11, marks}, {20, gone}});
    int frames = 0;
    for (const auto& frame : panel->getHintFrames()) {
        frames += frame->isVisible() ? 1 : 0;
    }
    // Four units and four cells, one frame each.
    EXPECT_EQ(frames, 8);
    EXPECT_TRUE(panel->getOverlay()->isVisible());
    for (const auto& [i, cell] : panel->getGridNodes()) {
        const bool raised = i / 9 == 1 || i / 9 == 5 || i % 9 == 2 || i % 9 == 6 || i == 20;
        EXPECT_EQ(cell->getLocalZOrder(), raised ? 3 : 1) << i;
    }
    const GridNode* marked = panel->getGridNode(11);
    EXPECT_TRUE(marked->getMarkLabels()[4]->isVisible());
    EXPECT_FALSE(marked->getMarkLabels()[3]->isVisible());
    // Number 1 was noted in this cell above; the hint marks hide that note while they are shown.
    EXPECT_FALSE(marked->getMarkLabels()[0]->isVisible());
    EXPECT_EQ(marked->getMarkLabels()[4]->getTextColor(), GridNode::HINT_KEY_COLOR);
    EXPECT_EQ(panel->getGridNode(20)->getMarkLabels()[4]->getTextColor(),
              GridNode::HINT_GONE_COLOR);

    // Unit 26 comes after the rows 0 to 8 and the columns 9 to 17, and is the last group. Cell 11
    // lies outside it, so its marks and its raised order must both be gone.
    panel->showHintView({26}, {80}, {});
    frames = 0;
    for (const auto& frame : panel->getHintFrames()) {
        frames += frame->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(frames, 2);
    // The smaller view leaves six frames hidden in the list instead of removing them, so visible
    // frames must be counted, not the list's size.
    EXPECT_EQ(panel->getHintFrames().size(), 8u);  // frames are reused
    EXPECT_TRUE(panel->getGridNode(11)->getHintMarks().empty());
    EXPECT_EQ(panel->getGridNode(11)->getLocalZOrder(), 1);

    panel->hideGridHints();
    for (const auto& frame : panel->getHintFrames()) {
        EXPECT_FALSE(frame->isVisible());
    }
    EXPECT_FALSE(panel->getOverlay()->isVisible());
    // Hiding the hint gives the cell its own note back and takes the hint mark away.
    EXPECT_TRUE(marked->getMarkLabels()[0]->isVisible());
    EXPECT_FALSE(marked->getMarkLabels()[4]->isVisible());
}

TEST_F(GridPanelTest, UnitFramesAndRaisedUnitsForTheHelpPages) {
    auto panel = loaded(MODE_6X6, emptyPuzzle(MODE_6X6));
    panel->showRowBorder(4, cw::Color3B::GREEN);
    panel->showLineBorder(5, cw::Color3B::RED);
    panel->showGroupBorder(5, cw::Color3B::YELLOW);
    EXPECT_EQ(panel->getRowBorder()->getColor(), cw::Color3B::GREEN);
    EXPECT_EQ(panel->getRowBorder()->getPosition(), cw::Vec2(540.f, panel->getRowPosY(4)));
    EXPECT_EQ(panel->getLineBorder()->getPosition(), cw::Vec2(panel->getLinePosX(5), 540.f));
    EXPECT_EQ(panel->getGroupBorder()->getPosition(), panel->getGroupCenterPos(5));
    // The sizes follow from the 6x6 layout: a row is two groups and the gap between them, 2 * 522
    // + 18 = 1062, and 174 high; a column is three groups and two gaps, 3 * 348 + 2 * 12 = 1068.
    EXPECT_EQ(panel->getGroupBorder()->getContentSize(), cw::Size(522.f, 348.f));
    EXPECT_EQ(panel->getRowBorder()->getContentSize(), cw::Size(1062.f, 174.f));
    EXPECT_EQ(panel->getLineBorder()->getContentSize(), cw::Size(174.f, 1068.f));
    // Each frame is hidden on its own; the group frame must stay.
    panel->hideRowBorder();
    panel->hideLineBorder();
    EXPECT_FALSE(panel->getRowBorder()->isVisible() || panel->getLineBorder()->isVisible());
    EXPECT_TRUE(panel->getGroupBorder()->isVisible());

    panel->outStandRow(0);
    panel->outStandLine(5);
    int raised = 0;
    for (const auto& [i, cell] : panel->getGridNodes()) {
        raised += cell->getLocalZOrder() == 3 ? 1 : 0;
    }
    EXPECT_EQ(raised, 11);  // 6 + 6 sharing one corner cell
    panel->outStandGroup(4);
    // Cell 31 is row 5, column 1. It lies in group 4 but neither in row 0 nor in column 5, so only
    // the group call can have raised it.
    EXPECT_EQ(panel->getGridNode(31)->getLocalZOrder(), 3);
    EXPECT_TRUE(panel->getOverlay()->isVisible());
    panel->cancelOutStand();
    EXPECT_EQ(panel->getGridNode(31)->getLocalZOrder(), 1);
    EXPECT_FALSE(panel->getOverlay()->isVisible());
}

TEST_F(GridPanelTest, CompletionAnimatesLineThenRowThenGroup) {
    // LINE is a column, as the check on getGridX() below shows, and ROW goes by getGridY().
    enum Unit { NONE, LINE, ROW, GROUP };
    struct Case {
        SUDOKU_MODE mode;
        std::set<int> alsoEmpty;  // besides the last cell
        bool right;
        Unit animated;
    };
    // The last cell completes its line, row and group unless a listed cell is left empty.
    const Case cases[] = {
        {MODE_9X9, {}, true, LINE},           // all three complete: the line only
        {MODE_9X9, {71}, true, ROW},          // line 8 open
        {MODE_9X9, {8, 72}, true, GROUP},     // line and row open
        {MODE_9X9, {8, 72, 60}, true, NONE},  // all open
        {MODE_9X9, {}, false, NONE},          // a wrong number completes nothing
        {MODE_12X12, {131}, true, ROW},      {MODE_12X12, {11, 132}, true, GROUP},
        {MODE_4X4, {}, true, LINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.animated));
        const int n = SudokuShape::forMode(c.mode).getSide();
        const int last = n * n - 1;
        std::set<int> empty = c.alsoEmpty;
        empty.insert(last);
        auto panel = loaded(c.mode, puzzle(c.mode, empty));
        // The option has to be on before showAnimation(), which plays nothing without it.
        setOption(*panel, &BoardOptions::animation, true);
        const int right = answerAt(c.mode, last);
        // The wrong number is the next one, wrapped to 1 after n, so it stays within the board's
        // range.
        write(panel.get(), last, c.right ? right : right % n + 1);
        // Only one unit is animated even when several are complete, so there is one sound at most.
        EXPECT_EQ(soundsDuring([&] { panel->showAnimation(last); }), c.animated == NONE ? 0 : 1);
        std::vector<int> expected;
        // Rebuilds the unit from the cells' own coordinates. With NONE no condition holds and the
        // list stays empty, so no cell may flash.
        for (int i = 0; i < n * n; ++i) {
            const GridNode* cell = panel->getGridNode(i);
            if ((c.animated == LINE && cell->getGridX() == n - 1) ||
                (c.animated == ROW && cell->getGridY() == n - 1) ||
                (c.animated == GROUP && cell->getGroupIndex() == n - 1)) {
                expected.push_back(i);
            }
        }
        EXPECT_EQ(flashing(*panel), expected);
    }
}

TEST_F(GridPanelTest, AnimationsOffPlayNothing) {
    auto panel = loaded(MODE_9X9, puzzle(MODE_9X9, {80}));
    // This entry completes the column, the row and the group at once, so the option alone accounts
    // for the silence. The test relies on animations being off at the start.
    write(panel.get(), 80, answerAt(MODE_9X9, 80));
    EXPECT_EQ(soundsDuring([&] { panel->showAnimation(80); }), 0);
    EXPECT_TRUE(flashing(*panel).empty());
    setOption(*panel, &BoardOptions::animation, true);
    // With the option on, the index one past the last cell must still play nothing.
    EXPECT_EQ(soundsDuring([&] { panel->showAnimation(81); }), 0);
    EXPECT_TRUE(flashing(*panel).empty());
}

TEST_F(GridPanelTest, TouchFindsTheCellUnderTheFinger) {
    for (SUDOKU_MODE mode : {MODE_4X4, MODE_9X9}) {
        auto panel = loaded(mode, emptyPuzzle(mode));
        const int n = panel->getSide();
        cw::Node* bg = panel->getBackground();
        // Cell positions are relative to the panel's background, while touches arrive in world
        // coordinates, so points are converted before they are sent.
        auto world = [&](const cw::Vec2& p) { return bg->convertToWorldSpace(p); };
        for (int i : {0, n + 1, n * n - 1}) {
            const cw::Vec2 centre = panel->getGridNode(i)->getPosition();
            auto touch = cw::Touch::create(1, world(centre));
            EXPECT_EQ(panel->getTouchGridIndex(touch.get()), i);
        }
        // Between the first two groups of row 0, and outside the board.
        const float gapMid =
            panel->getGapX() / 2.f + panel->getGroupWidth() + panel->getGapX() / 2.f;
        const float rowY = panel->getGridNode(0)->getPositionY();
        EXPECT_EQ(panel->getTouchGridIndex(world(cw::Vec2(gapMid, rowY))), -1);
        EXPECT_EQ(panel->getTouchGridIndex(world(cw::Vec2(-5.f, rowY))), -1);
        // The board is 1080 high, so this point is 10 above its top edge while its x is well
        // inside.
        EXPECT_EQ(panel->getTouchGridIndex(world(cw::Vec2(540.f, 1090.f))), -1);
    }
}

TEST_F(GridPanelTest, OptionsComeAsTheStoresValue) {
    auto panel = loaded(MODE_9X9, puzzle(MODE_9X9, {0, 1, 2}));
    GameData* data = GameData::getInstance();
    // The values are mixed, so an option that is mapped to the wrong field or left unset can show
    // up.
    const std::pair<Setting::Id, bool> settings[] = {
        {Setting::CHECK_ANSWER, true}, {Setting::SAME_NUMBER, false}, {Setting::SAME_AREA, true},
        {Setting::CONFLICTS, true},    {Setting::ANIMATION, true},    {Setting::CANDIDATES, true},
        {Setting::REMOVE_NOTES, true}};
    for (const auto& [id, on] : settings) {
        data->setSetting(id, on);
    }
    panel->setOptions(data->getBoardOptions());
    for (const auto& [id, on] : settings) {
        // Each setting's entry holds a pointer to its BoardOptions member, which reads the
        // matching option from the board's copy.
        EXPECT_EQ(panel->getOptions().*Setting::find(id)->option, on) << id;
    }
    EXPECT_EQ(panel->getOptions(), data->getBoardOptions());
    // Row 0 misses 1, 2 and 3; its column already holds 2 and 3.
    const GridNode* cell = panel->getGridNode(0);
    // Cell 0 is left with 1 as its only candidate, and the loop checks that the numbers 2 to 9 are
    // all ruled out.
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(cell->getCandidate(k), k == 1) << k;
    }
    EXPECT_EQ(panel->getGridNode(1)->getColorState(), COLOR_STATE_SAME_AREA);  // selected 2

    data->setSetting(Setting::CANDIDATES, false);
    panel->setOptions(data->getBoardOptions());
    EXPECT_FALSE(cell->getShowCandidates());
    // Label 0 belongs to number 1, the one candidate this cell had, so it is the label that would
    // stay lit if the cell were not updated.
    EXPECT_FALSE(cell->getMarkLabels()[0]->isVisible());
}
}  // namespace
