/*
 * Plays whole puzzles to the end through HintWalk::run and checks the result it hands back: final
 * board, step counts, untrue steps, reveals and error text. One test samples the level lists that
 * readList loads from the asset folder, each level run once from the bare puzzle and once from a
 * partly filled board. Another pins a short 4x4 walk step by step and the exact text for input
 * that is turned down. The last one runs the hard collection and sums technique counts over all
 * its puzzles before judging them. The tests share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <sstream>

#include "core/HintWalk.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "support/HardPuzzles.h"

namespace {

// Collects the puzzle and answer pairs of one list, which may be spread over numbered files.
// Numbering starts at 0 and the first file that can't be opened ends the list, so a gap hides the
// files after it, and a missing file 0 gives an empty result instead of an error.
std::vector<std::pair<std::string, std::string>> readList(int n, int difficulty) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int file = 0;; ++file) {
        const std::string path = std::string(CW_SOURCE_DIR) + "/assets/levels/sudoku_" +
                                 std::to_string(n) + "x" + std::to_string(n) + "_" +
                                 std::to_string(difficulty) + "_" + std::to_string(file) + ".kqdat";
        std::ifstream in(path, std::ios::binary);
        if (!in.good()) {
            return out;
        }
        std::ostringstream text;
        text << in.rdbuf();
        for (const std::string& record : ZnTools::znSplit(text.str(), "-")) {
            // The order matters: records are cut at "-" in the raw text, and only then is each one
            // converted and cut at "#". A record without exactly three fields is skipped silently.
            const auto f = ZnTools::znSplit(SudokuUtils::encodeString(record), "#");
            if (f.size() == 3) {
                out.emplace_back(f[1], f[2]);
            }
        }
    }
}

}  // namespace

// A sample of every shipped list, from the start and from a board with wrong and right
// entries: solved by hints alone, every step true to the answer, no cell revealed.
TEST(HintWalkTest, ShippedLevelsNeedNoReveal) {
    struct List {
        int mode;
        int difficulty;
    };
    const std::vector<List> lists = {
        {MODE_4X4, DIFFICULTY_EASY},   {MODE_6X6, DIFFICULTY_EASY}, {MODE_6X6, DIFFICULTY_MEDIUM},
        {MODE_6X6, DIFFICULTY_HARD},   {MODE_6X6, DIFFICULTY_EVIL}, {MODE_9X9, DIFFICULTY_EASY},
        {MODE_9X9, DIFFICULTY_MEDIUM}, {MODE_9X9, DIFFICULTY_HARD}, {MODE_9X9, DIFFICULTY_EVIL},
        {MODE_12X12, DIFFICULTY_EASY},
    };
    // The fixed seed gives the same boards on every run, so a failure can be repeated. Adding or
    // reordering lists shifts the boards of the ones after.
    std::mt19937 rng(11);
    for (const List& list : lists) {
        const SudokuShape& shape = SudokuShape::forMode(list.mode);
        const int n = shape.getSide();
        SCOPED_TRACE(testing::Message() << n << "x" << n << " difficulty " << list.difficulty);
        const auto levels = readList(n, list.difficulty);
        // Without this check an unreadable list would run the loop below zero times and pass.
        ASSERT_FALSE(levels.empty());
        const size_t stride = list.mode == MODE_12X12 ? 200 : 50;
        // Short lists get a smaller stride so that they still give several samples: 100 levels
        // step by min(50, 13) = 13, which takes 8 of them. The + 1 keeps the stride above zero.
        for (size_t i = 0; i < levels.size(); i += std::min(stride, levels.size() / 8 + 1)) {
            const auto& [puzzle, answer] = levels[i];
            std::string board = puzzle;
            int wrong = 0;
            for (int c = 0; c < shape.getCellCount(); ++c) {
                if (puzzle[c] != '0') {
                    continue;
                }
                const unsigned roll = rng() % 8;
                // At most three wrong entries go in. Once there are three, a roll of 0 falls
                // through to the branch below and writes the right number instead.
                if (roll == 0 && wrong < 3) {
                    const int truth = SudokuUtils::convertSudokuCharToNum(answer[c]);
                    // Takes the next number up, wrapping at the side: on 9x9 a 4 becomes 5 and a 9
                    // becomes 1, so the entry is in range but never the answer.
                    board[c] = SudokuUtils::convertSudokuNumToStr(truth % n + 1)[0];
                    ++wrong;
                } else if (roll < 3) {
                    board[c] = answer[c];
                }
            }
            for (const std::string& from : {std::string(), board}) {
                const HintWalkResult r = HintWalk::run(puzzle, from, list.mode, false);
                ASSERT_EQ(r.error, "");
                EXPECT_TRUE(r.solved) << puzzle << " " << from;
                EXPECT_EQ(r.board, answer);
                EXPECT_EQ(r.untrue, 0);
                EXPECT_EQ(r.reveals, 0);
                EXPECT_EQ(r.wrongEntries, from.empty() ? 0 : wrong);
            }
        }
    }
}

TEST(HintWalkTest, StepsAndRefusedLines) {
    // One wrong entry, then the board filled: the erase first, then a placement per open cell.
    const HintWalkResult r = HintWalk::run("4030030024030124", "4130030024030124", MODE_4X4, true);
    ASSERT_EQ(r.error, "");
    // The puzzle has seven open cells, and cell 1 holds a 1 where the answer is 2: one erase and
    // seven placements make 8 steps.
    ASSERT_EQ(r.steps, 8);
    ASSERT_EQ(r.stepList.size(), 8u);
    EXPECT_EQ(r.stepList[0].technique, "wrong-entry");
    EXPECT_EQ(r.stepList[0].erase, std::vector<int>{1});
    int placed = 0;
    for (size_t i = 1; i < r.stepList.size(); ++i) {
        placed += static_cast<int>(r.stepList[i].place.size());
    }
    EXPECT_EQ(placed, 7);
    EXPECT_EQ(r.board, "4231134224133124");
    EXPECT_TRUE(r.solved);

    struct Refused {
        std::string puzzle;
        std::string board;
        int mode;
        std::string error;
    };
    const std::vector<Refused> refused = {
        {"0000000000000000", "", MODE_4X4, "puzzle has several solutions"},
        {"4400000000000000", "", MODE_4X4, "puzzle has no solution"},
        {"403003002403012", "", MODE_4X4, "puzzle is not 16 cells"},
        {"4030030024030124", "40300300240301", MODE_4X4, "board is not 16 cells"},
        {"4030030024030124", "1030030024030124", MODE_4X4, "board changes a given"},
        {"0000", "", 9, "puzzle is not 0 cells"},
    };
    for (const Refused& c : refused) {
        EXPECT_EQ(HintWalk::run(c.puzzle, c.board, c.mode, false).error, c.error) << c.puzzle;
    }
}

// The well-known hard 9x9 puzzles, walked by hints from the start: every step true (the walk
// stops at the first untrue one) and each chain technique past the rating's at work.
TEST(HintWalkTest, HardCollectionsWalkTrue) {
    const std::vector<HardPuzzle> hard = readHardPuzzles();
    ASSERT_FALSE(hard.empty());
    std::array<int, PUZZLE_TECHNIQUE_COUNT> used{};
    int puzzles = 0;
    int steps = 0;
    int reveals = 0;
    for (const HardPuzzle& p : hard) {
        SCOPED_TRACE(p.group + " " + p.name);
        const HintWalkResult r = HintWalk::run(p.puzzle, "", MODE_9X9, false);
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.untrue, 0);
        EXPECT_TRUE(r.solved);
        for (int t = 0; t < PUZZLE_TECHNIQUE_COUNT; ++t) {
            used[t] += r.counts[t];
        }
        steps += r.steps;
        reveals += r.reveals;
        ++puzzles;
    }
    EXPECT_GE(puzzles, 30);
    // Trial and error stays rare: the forcing steps chosen by what they give, nets two levels
    // deep where they give more, none needing a reveal (today 64 of about 3600 steps).
    const int trials = used[static_cast<int>(PuzzleTechnique::FORCING_CHAIN)] +
                       used[static_cast<int>(PuzzleTechnique::FORCING_NET)];
    // Integer form of "at most 2 in 100": 64 trials in 3600 steps compare 6400 with 7200.
    EXPECT_LE(trials * 100, steps * 2) << trials << " of " << steps;
    EXPECT_EQ(reveals, 0);
    for (PuzzleTechnique t :
         {PuzzleTechnique::GROUPED_X_CHAIN, PuzzleTechnique::AIC, PuzzleTechnique::ALS_XZ,
          PuzzleTechnique::ALS_XY_WING, PuzzleTechnique::SKYSCRAPER,
          PuzzleTechnique::TWO_STRING_KITE, PuzzleTechnique::FINNED_X_WING}) {
        // Counts are summed over the whole collection, so a technique has to turn up in at least
        // one puzzle, not in each.
        EXPECT_GT(used[static_cast<int>(t)], 0) << static_cast<int>(t);
    }
}
