// The shipped level files, decoded the way the game reads them. (The full re-solve of every
// level is `cellwright-tools verify-levels`.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/PuzzleGenerator.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"

namespace {

// One shipped list: its files, each record's serial, puzzle and answer.
void checkList(const BoardSize& size, int difficulty, int count) {
    // An ASSERT in this helper returns from the helper alone, so the caller still goes on to the
    // next list.
    const SudokuShape& shape = SudokuShape::forMode(size.mode);
    const int n = shape.getSide();
    SCOPED_TRACE(testing::Message() << size.name << " difficulty " << difficulty);
    // Rounds up to files of 200 records: a count of 450 gives 649 / 200 = 3.
    const int files = (count + 199) / 200;
    // Runs on across the files, so serials start at 0 and do not restart with each file.
    int level = 0;
    // Takes one turn more than there are files, to check that no file follows the last.
    for (int k = 0; k <= files; ++k) {
        const std::string path = std::string(CW_SOURCE_DIR) + "/assets/levels/" + size.levelPrefix +
                                 std::to_string(difficulty) + "_" + std::to_string(k) + ".kqdat";
        std::ifstream in(path, std::ios::binary);
        if (k == files) {
            EXPECT_FALSE(in.good()) << "extra file " << path;
            break;
        }
        ASSERT_TRUE(in.good()) << path;
        std::ostringstream text;
        text << in.rdbuf();
        const std::vector<std::string> records = ZnTools::znSplit(text.str(), "-");
        // Every file but the last is full. With 450 levels file 2 holds 450 - 400 = 50, and with
        // 400 the last file holds 200.
        ASSERT_EQ(static_cast<int>(records.size()), k + 1 < files ? 200 : count - 200 * k);
        for (const std::string& record : records) {
            // The text is split into records while still encoded; encodeString then turns each
            // record into plain serial, puzzle and answer fields joined by '#'.
            const std::vector<std::string> f =
                ZnTools::znSplit(SudokuUtils::encodeString(record), "#");
            ASSERT_EQ(f.size(), 3u);
            ASSERT_EQ(f[0], std::to_string(level));
            ASSERT_EQ(f[1].size(), static_cast<size_t>(n * n));
            // The answer has to be a correct full board on its own before the puzzle is compared
            // with it.
            ASSERT_TRUE(SudokuUtils::isRightSudokuAnswer(f[2], n, shape.getGroupWidth(),
                                                         shape.getGroupHeight()))
                << f[0];
            for (int c = 0; c < n * n; ++c) {
                // A given must equal the answer at its cell; '0' marks an empty one.
                ASSERT_TRUE(f[1][c] == '0' || f[1][c] == f[2][c]) << f[0];
            }
            ++level;
        }
    }
    EXPECT_EQ(level, count);
}

}  // namespace

TEST(ShippedLevelsTest, EveryListOfTheSizeTableDecodesWithItsCountSerialsAndAnswers) {
    int lists = 0;
    for (const BoardSize& size : BoardSize::all()) {
        for (int difficulty = 0; difficulty < BoardSize::DIFFICULTIES; ++difficulty) {
            const int count = size.getLevelCount(difficulty);
            if (count == 0) {
                // No list: no file either.
                const std::string path = std::string(CW_SOURCE_DIR) + "/assets/levels/" +
                                         size.levelPrefix + std::to_string(difficulty) + "_0.kqdat";
                EXPECT_FALSE(std::ifstream(path).good()) << path;
                continue;
            }
            ++lists;
            checkList(size, difficulty, count);
        }
    }
    // Keeps the loops from passing on a size table that lost a list. The same ten lists are named
    // one by one in EveryListRisesFromTenthToTenth.
    EXPECT_EQ(lists, 10);
}

namespace {

// Each level's puzzle of one shipped list, in list order.
std::vector<std::string> readPuzzles(int mode, int difficulty) {
    // Reads files 0, 1, 2 and so on until one cannot be opened, so a list without files gives an
    // empty vector. The mode must be in the size table, as the result of find is dereferenced
    // directly.
    std::vector<std::string> puzzles;
    for (int k = 0;; ++k) {
        std::ifstream in(std::string(CW_SOURCE_DIR) + "/assets/levels/" +
                             BoardSize::find(mode)->levelPrefix + std::to_string(difficulty) + "_" +
                             std::to_string(k) + ".kqdat",
                         std::ios::binary);
        if (!in.good()) {
            return puzzles;
        }
        std::ostringstream text;
        text << in.rdbuf();
        for (const std::string& record : ZnTools::znSplit(text.str(), "-")) {
            const std::vector<std::string> f =
                ZnTools::znSplit(SudokuUtils::encodeString(record), "#");
            // A record without three fields still takes a slot, so positions in the vector stay in
            // step with the level order.
            puzzles.push_back(f.size() == 3 ? f[1] : std::string());
        }
    }
}

// Averages over one tenth of a list.
struct TenthFigures {
    double tier = 0;  // mean hardest kind of step
    double score = 0;
    double noise = 0;  // standard error of the score
};

// The first tenth k that is easier than tenth k-1 by more than sampling noise (its hardest
// steps lower, or the same and its score lower by more than two standard errors); -1 when
// the tenths rise or stay level.
int firstFallingTenth(const std::vector<PuzzleGrade>& grades) {
    // Needs at least ten grades: with fewer, some tenth is empty and its averages divide by zero.
    // The caller asserts 40.
    std::vector<TenthFigures> tenths(10);
    for (int k = 0; k < 10; ++k) {
        // Multiplying before dividing leaves no gap or overlap when the size is not a multiple of
        // ten: 45 grades split at 0, 4, 9, 13 and so on.
        const size_t first = grades.size() * k / 10;
        const size_t last = grades.size() * (k + 1) / 10;
        const double count = static_cast<double>(last - first);
        double sum = 0;
        double squares = 0;
        for (size_t i = first; i < last; ++i) {
            const double s = PuzzleGenerator::getDifficultyScore(grades[i]);
            // An unsolved puzzle counts as tier 9 instead of its own tier.
            tenths[k].tier += grades[i].solved ? grades[i].tier : 9;
            sum += s;
            squares += s * s;
        }
        tenths[k].tier /= count;
        tenths[k].score = sum / count;
        // Variance is the mean square minus the squared mean; dividing by count and taking the
        // root gives the standard error. Scores 1 and 3 give 5 - 4 = 1, then sqrt(1 / 2), about
        // 0.71. The max stops rounding from passing a tiny negative to sqrt.
        tenths[k].noise =
            std::sqrt(std::max(0.0, squares / count - tenths[k].score * tenths[k].score) / count);
    }
    for (int k = 1; k < 10; ++k) {
        const TenthFigures& a = tenths[k - 1];
        const TenthFigures& b = tenths[k];
        // A drop of more than 0.1 in mean tier is a fall whatever the scores say.
        if (b.tier < a.tier - 0.1) {
            return k;
        }
        // Errors of two independent means add in squares: 3 and 4 combine to 5, so the allowed
        // drop is 10.
        const double noise = 2 * std::sqrt(a.noise * a.noise + b.noise * b.noise);
        // Scores decide only while the tiers are within 0.1 of each other. After a clear rise in
        // tier a lower score is accepted.
        if (b.tier <= a.tier + 0.1 && b.score < a.score - noise) {
            return k;
        }
    }
    return -1;
}

}  // namespace

// Every list gets harder (or stays level) from tenth to tenth, rated the way the hints solve.
TEST(ShippedLevelsTest, EveryListRisesFromTenthToTenth) {
    for (const auto& [mode, difficulty] : std::vector<std::pair<int, int>>{{MODE_4X4, 0},
                                                                           {MODE_6X6, 0},
                                                                           {MODE_6X6, 1},
                                                                           {MODE_6X6, 2},
                                                                           {MODE_6X6, 3},
                                                                           {MODE_9X9, 0},
                                                                           {MODE_9X9, 1},
                                                                           {MODE_9X9, 2},
                                                                           {MODE_9X9, 3},
                                                                           {MODE_12X12, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " difficulty " << difficulty);
        const PuzzleGenerator gen(mode);
        std::vector<PuzzleGrade> grades;
        for (const std::string& puzzle : readPuzzles(mode, difficulty)) {
            grades.push_back(gen.rate(puzzle));
            // Checked before the averages are taken, so the tier of 9 for unsolved puzzles is not
            // reached from here. The message counts levels from 1, while the serials count from 0.
            ASSERT_TRUE(grades.back().solved) << "level " << grades.size();
        }
        // Leaves at least four grades in each tenth.
        ASSERT_GE(grades.size(), 40u);
        EXPECT_EQ(firstFallingTenth(grades), -1);
        // The check sees a list played backwards.
        std::reverse(grades.begin(), grades.end());
        // A perfectly flat list would give -1 in both directions and fail here, so each list must
        // really rise somewhere.
        EXPECT_NE(firstFallingTenth(grades), -1);
    }
}
