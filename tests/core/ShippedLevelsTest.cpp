// The shipped level files, decoded the way the game reads them. (The full re-solve of every
// level is `cellwright-tools verify-levels`.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"

TEST(ShippedLevelsTest, EveryListDecodesWithItsCountSerialsAndAnswers) {
    struct List {
        int mode;
        int difficulty;
        int count;
    };
    const std::vector<List> lists = {
        {MODE_4X4, DIFFICULTY_EASY, 40},     {MODE_6X6, DIFFICULTY_EASY, 400},
        {MODE_6X6, DIFFICULTY_MEDIUM, 400},  {MODE_6X6, DIFFICULTY_HARD, 320},
        {MODE_6X6, DIFFICULTY_EVIL, 160},    {MODE_9X9, DIFFICULTY_EASY, 2000},
        {MODE_9X9, DIFFICULTY_MEDIUM, 2000}, {MODE_9X9, DIFFICULTY_HARD, 2000},
        {MODE_9X9, DIFFICULTY_EVIL, 2000},   {MODE_12X12, DIFFICULTY_EASY, 2000},
    };
    for (const List& list : lists) {
        const SudokuShape& shape = SudokuShape::forMode(list.mode);
        const int n = shape.getSide();
        SCOPED_TRACE(testing::Message() << n << "x" << n << " difficulty " << list.difficulty);
        const int files = (list.count + 199) / 200;
        int level = 0;
        for (int k = 0; k <= files; ++k) {
            const std::string path = std::string(CW_SOURCE_DIR) + "/assets/levels/sudoku_" +
                                     std::to_string(n) + "x" + std::to_string(n) + "_" +
                                     std::to_string(list.difficulty) + "_" + std::to_string(k) +
                                     ".kqdat";
            std::ifstream in(path, std::ios::binary);
            if (k == files) {
                EXPECT_FALSE(in.good()) << "extra file " << path;
                break;
            }
            ASSERT_TRUE(in.good()) << path;
            std::ostringstream text;
            text << in.rdbuf();
            const std::vector<std::string> records = ZnTools::znSplit(text.str(), "-");
            ASSERT_EQ(static_cast<int>(records.size()), k + 1 < files ? 200 : list.count - 200 * k);
            for (const std::string& record : records) {
                const std::vector<std::string> f =
                    ZnTools::znSplit(SudokuUtils::encodeString(record), "#");
                ASSERT_EQ(f.size(), 3u);
                ASSERT_EQ(f[0], std::to_string(level));
                ASSERT_EQ(f[1].size(), static_cast<size_t>(n * n));
                ASSERT_TRUE(SudokuUtils::isRightSudokuAnswer(f[2], n, shape.getGroupWidth(),
                                                             shape.getGroupHeight()))
                    << f[0];
                for (int c = 0; c < n * n; ++c) {
                    ASSERT_TRUE(f[1][c] == '0' || f[1][c] == f[2][c]) << f[0];
                }
                ++level;
            }
        }
        EXPECT_EQ(level, list.count);
    }
}
