#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/BoardSize.h"
#include "core/SudokuBoardData.h"
#include "core/SudokuShape.h"

// Players' stores and the shipped level files are keyed by these: a row that changed here
// would lose their progress or their levels.
TEST(BoardSizeTest, StoredIndexesPrefixesAndCountsStayAsShipped) {
    struct Row {
        int mode;
        const char* name;
        const char* prefix;
        std::array<int, 4> counts;
    };
    const Row rows[] = {
        {0, "4x4", "sudoku_4x4_", {40, 0, 0, 0}},
        {1, "6x6", "sudoku_6x6_", {400, 400, 320, 160}},
        {2, "9x9", "sudoku_9x9_", {2000, 2000, 2000, 2000}},
        {3, "12x12", "sudoku_12x12_", {2000, 0, 0, 0}},
    };
    ASSERT_EQ(BoardSize::count(), 4);
    for (const Row& row : rows) {
        const BoardSize* size = BoardSize::find(row.mode);
        ASSERT_NE(size, nullptr) << row.mode;
        EXPECT_EQ(size->mode, row.mode);
        EXPECT_STREQ(size->name, row.name);
        EXPECT_STREQ(size->levelPrefix, row.prefix);
        EXPECT_EQ(size->levelCounts, row.counts) << row.name;
        EXPECT_EQ(BoardSize::named(row.name), size);
    }
    for (int mode : {-1, BoardSize::count(), 255}) {
        EXPECT_EQ(BoardSize::find(mode), nullptr) << mode;
    }
    EXPECT_EQ(BoardSize::named("8x8"), nullptr);
    EXPECT_EQ(BoardSize::named(""), nullptr);
    EXPECT_NE(BoardSize::find(BoardSize::DEFAULT_MODE), nullptr);
}

// What every screen and tool takes from a row holds for every row: its shape, its notes, its
// lists, its help example and its place on screen.
TEST(BoardSizeTest, EveryRowIsAPlayableSize) {
    std::set<int> places;
    std::set<std::string> names;
    for (const BoardSize& size : BoardSize::all()) {
        SCOPED_TRACE(size.name);
        const SudokuShape& shape = SudokuShape::forMode(size.mode);
        ASSERT_TRUE(shape.isValid());
        EXPECT_EQ(shape.getSide(), size.side);
        EXPECT_EQ(shape.getGroupWidth(), size.groupWidth);
        EXPECT_EQ(shape.getGroupHeight(), size.groupHeight);
        EXPECT_EQ(std::string(size.name),
                  std::to_string(size.side) + "x" + std::to_string(size.side));

        // One note slot per number, wider than high or square (cells are square).
        EXPECT_EQ(size.noteColumns * size.noteRows, size.side);
        EXPECT_GE(size.noteColumns, size.noteRows);

        // Lists run from easy on without gaps; a list's counts fit the stored times.
        const int lists = size.getDifficultyCount();
        EXPECT_GE(lists, 1);
        for (int d = 0; d < BoardSize::DIFFICULTIES; ++d) {
            EXPECT_EQ(size.getLevelCount(d) > 0, d < lists) << d;
            EXPECT_LE(size.getLevelCount(d), 2000) << d;
        }
        EXPECT_EQ(size.getLevelCount(-1), 0);
        EXPECT_EQ(size.getLevelCount(BoardSize::DIFFICULTIES), 0);

        // Bands rise from 0 to 100.
        for (int d = 0; d < BoardSize::DIFFICULTIES; ++d) {
            const auto bands = size.getBands(d);
            ASSERT_GE(bands.size(), 2u);
            EXPECT_EQ(bands.front(), 0);
            EXPECT_EQ(bands.back(), 100);
            EXPECT_TRUE(std::is_sorted(bands.begin(), bands.end()));
        }

        // The help example is a board of this size with one solution, its answer given.
        const SudokuBoardData board = SudokuBoardData::read(size.helpExample, size.mode);
        EXPECT_TRUE(board.isChanged);
        EXPECT_FALSE(board.isBadData);
        EXPECT_EQ(board.cells.size(), static_cast<size_t>(size.side * size.side));
        EXPECT_NE(size.digitRange[0], '\0');

        places.insert(size.displayOrder);
        names.insert(size.name);
    }
    EXPECT_EQ(static_cast<int>(places.size()), BoardSize::count()) << "one place per size";
    EXPECT_EQ(static_cast<int>(names.size()), BoardSize::count());

    const auto shown = BoardSize::shown();
    ASSERT_EQ(static_cast<int>(shown.size()), BoardSize::count());
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LT(shown[i - 1]->displayOrder, shown[i]->displayOrder);
    }
}
