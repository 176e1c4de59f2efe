#include <gtest/gtest.h>

#include "core/SudokuBoardData.h"
#include "core/SudokuDefines.h"
#include "engine/base/Log.h"

namespace {

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        cw::setLogQuiet(true);
        cw::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        cw::setLogSink({});
        cw::setLogQuiet(false);
    }
    std::vector<std::string> lines;
};

std::string editableMap(const SudokuBoardData& board) {
    std::string map;
    for (const SudokuBoardData::Cell& cell : board.cells) {
        map += cell.isEditable ? 'e' : 'f';
    }
    return map;
}

TEST(SudokuBoardData, ReadsTheHelpBoardAndWritesItBack) {
    LogCapture log;
    const SudokuBoardData board =
        SudokuBoardData::read("0#4030030024030124#4231134224133124", MODE_4X4);
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(board.cells.size(), 16u);
    // Cells 0, 2, 5, 8, 9, 11, 13, 14, 15 are given.
    EXPECT_EQ(editableMap(board), "fefeefeeffefefff");
    EXPECT_EQ(board.cells[0].number, 4);
    EXPECT_EQ(board.cells[1].number, 0);
    EXPECT_EQ(board.cells[1].answer, 2);
    EXPECT_EQ(board.toDataString(), "0#4030030024030124#4231134224133124#1010010011010111");
    EXPECT_EQ(board.toPuzzleString(), "4030030024030124");
}

TEST(SudokuBoardData, MaskWinsOverTheGrid) {
    // A player entry of a saved game: cell 1 holds 2 but is editable; cell 3 is fixed though
    // empty. Fields after the mask are ignored.
    const SudokuBoardData board = SudokuBoardData::read(
        "0#4230030024030124#4231134224133124#1011010011010111#extra", MODE_4X4);
    EXPECT_EQ(board.cells[1].number, 2);
    EXPECT_TRUE(board.cells[1].isEditable);
    EXPECT_FALSE(board.cells[3].isEditable);
    EXPECT_FALSE(board.isMissingData);
}

TEST(SudokuBoardData, BadStrings) {
    struct Case {
        std::string data;
        bool missing, bad;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"0#403003002403012#4231134224133124", false, true, {"sudoku bad data"}},
        {"0##4231134224133124", false, true, {"sudoku bad data"}},
        {"4030030024030124", true, true, {"sudoku miss necessary data", "sudoku bad data"}},
        {"#", true, true, {"sudoku miss necessary data", "sudoku bad data"}},
        {"0#4030030024030124", true, false, {"sudoku miss necessary data"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const SudokuBoardData board = SudokuBoardData::read(c.data, MODE_4X4);
        EXPECT_TRUE(board.isChanged);
        EXPECT_EQ(board.isMissingData, c.missing) << c.data;
        EXPECT_EQ(board.isBadData, c.bad) << c.data;
        EXPECT_EQ(log.lines, c.log) << c.data;
        ASSERT_EQ(board.cells.size(), 16u);
        if (c.bad) {
            for (const SudokuBoardData::Cell& cell : board.cells) {
                EXPECT_EQ(cell.number, 0);
                EXPECT_EQ(cell.answer, 0);
                EXPECT_TRUE(cell.isEditable);
            }
        }
    }
    // No answer field: numbers load, answers stay 0, givens are fixed.
    const SudokuBoardData noAnswer = SudokuBoardData::read("0#4030030024030124", MODE_4X4);
    EXPECT_EQ(noAnswer.cells[0].number, 4);
    EXPECT_EQ(noAnswer.cells[0].answer, 0);
    EXPECT_FALSE(noAnswer.cells[0].isEditable);

    const SudokuBoardData empty = SudokuBoardData::read("", MODE_4X4);
    EXPECT_FALSE(empty.isChanged);
    EXPECT_TRUE(empty.cells.empty());
}

TEST(SudokuBoardData, ShortAndLongFieldsAreReadOnlyAsFarAsTheyGo) {
    // 17 grid characters: the first 16 load. Answer and mask shorter than the board: the
    // missing answers read 0 and the cells past the mask fall back to the grid rule.
    const SudokuBoardData board =
        SudokuBoardData::read("0#40300300240301249#42311342#0000", MODE_4X4);
    EXPECT_FALSE(board.isBadData);
    EXPECT_EQ(board.toPuzzleString(), "4030030024030124");
    EXPECT_EQ(board.cells[7].answer, 2);
    EXPECT_EQ(board.cells[8].answer, 0);
    EXPECT_TRUE(board.cells[0].isEditable);   // mask "0"
    EXPECT_FALSE(board.cells[8].isEditable);  // past the mask, number 2
    EXPECT_TRUE(board.cells[10].isEditable);  // past the mask, empty
    // Characters outside the value table are kept as read; writing them back drops them.
    const SudokuBoardData odd =
        SudokuBoardData::read("0#.030030024030124#4231134224133124", MODE_4X4);
    EXPECT_EQ(odd.cells[0].number, -2);
    EXPECT_TRUE(odd.cells[0].isEditable);
    EXPECT_EQ(odd.toPuzzleString(), "030030024030124");
}

}  // namespace
