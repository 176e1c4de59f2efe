#include <gtest/gtest.h>

#include "core/BoardState.h"
#include "core/MoveHistory.h"
#include "core/SudokuDefines.h"
#include "engine/base/Log.h"

namespace {

using Mark = BoardState::Mark;
using Move = BoardState::Move;
using Kind = BoardState::Change::Kind;

// 4 . 3 .      answer 4 2 3 1
// . 3 . .             1 3 4 2
// 2 4 . 3             2 4 1 3
// . 1 2 4             3 1 2 4
const char* const kStateBoard = "0#4030030024030124#4231134224133124";

constexpr unsigned noteBit(int k) { return 1u << (k - 1); }

BoardState startBoard() { return BoardState::fromData(kStateBoard, MODE_4X4); }

// Applies the move, checks that its inverse restores the state exactly and that the inverse
// of the inverse does the move again; returns the state after the move.
BoardState applyAndUndo(const BoardState& start, const Move& move) {
    BoardState state = start;
    const Move back = state.apply(move);
    const BoardState after = state;
    const Move again = state.apply(back);
    EXPECT_EQ(state, start);
    state.apply(again);
    EXPECT_EQ(state, after);
    return after;
}

class StateLog {
public:
    StateLog() {
        cw::setLogQuiet(true);
        cw::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~StateLog() {
        cw::setLogSink({});
        cw::setLogQuiet(false);
    }
    std::vector<std::string> lines;
};

TEST(BoardState, ReadsTheDataStringAndWritesItBack) {
    const BoardState state = startBoard();
    EXPECT_EQ(state.getSide(), 4);
    EXPECT_TRUE(state.hasAnswer());
    EXPECT_TRUE(state.isGiven(0));
    EXPECT_FALSE(state.isGiven(1));
    EXPECT_EQ(state.gridString(), "4030030024030124");
    EXPECT_EQ(state.toDataString(), "0#4030030024030124#4231134224133124#1010010011010111");
    EXPECT_EQ(BoardState::fromData(state.toDataString(), MODE_4X4), state);
    // A typed puzzle without an answer; numbers out of range read as empty.
    const BoardState typed = BoardState::fromData("0#40Z0030024030124#0", MODE_4X4);
    EXPECT_FALSE(typed.hasAnswer());
    EXPECT_EQ(typed.getNumber(2), 0);
    EXPECT_EQ(typed.answerString(), "");
}

TEST(BoardState, ANumberThatRemovedNotesIsUndoneWithThem) {
    BoardState start = startBoard();
    start.setNotes(1, noteBit(1) | noteBit(2), Mark::Player);  // the cell itself
    start.setNotes(3, noteBit(1) | noteBit(2), Mark::Player);  // its row
    start.setNotes(4, noteBit(2), Mark::Player);               // its group
    start.setNotes(6, noteBit(2), Mark::Player);               // no peer
    const BoardState after = applyAndUndo(start, start.placeMove(1, 2, true));
    EXPECT_EQ(after.getNumber(1), 2);
    EXPECT_EQ(after.getNotes(1), noteBit(1));
    EXPECT_EQ(after.getNotes(3), noteBit(1));
    EXPECT_EQ(after.getNotes(4), 0u);
    EXPECT_EQ(after.getNotes(6), noteBit(2));
    // Without the option the notes stay.
    const BoardState kept = applyAndUndo(start, start.placeMove(1, 2, false));
    EXPECT_EQ(kept.getNotes(3), noteBit(1) | noteBit(2));
}

TEST(BoardState, AnEraseAndANoteAreUndoneExactly) {
    BoardState start = startBoard();
    start.apply(start.placeMove(1, 1, false));
    const BoardState erased = applyAndUndo(start, start.placeMove(1, 0, false));
    EXPECT_EQ(erased.getNumber(1), 0);
    const BoardState noted = applyAndUndo(start, start.noteMove(3, 2, true));
    EXPECT_EQ(noted.getNoteMark(3, 2), Mark::Player);
    // Nothing to change is an empty move, a given refuses every move.
    EXPECT_TRUE(start.placeMove(1, 1, false).empty());
    EXPECT_TRUE(start.placeMove(0, 2, false).empty());
    EXPECT_TRUE(start.noteMove(0, 2, true).empty());
    EXPECT_TRUE(start.placeMove(1, 5, false).empty());
}

TEST(BoardState, AHintsEliminationShowsAsNotesWhereThereWereNone) {
    BoardState start = startBoard();
    // Cell 3 (row 0, column 3) has candidates 1 and 2; cell 7 (row 1, column 3) 1 and 2.
    ASSERT_EQ(start.getCandidates(3), noteBit(1) | noteBit(2));
    start.setNotes(7, noteBit(1) | noteBit(2), Mark::Player);
    const BoardState after = applyAndUndo(start, start.eliminateMove({{3, 2}, {7, 2}}, Mark::Hint));
    EXPECT_EQ(after.getEliminationMark(3, 2), Mark::Hint);
    EXPECT_EQ(after.getCandidates(3), noteBit(1));
    // No notes before: the candidates left are written, as the hint's.
    EXPECT_EQ(after.getNotes(3), noteBit(1));
    EXPECT_EQ(after.getNoteMark(3, 1), Mark::Hint);
    // The player's notes: only the eliminated one goes.
    EXPECT_EQ(after.getNotes(7), noteBit(1));
    EXPECT_EQ(after.getNoteMark(7, 1), Mark::Player);
    const std::vector<std::pair<int, int>> gone = {{3, 2}, {7, 2}};
    EXPECT_EQ(after.getEliminations(), gone);
    // The same elimination again changes nothing; one on a given is left out.
    EXPECT_TRUE(after.eliminateMove({{3, 2}, {0, 1}}, Mark::Hint).empty());
}

TEST(BoardState, FillNotesAndRestartAreOneMoveEach) {
    BoardState start = startBoard();
    start.apply(start.placeMove(1, 1, false));  // a wrong number
    start.apply(start.eliminateMove({{3, 2}}, Mark::Hint));
    const BoardState filled = applyAndUndo(start, start.fillNotesMove());
    for (int cell = 0; cell < filled.getCellCount(); ++cell) {
        EXPECT_EQ(filled.getNotes(cell), filled.getCandidates(cell)) << cell;
    }
    EXPECT_EQ(filled.getNotes(3), 0u);  // 1 is in its row, 2 was eliminated
    const BoardState restarted = applyAndUndo(filled, filled.restartMove());
    EXPECT_EQ(restarted, startBoard());
}

TEST(BoardState, ApplySkipsChangesOnGivens) {
    BoardState state = startBoard();
    Move move;
    move.changes.push_back({Kind::Number, 0, 0, 4, 1});  // a given
    move.changes.push_back({Kind::Number, 1, 0, 0, 2});
    move.changes.push_back({Kind::Note, 99, 1, 0, 1});  // off the board
    const Move back = state.apply(move);
    EXPECT_EQ(state.getNumber(0), 4);
    EXPECT_EQ(state.getNumber(1), 2);
    ASSERT_EQ(back.changes.size(), 1u);
    EXPECT_EQ(back.changes[0].cell, 1);
}

TEST(BoardState, Rules) {
    BoardState state = startBoard();
    EXPECT_EQ(state.getPeerNumbers(1), noteBit(4) | noteBit(3) | noteBit(1));
    EXPECT_EQ(state.getRemainingCounts(), (std::vector<int>{3, 2, 1, 1}));
    EXPECT_FALSE(state.hasPlayerWork());
    state.apply(state.placeMove(1, 3, false));
    EXPECT_TRUE(state.isConflict(1));
    EXPECT_TRUE(state.isConflict(2));  // the given it clashes with
    EXPECT_TRUE(state.isWrong(1));
    EXPECT_FALSE(state.isWrong(0));
    EXPECT_TRUE(state.isMistake(1, false));
    // Cell 3 may hold 1 or 2: 2 clashes with nothing, but is not its answer.
    state.apply(state.placeMove(3, 2, false));
    EXPECT_FALSE(state.isMistake(3, false));
    EXPECT_TRUE(state.isMistake(3, true));
    // Without an answer only a clash counts.
    EXPECT_FALSE(BoardState::fromData("0#4032030024030124#0", MODE_4X4).isMistake(3, true));
    state.apply(state.placeMove(3, 0, false));
    EXPECT_TRUE(state.hasPlayerWork());
    // Every answer written in: solved.
    const std::string answer = state.answerString();
    for (int cell = 0; cell < state.getCellCount(); ++cell) {
        state.apply(state.placeMove(cell, answer[cell] - '0', false));
    }
    EXPECT_TRUE(state.isSolved());
    EXPECT_FALSE(state.hasConflict());
}

TEST(MoveHistory, WritesAndReadsEveryKindOfMove) {
    BoardState state = startBoard();
    state.setNotes(3, noteBit(2), Mark::Player);
    MoveHistory::Moves moves;
    moves.push_back(state.apply(state.placeMove(1, 2, true)).inverse());
    moves.push_back(state.apply(state.eliminateMove({{7, 2}}, Mark::Hint)).inverse());
    moves.push_back(state.apply(state.noteMove(6, 1, true)).inverse());
    const std::string text = MoveHistory::format(moves);
    EXPECT_EQ(text, "1.1.2.0,2.3.2.0.1,4.7.2.0.2,3.7.1.0.2.1,2.6.1.1");
    MoveHistory::Moves read;
    ASSERT_TRUE(MoveHistory::parse(text, startBoard(), read));
    EXPECT_EQ(read, moves);
}

TEST(MoveHistory, RecordsOnGivensAreDroppedAndDamageRefused) {
    struct Case {
        const char* text;
        bool readable;
        std::vector<size_t> moveSizes;  // changes per move read
        bool logged;
    };
    // Cells 0 and 2 are givens; 1 and 3 are open.
    const Case cases[] = {
        {"", true, {}, false},
        {"1.1.2.0,2.3.1.1", true, {1, 1}, false},
        {"1.0.1.4", true, {}, true},                       // a number over a given
        {"1.0.1.4,1.1.2.0", true, {1}, true},              // the given's record alone goes
        {"1.1.2.0,1.2.1.3.1,2.3.1.0.1", true, {2}, true},  // one inside a move
        {"1.0.1.4,2.3.1.1.1", true, {1}, true},            // the rest of its move stays
        {"2.0.1.1,4.2.1.0.2", true, {}, true},             // notes and eliminations on givens
        {"1.1.5.0", false, {}, false},                     // above the side
        {"1.16.1.0", false, {}, false},                    // off the board
        {"9.1.1.0", false, {}, false},                     // an unknown type
        {"3.1.1.0.3", false, {}, false},                   // an unknown mark
        {"1.1.2.0,", false, {}, false},                    // a trailing separator
        {"2.3.1.2", false, {}, false},                     // a note state but 0 or 1
    };
    for (const Case& c : cases) {
        StateLog log;
        MoveHistory::Moves moves = {Move{}};
        const bool read = MoveHistory::parse(c.text, startBoard(), moves);
        EXPECT_EQ(read, c.readable) << c.text;
        if (!read) {
            EXPECT_EQ(moves.size(), 1u) << c.text;  // untouched
            continue;
        }
        std::vector<size_t> sizes;
        for (const Move& move : moves) {
            sizes.push_back(move.changes.size());
        }
        EXPECT_EQ(sizes, c.moveSizes) << c.text;
        EXPECT_EQ(!log.lines.empty(), c.logged) << c.text;
    }
}

}  // namespace
