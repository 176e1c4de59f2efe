/*
 * Runs the two steps that turn source grids into level files, on real files in a scratch folder.
 * Stage one reads orig_data, solves the puzzles and writes a plain list to result, starting with
 * what level_data already holds. Stage two reads lists from level_data and writes them to result
 * as scrambled files of up to 200 levels. The fixture collects the log, because the messages tell
 * why a puzzle was dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/SudokuDefines.h"
#include "core/SudokuUtils.h"
#include "core/TestUtils.h"
#include "core/ZnTools.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, with the log captured.
class TestUtilsTest : public testing::Test {
protected:
    // The folder carries the test's name, so tests do not see each other's files. It is also
    // removed up front, because a run that broke off before TearDown leaves its files behind.
    void SetUp() override {
        root_ = fs::path(CW_BINARY_DIR) / "test_utils_tmp" /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_);
        cw::setLogQuiet(true);
        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed; TearDown does that first.
        cw::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        cw::setLogSink({});
        cw::setLogQuiet(false);
        fs::remove_all(root_);
    }
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        // Binary mode keeps "\n" as one byte on every platform. The temporary stream closes at the
        // end of the statement, so the text is on disk before the code under test opens the file.
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file. Tests that
    // care about the difference ask fs::exists.
    std::string read(const std::string& relative) {
        std::ifstream in(root_ / relative, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Counts whole lines that match exactly, so an expected count of 1 also rules out a repeated
    // message.
    int logged(const std::string& line) {
        return static_cast<int>(std::count(log_.begin(), log_.end(), line));
    }
    std::string root() const { return root_.string(); }

    fs::path root_;
    std::vector<std::string> log_;
};

const std::string SOLVED4 = "4231134224133124";
// A '0' blanks the cell in the same place, and other characters keep it. The first four, 1010 over
// 4231, give 4030.
const std::string PATTERN4 = "1010010011010111";  // keeps 4030030024030124
const std::string PUZZLE4 = "4030030024030124";

}  // namespace

TEST(TestUtilsPuzzleTest, ConvertResultToPuzzle) {
    EXPECT_EQ(TestUtils::convertResultToPuzzle(SOLVED4, PATTERN4), PUZZLE4);
    EXPECT_EQ(TestUtils::convertResultToPuzzle(SOLVED4, "xx0xxxxxxxxxxxx0"), "4201134224133120");
    EXPECT_EQ(TestUtils::convertResultToPuzzle(SOLVED4, "101"), "");  // never reads past it
    EXPECT_EQ(TestUtils::getPathUnder("/r", "orig_data/a.txt"), "/r/orig_data/a.txt");
    // A path that climbs out of the root or is absolute gives an empty string, also when the climb
    // comes only after a harmless first folder, as in a/../../b.
    EXPECT_EQ(TestUtils::getPathUnder("/r", "../a.txt"), "");
    EXPECT_EQ(TestUtils::getPathUnder("/r", "a/../../b"), "");
    EXPECT_EQ(TestUtils::getPathUnder("/r", "/etc/passwd"), "");
}

// Stage one over good and bad lines: the verified list keeps an existing record first, then
// each good puzzle once; ambiguous, unsolvable and wrong-length puzzles are logged and
// dropped, lines without a pattern skipped.
TEST_F(TestUtilsTest, StageOneVerifiesAndRemovesDuplicates) {
    // This record has only the givens 2 and 4, so 1 and 3 could be swapped in any solution. It is
    // kept all the same, which shows that records already in the list are not verified again.
    const std::string existing = "0204000000000000#" + std::string("1234341221434321");
    write("level_data/sudoku_4x4_0.txt", existing + "\n");
    // Only the two corner 4s stay. Swapping 1, 2 and 3 among themselves then turns one solution
    // into another, so the puzzle is ambiguous.
    const std::string twoSolutions = SOLVED4 + "#" + "1000000000000001";
    write("orig_data/sudoku_4x4_0_0.txt",
          SOLVED4 + "#" + PATTERN4 + "\n" +            // good
              SOLVED4 + "#" + PATTERN4 + "\n" +        // the same again
              twoSolutions + "\n" +                    // many solutions
              "4431134224133124#1111111111111111\n" +  // clashing givens: none
              SOLVED4 + "\n" +                         // no pattern
              "423113422413312#101001001101011\n");    // 15 cells
    write("orig_data/sudoku_4x4_0_1.txt", SOLVED4 + "#1110010011010111\n");
    TestUtils::checkAndInit(root());
    TestUtils::convertSudokuFileData(MODE_4X4, DIFFICULTY_EASY, 2, 0, root());

    const std::string good = PUZZLE4 + "#" + SOLVED4;
    EXPECT_EQ(read("result/sudoku_4x4_0.txt"),
              existing + "\n" + good + "\n" + "4230030024030124#" + SOLVED4 + "\n");
    EXPECT_EQ(logged("数独mode: 0，难度：0, 重复数据!--->" + good), 1);
    EXPECT_EQ(logged("数独mode: 0，难度: 0------8个答案，谜题错误，不收录===>4000000000000004"), 1);
    EXPECT_EQ(logged("数独mode: 0，难度: 0------0个答案，谜题错误，不收录===>4431134224133124"), 1);
    EXPECT_EQ(logged("数独mode: 0，难度: 0------0个答案，谜题错误，不收录===>403003002403012"), 1);
    // Three levels: the existing record, the good puzzle once, and the one from the second source
    // file, whose pattern keeps one more given.
    EXPECT_EQ(logged("数独mode: 0，难度: 0------关卡数: 3"), 1);
}

// 9x9 sources carry the difficulty plus one in their name; 12x12 lines are the bare grid.
TEST_F(TestUtilsTest, StageOneSourceNamesPerBoard) {
    const std::string solved9 =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    const std::string puzzle9 =
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
    // The pattern is derived from the puzzle, so applying it to the solved grid must give back
    // exactly that puzzle.
    std::string pattern9 = puzzle9;
    for (char& c : pattern9) {
        c = c == '0' ? '0' : '1';
    }
    write("orig_data/sudoku_9x9_3_2.txt", solved9 + "#" + pattern9 + "\n");
    // A decoy under the plain difficulty number 2. Reading it instead of the file numbered 3 would
    // leave the expected record out.
    write("orig_data/sudoku_9x9_2_2.txt", "not read\n");
    TestUtils::convertSudokuFileData(MODE_9X9, DIFFICULTY_HARD, 1, 2, root());
    EXPECT_EQ(read("result/sudoku_9x9_2.txt"), puzzle9 + "#" + solved9 + "\n");

    // A 12x12 board with its last cell empty.
    std::string solved12;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Rows in a band shift by 4 and each band by one more: row 0 starts at 1, row 1 at 5,
            // row 3 at 2. A group 4 wide and 3 tall thus holds 12 different values.
            const int v = (x + (y % 3) * 4 + y / 3) % 12 + 1;
            solved12 += SudokuUtils::convertSudokuNumToStr(v);
        }
    }
    ASSERT_TRUE(SudokuUtils::isRightSudokuAnswer(solved12, 12, 4, 3));
    // The 11 other cells of the last row leave one value for the empty cell, so the solution is
    // unique. The source line has no answer, so the one in the result must come from solving.
    const std::string puzzle12 = solved12.substr(0, 143) + "0";
    write("orig_data/sudoku_12x12_0_0.txt", puzzle12 + "\n");
    TestUtils::convertSudokuFileData(MODE_12X12, DIFFICULTY_EASY, 1, 0, root());
    EXPECT_EQ(read("result/sudoku_12x12_0.txt"), puzzle12 + "#" + solved12 + "\n");
}

// Stage two: 200 levels a file, serials equal to level numbers, a repeated line dropped,
// and the result folder made afresh.
TEST_F(TestUtilsTest, StageTwoWritesNumberedScrambledFiles) {
    std::string list;
    for (int i = 0; i < 450; ++i) {
        list += "P" + std::to_string(i) + "#A\n";
        // The list has 451 lines but 450 levels. If the repeat were kept, later lines would no
        // longer stand at their own level number.
        if (i == 10) {
            list += "P10#A\n";
        }
    }
    write("level_data/sudoku_9x9_1.txt", list);
    std::string two;
    // Exactly 200 levels must fill one file and not start an empty second one.
    for (int i = 0; i < 200; ++i) {
        two += "Q" + std::to_string(i) + "\n";
    }
    write("level_data/sudoku_6x6_3.txt", two);
    write("result/stale.kqdat", "old");
    TestUtils::convertLevelFile(root());

    const std::string folder = root_.string() + "/result/";
    EXPECT_EQ(logged("保存目录已存在!--->" + folder), 1);
    EXPECT_EQ(logged("创建保存目录!--->" + folder), 1);
    EXPECT_FALSE(fs::exists(root_ / "result/stale.kqdat"));
    const std::vector<int> sizes = {200, 200, 50};
    for (int k = 0; k < 3; ++k) {
        const std::string text = read("result/sudoku_9x9_1_" + std::to_string(k) + ".kqdat");
        // Splitting the scrambled text works because plain ASCII bytes become 128 or more when
        // inverted, so no '-' can appear inside a record.
        const std::vector<std::string> records = ZnTools::znSplit(text, "-");
        ASSERT_EQ(static_cast<int>(records.size()), sizes[k]);
        for (size_t i = 0; i < records.size(); ++i) {
            // The last record of file 2 is level 2 * 200 + 49 = 449 and decodes to "449#P449#A".
            const int level = k * 200 + static_cast<int>(i);
            EXPECT_EQ(SudokuUtils::encodeString(records[i]),
                      std::to_string(level) + "#P" + std::to_string(level) + "#A");
        }
    }
    EXPECT_FALSE(fs::exists(root_ / "result/sudoku_9x9_1_3.kqdat"));
    EXPECT_TRUE(fs::exists(root_ / "result/sudoku_6x6_3_0.kqdat"));
    EXPECT_FALSE(fs::exists(root_ / "result/sudoku_6x6_3_1.kqdat"));
    EXPECT_FALSE(fs::exists(root_ / "result/sudoku_4x4_0_0.kqdat"));  // no list, no file
}

TEST_F(TestUtilsTest, CompareLogListsLaterCellsOfEachUnit) {
    TestUtils::testCompareNum(4, 2, 2);
    // Three kinds of unit, four units each, and a heading plus four cell lines per unit make 60
    // lines. Unit u of kind k starts at 20 * k + 5 * u, so group 1 has its heading at 45. The last
    // cell of a unit has no later cells, hence the empty list at 4.
    ASSERT_EQ(log_.size(), 3u * 4u * 5u);
    EXPECT_EQ(log_[0], "对比每一行中是否有重复数字-------->0");
    EXPECT_EQ(log_[1], "0====>1, 2, 3, ");
    EXPECT_EQ(log_[4], "3====>");
    EXPECT_EQ(log_[20], "对比每一列中是否有重复数字-------->0");
    EXPECT_EQ(log_[21], "0====>4, 8, 12, ");
    EXPECT_EQ(log_[45], "对比每一组中是否有重复数字-------->1");
    EXPECT_EQ(log_[46], "2====>3, 6, 7, ");
}
