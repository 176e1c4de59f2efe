/*
 * Checks the text form of a saved game: six numbers and a board, joined by "-". Parsing returns no
 * game for a damaged text, but corrects a difficulty that is out of range and logs it. Whether the
 * board fits its size is a separate question, answered by hasReadableBoard(), so a game that
 * parses can still have an unusable board.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/SavedGame.h"
#include "engine/base/Log.h"

namespace {

// A 4x4 board: serial, grid, answer, mask (cell 1 is a player entry).
const std::string kBoard = "0#4230030024030124#4231134224133124#1010010011010111";

TEST(SavedGame, FormatWritesTheSevenFieldsAndParseReadsThemBack) {
    SavedGame game;
    game.mode = MODE_6X6;
    game.difficulty = DIFFICULTY_HARD;
    game.level = 41;
    game.costTime = 75;
    game.errorCount = 2;
    game.realErrCount = 3;
    game.board = kBoard;
    EXPECT_EQ(game.format(), "1-2-41-75-2-3-" + kBoard);
    // The 4x4 board is accepted in a 6x6 game, because parsing does not compare the two.
    EXPECT_EQ(SavedGame::parse(game.format()), game);
    EXPECT_EQ(SavedGame::parse("0-0-0-0-0-0-").has_value(), false);  // no board field at all
    game.costTime = -5;
    // Parsing refuses a doubled "-", so the negative time must already be written as 0 by
    // format().
    EXPECT_EQ(SavedGame::parse(game.format())->costTime, 0);
}

TEST(SavedGame, ParseRefusesDamagedTextsAndClampsOutOfRangeNumbers) {
    std::vector<std::string> logged;
    // The sink refers to a local vector and is reset after the loop, before that vector goes away.
    cw::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    struct Case {
        std::string text;
        bool read;
        int difficulty, level, costTime, errorCount;
    };
    // Fields after the board are ignored, as "-extra" shows, while an empty field or a space
    // before a number refuses the whole text.
    const Case cases[] = {
        {"", false, 0, 0, 0, 0},
        {"0-0-7-75", false, 0, 0, 0, 0},
        {"0-0-2x-30-0-0-" + kBoard, false, 0, 0, 0, 0},  // not a whole number
        {"0-0- 2-30-0-0-" + kBoard, false, 0, 0, 0, 0},
        {"0--2-30-0-0-" + kBoard, false, 0, 0, 0, 0},
        {"0-9-2-30-1-1-" + kBoard, true, 0, 2, 30, 1},    // difficulty out of range: easy
        {"0-3--4-30--1-1-" + kBoard, false, 0, 0, 0, 0},  // "-" splits the minus sign off
        {"0-1-2-30-1-1-" + kBoard + "-extra", true, 1, 2, 30, 1},
        {"0-1-2-30-1-1--" + kBoard, false, 0, 0, 0, 0},  // an empty board field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<SavedGame> game = SavedGame::parse(c.text);
        ASSERT_EQ(game.has_value(), c.read);
        if (game) {
            EXPECT_EQ(game->difficulty, c.difficulty);
            EXPECT_EQ(game->level, c.level);
            EXPECT_EQ(game->costTime, c.costTime);
            EXPECT_EQ(game->errorCount, c.errorCount);
            EXPECT_EQ(game->board, kBoard);
        }
    }
    cw::setLogSink(nullptr);
    // Of all the cases only the corrected difficulty is logged; refused texts leave no entry.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("difficulty 9 read as 0"), std::string::npos);
}

TEST(SavedGame, BoardIsReadableOnlyAsABoardOfItsOwnSize) {
    // Besides the wrong length, a letter among the digits, an unknown board size and an empty text
    // make a board unreadable.
    const struct {
        int mode;
        std::string board;
        bool readable;
    } cases[] = {
        {MODE_4X4, kBoard, true},  {MODE_4X4, "0#42x0#1", false},
        {MODE_9X9, kBoard, false},  // too short for 81 cells
        {7, kBoard, false},        {MODE_4X4, "", false},
    };
    for (const auto& c : cases) {
        SavedGame game;
        game.mode = c.mode;
        game.board = c.board;
        EXPECT_EQ(game.hasReadableBoard(), c.readable) << c.mode << " " << c.board;
    }
}

}  // namespace
