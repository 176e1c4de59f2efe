/*
 * Checks the short texts for notes, move history and marks by writing and reading them, and gives
 * the notes and marks parsers damaged input. A refused text must leave the output as it was, which
 * shows by comparing it with a known starting value.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/MoveHistory.h"
#include "core/SudokuDefines.h"
#include "data/UnfinishedGameExtras.h"

TEST(UnfinishedGameExtrasTest, NotesRoundTripAndDamagedTextsAreRefused) {
    // The index is the cell, and bit n-1 stands for number n: 5 is numbers 1 and 3, 4095 all
    // twelve. Zero masks are left out of the text.
    const std::vector<uint32_t> masks = {0, 5, 0, 0, 4095, 0, 0, 0, 0, 0, 0, 1};
    const std::string text = UnfinishedGameExtras::formatNotes(masks);
    EXPECT_EQ(text, "1:5,4:4095,11:1");
    std::vector<uint32_t> read;
    ASSERT_TRUE(UnfinishedGameExtras::parseNotes(text, 12, 12, read));
    EXPECT_EQ(read, masks);
    ASSERT_TRUE(UnfinishedGameExtras::parseNotes("", 16, 4, read));
    EXPECT_EQ(read, std::vector<uint32_t>(16, 0));

    for (const char* bad : {"1:5,", "1:0", "16:1", "-1:1", "1:16", "1:5:2", "a:1", "1: 5", ","}) {
        SCOPED_TRACE(bad);
        std::vector<uint32_t> untouched = {7};
        EXPECT_FALSE(UnfinishedGameExtras::parseNotes(bad, 16, 4, untouched));
        EXPECT_EQ(untouched, std::vector<uint32_t>{7});
    }
}

TEST(UnfinishedGameExtrasTest, HistoriesOfEarlierVersionsReadAndWriteTheSame) {
    // Number and note records, the third joined to the second.
    const std::string text = "1.0.4.0,2.15.3.1,1.15.0.2.1,2.3.1.0";
    MoveHistory::Moves moves;
    ASSERT_TRUE(MoveHistory::parse(text, BoardState(MODE_4X4), moves));
    ASSERT_EQ(moves.size(), 3u);
    // The fifth field of 1.15.0.2.1 joins it to the record before, so four records make three
    // moves.
    EXPECT_EQ(moves[1].changes.size(), 2u);
    EXPECT_EQ(MoveHistory::format(moves), text);
}

TEST(UnfinishedGameExtrasTest, MarksRoundTripAndDamagedTextsAreRefused) {
    BoardState state(MODE_4X4);
    EXPECT_EQ(UnfinishedGameExtras::formatMarks(state), "");
    state.setNotes(1, 0b0011, BoardState::Mark::Player);
    // Cell 1 keeps note 1 as the player's; cell 2 had no notes and gets 1, 2 and 4 as the hint's,
    // mask 11. The text lists hint strikes, player strikes, then hint notes.
    state.apply(state.eliminateMove({{2, 3}, {1, 2}}, BoardState::Mark::Hint));
    state.setEliminated(5, 0b1000, BoardState::Mark::Player);
    const std::string text = UnfinishedGameExtras::formatMarks(state);
    EXPECT_EQ(text, "1:2,2:4/5:8/2:11");
    BoardState read(MODE_4X4);
    // The marks text does not carry the player's notes, so the notes are set first; parsing then
    // turns those of cell 2 into the hint's.
    read.setNotes(1, 0b0001, BoardState::Mark::Player);
    read.setNotes(2, 0b1011, BoardState::Mark::Player);
    ASSERT_TRUE(UnfinishedGameExtras::parseMarks(text, read));
    EXPECT_EQ(read, state);

    for (const char* bad : {"1:2", "1:2/5:8", "1:2/5:8/2:11/", "99:1//", "/x/"}) {
        SCOPED_TRACE(bad);
        BoardState untouched(MODE_4X4);
        EXPECT_FALSE(UnfinishedGameExtras::parseMarks(bad, untouched));
        EXPECT_EQ(untouched, BoardState(MODE_4X4));
    }
}
