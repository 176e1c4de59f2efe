/*
 * Checks how puzzle text and boards are read: cell characters to numbers and back, whole answers
 * against their rows, lines and groups, and the byte inversion that scrambles text. The last test
 * works out the cell numbering of four board sizes from x and y and compares it with the shape's
 * own tables. A line here is a column, and cells are numbered row by row from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"

namespace {

TEST(SudokuUtils, CellCharactersBothWays) {
    // Digits and '.' count from '0', letters from 'A' as 10, with no range check: 'D' gives 13,
    // 'a' gives 97 - 65 + 10 = 42 and '.' gives 46 - 48 = -2. The byte 0xCF is -49 as a signed
    // char, so it counts from '0' too and stays negative.
    const std::pair<char, int> reads[] = {
        {'0', 0},  {'9', 9},  {'A', 10}, {'C', 12},
        {'.', -2}, {'D', 13}, {'a', 42}, {static_cast<char>(0xCF), -49 - '0'},
    };
    for (const auto& [c, value] : reads) {
        EXPECT_EQ(SudokuUtils::convertSudokuCharToNum(c), value) << c;
    }
    for (int value = 0; value <= 12; ++value) {
        const std::string text = SudokuUtils::convertSudokuNumToStr(value);
        // The size is asserted before text[0] is read, so an empty result ends the test here.
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(SudokuUtils::convertSudokuCharToNum(text[0]), value);
    }
    EXPECT_EQ(SudokuUtils::convertSudokuNumToStr(12), "C");
    EXPECT_EQ(SudokuUtils::convertSudokuNumToStr(13), "");
    EXPECT_EQ(SudokuUtils::convertSudokuNumToStr(-1), "");
}

TEST(SudokuUtils, AnswerCheck) {
    struct Case {
        std::string text;
        int side, groupWidth, groupHeight;
        bool right;
    };
    // Group width comes before group height. Read 3 wide and 2 tall, the 6x6 board starts with 3 6
    // 5 over 4 2 1, six different values; read 2 wide and 3 tall it starts with 3 6, 4 2, 2 4,
    // which repeats 2 and 4. A group width of 3 does not divide a side of 4.
    const Case cases[] = {
        {"4231134224133124", 4, 2, 2, true},
        {"2431134224133124", 4, 2, 2, false},   // first two swapped: lines 0 and 1 repeat
        {"423113422413312", 4, 2, 2, false},    // 15 characters
        {"42311342241331240", 4, 2, 2, false},  // 17 characters
        {"4231134224130124", 4, 2, 2, false},   // a "0"
        {"4231134224.33124", 4, 2, 2, false},   // reads -2
        // Rows and lines fine, groups repeat (a cyclic shift by one per row).
        {"1234234134124123", 4, 2, 2, false},
        // Values need not lie in 1 to n, only be distinct and positive.
        {"5231135225133125", 4, 2, 2, true},
        {"365412421356243165516243634521152634", 6, 3, 2, true},
        // The same board read with 2-wide, 3-tall groups repeats in a group.
        {"365412421356243165516243634521152634", 6, 2, 3, false},
        // No board has this geometry.
        {"4231134224133124", 4, 0, 2, false},
        {"4231134224133124", 4, 3, 2, false},
        {"", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SudokuUtils::isRightSudokuAnswer(c.text, c.side, c.groupWidth, c.groupHeight),
                  c.right)
            << c.text << " " << c.side << " " << c.groupWidth << "x" << c.groupHeight;
    }
}

// Byte b becomes 255 - b, so the same call also decodes: '0' is 48 and turns into 207. The string
// of 256 values begins with a zero byte, so the length must come from the string and not from a
// terminator.
TEST(SudokuUtils, EncodeInvertsEveryByte) {
    EXPECT_EQ(SudokuUtils::encodeString("0"), std::string(1, static_cast<char>(207)));
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string once = SudokuUtils::encodeString(all);
    ASSERT_EQ(once.size(), all.size());
    EXPECT_EQ(static_cast<unsigned char>(once[0]), 255);
    EXPECT_EQ(SudokuUtils::encodeString(once), all);
}

TEST(SudokuShape, TableAndNumbering) {
    struct Case {
        int mode, side, groupWidth, groupHeight, across, down, fullMask, lastGroup;
    };
    // The full mask has one bit per value, (1 << side) - 1, so side 9 gives 511. Groups across are
    // side / group width and groups down side / group height: the 6x6 board has 6 / 3 = 2 and 6 /
    // 2 = 3.
    const Case cases[] = {
        {MODE_4X4, 4, 2, 2, 2, 2, 15, 3},
        {MODE_6X6, 6, 3, 2, 2, 3, 63, 5},
        {MODE_9X9, 9, 3, 3, 3, 3, 511, 8},
        {MODE_12X12, 12, 4, 3, 3, 4, 4095, 11},
    };
    for (const Case& c : cases) {
        const SudokuShape& s = SudokuShape::forMode(c.mode);
        EXPECT_EQ(s.getSide(), c.side);
        EXPECT_EQ(s.getGroupWidth(), c.groupWidth);
        EXPECT_EQ(s.getGroupHeight(), c.groupHeight);
        EXPECT_EQ(s.getGroupsAcross(), c.across);
        EXPECT_EQ(s.getGroupsDown(), c.down);
        EXPECT_EQ(s.getFullMask(), c.fullMask);
        EXPECT_EQ(s.getGroupIndex(s.getCellCount() - 1), c.lastGroup);
        // Every unit holds n distinct cells, each cell is in exactly one unit of each kind,
        // and the peers are exactly the cells sharing a unit.
        const int n = c.side;
        for (int cell = 0; cell < n * n; ++cell) {
            const int x = s.getCellX(cell);
            const int y = s.getCellY(cell);
            EXPECT_EQ(s.getCellIndex(x, y), cell);
            EXPECT_EQ(s.getGroupIndex(cell), x / c.groupWidth + c.across * (y / c.groupHeight));
            EXPECT_EQ(s.getRowCells(y)[x], cell);
            EXPECT_EQ(s.getLineCells(x)[y], cell);
            int peers = 0;
            for (int other = 0; other < n * n; ++other) {
                // A cell that shares both a row and a group with this one still counts once. On
                // 9x9 that makes 8 + 8 + 4 = 20 peers. Only the number of peers is compared, not
                // which cells they are.
                const bool shares =
                    other != cell && (s.getCellX(other) == x || s.getCellY(other) == y ||
                                      s.getGroupIndex(other) == s.getGroupIndex(cell));
                peers += shares;
            }
            EXPECT_EQ(static_cast<int>(s.getPeers(cell).size()), peers);
            for (int kind = 0; kind < 3; ++kind) {
                // The kind and the cell together select a unit, whose cell list must then contain
                // that cell again.
                const auto unit =
                    s.getUnitCells(s.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind)));
                EXPECT_NE(std::find(unit.begin(), unit.end(), cell), unit.end());
            }
        }
    }
    // Inside a group the cells run row-major; 6x6 cell 11 is in group 1, cell 6 in group 0,
    // group 4 covers rows 4 and 5, columns 0 to 2.
    const SudokuShape& six = SudokuShape::forMode(MODE_6X6);
    EXPECT_EQ(six.getGroupIndex(11), 1);
    EXPECT_EQ(six.getGroupIndex(6), 0);
    const auto group4 = six.getGroupCells(4);
    EXPECT_EQ(std::vector<int>(group4.begin(), group4.end()),
              (std::vector<int>{24, 25, 26, 30, 31, 32}));
    // Group 5 is 2 + 3 * 1, so it covers columns 8 to 11 from row 3 on. Its first cell is 3 * 12 +
    // 8 = 44, and the fifth one starts the next row at 56.
    const auto group5of12 = SudokuShape::forMode(MODE_12X12).getGroupCells(5);
    EXPECT_EQ(std::vector<int>(group5of12.begin(), group5of12.begin() + 5),
              (std::vector<int>{44, 45, 46, 47, 56}));

    // An unknown mode still yields a shape that can be asked, invalid and with no cells.
    EXPECT_FALSE(SudokuShape::forMode(-1).isValid());
    EXPECT_FALSE(SudokuShape::forMode(4).isValid());
    EXPECT_EQ(SudokuShape::forMode(4).getCellCount(), 0);
}

}  // namespace
