/*
 * Checks EntryChecker in two ways: a table of 4x4 boards with fixed expected results, and a replay
 * of its reasons on shipped levels. The table settles which problem is reported when a board has
 * several. The replay writes one wrong number into an open cell of a level, then repeats the
 * returned chain step by step with a local rule check that reads the grid and not the answer.
 * Grids are row-major strings with one character per cell, '0' for empty, and cells are indexed
 * from 0.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/EntryChecker.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"

namespace {

// The (puzzle, answer) records of one shipped level file.
std::vector<std::pair<std::string, std::string>> readLevelFile(int n, int difficulty, int file) {
    const std::string path = std::string(CW_SOURCE_DIR) + "/assets/levels/sudoku_" +
                             std::to_string(n) + "x" + std::to_string(n) + "_" +
                             std::to_string(difficulty) + "_" + std::to_string(file) + ".kqdat";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::pair<std::string, std::string>> out;
    // Records are split at "-" before decoding with encodeString, and only then at "#". A record
    // without exactly three fields is dropped, so indexes into the result count kept records.
    for (const std::string& record : ZnTools::znSplit(text.str(), "-")) {
        const auto f = ZnTools::znSplit(SudokuUtils::encodeString(record), "#");
        if (f.size() == 3) {
            out.emplace_back(f[1], f[2]);
        }
    }
    return out;
}

// Whether k may stand in the open cell, judged by the numbers of the grid alone.
bool fits(const std::string& grid, const SudokuShape& shape, int cell, int k) {
    // A filled cell takes nothing, not even the number it holds, so a placement has to be tested
    // before it is written to the grid.
    if (grid[cell] != '0') {
        return false;
    }
    for (int p : shape.getPeers(cell)) {
        if (SudokuUtils::convertSudokuCharToNum(grid[p]) == k) {
            return false;
        }
    }
    return true;
}

// In rows: 4030, 0300, 2403, 0124. Cells 1, 3, 4, 6, 7, 10 and 12 are open.
const std::string kPuzzle4 = "4030030024030124";
const std::string kAnswer4 = "4231134224133124";

}  // namespace

TEST(EntryCheckerTest, FindsTheWrongNumberFirstThenNotes) {
    struct Case {
        const char* name;
        std::string board;
        std::vector<int> notes;
        int prefer;
        int cell;  // -1: nothing wrong
        // For a note problem this is either the note a peer already holds, with clashCell set, or
        // the answer the notes leave out, with clashCell -1.
        int number;
        bool isNote;
        int clashCell;
    };
    // Bit k - 1 stands for k. Open cells left at 0 have no notes and are not reported for lacking
    // their answer.
    std::vector<int> noteMissing(16, 0);
    noteMissing[3] = 1 << 1;  // a 2 only, where the answer is 1
    std::vector<int> noteHeld(16, 0);
    noteHeld[1] = (1 << 0) | (1 << 1);  // the 1 is in its column already (cell 13)
    noteHeld[3] = 1 << 1;
    // The extra 2 is no problem: the answer 1 is noted, and no peer of cell 3 holds a 2.
    std::vector<int> noteRight(16, 0);
    noteRight[3] = (1 << 0) | (1 << 1);
    std::vector<int> noteOnNumber(16, 0);
    noteOnNumber[0] = 1 << 1;  // notes under a given are not looked at
    // In the row preferring cell 10, cells 1 and 10 are both wrong and the preference overrides
    // the lowest index. Its 3 meets cell 11 in the row and cell 2 in the column; cell 11 is the
    // one expected.
    const std::vector<Case> cases = {
        {"all right", kPuzzle4, {}, -1, -1, 0, false, -1},
        {"right entries", "4231030024030124", {}, -1, -1, 0, false, -1},
        {"a 4 beside the given 4", "4430030024030124", {}, -1, 1, 4, false, 0},
        {"lowest wrong first", "4130030024030124", {}, -1, 1, 1, false, 13},
        {"the selected wrong cell first", "4130030024330124", {}, 10, 10, 3, false, 11},
        {"wrong number before wrong notes", "4130030024030124", noteMissing, -1, 1, 1, false, 13},
        {"notes leaving out the answer", kPuzzle4, noteMissing, -1, 3, 1, true, -1},
        {"a note its units hold, before one left out", kPuzzle4, noteHeld, -1, 1, 1, true, 13},
        {"notes holding the answer", kPuzzle4, noteRight, -1, -1, 0, false, -1},
        {"notes under a number", kPuzzle4, noteOnNumber, -1, -1, 0, false, -1},
        {"board too short", "403003002403012", {}, -1, -1, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = EntryChecker::check(c.board, kAnswer4, MODE_4X4, c.notes, c.prefer);
        if (c.cell < 0) {
            EXPECT_FALSE(p.has_value());
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->cell, c.cell);
        EXPECT_EQ(p->number, c.number);
        EXPECT_EQ(p->isNote, c.isNote);
        EXPECT_EQ(p->clashCell, c.clashCell);
    }
    // A mode that is not a board size gives no result, like the board one character short above.
    EXPECT_FALSE(EntryChecker::check(kPuzzle4, kAnswer4, 7).has_value());
    EXPECT_EQ(EntryChecker::findWrongEntries("4130030024330124", kAnswer4),
              (std::vector<int>{1, 10}));
}

// A wrong number with a reason: replayed on the board's numbers alone, every placement of the
// chain is a single and the chain ends in the hole it names. Over wrong numbers put into
// shipped levels of every size.
TEST(EntryCheckerTest, ReasonsReplayOnTheNumbersAlone) {
    // The 9 that the top-left cell of the first 9x9 easy level does not take.
    {
        const auto level = readLevelFile(9, DIFFICULTY_EASY, 0).at(0);
        std::string board = level.first;
        ASSERT_EQ(board[0], '0');
        board[0] = '9';
        const auto p = EntryChecker::check(board, level.second, MODE_9X9);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->cell, 0);
        EXPECT_TRUE(p->hasReason());
    }
    // The fixed seed makes every run pick the same cells and wrong numbers, so a failure can be
    // repeated.
    std::mt19937 rng(5);
    int reasons = 0;
    int chains = 0;
    int tried = 0;
    for (const auto& [n, difficulty] : std::vector<std::pair<int, int>>{{4, DIFFICULTY_EASY},
                                                                        {6, DIFFICULTY_HARD},
                                                                        {9, DIFFICULTY_EASY},
                                                                        {9, DIFFICULTY_EVIL},
                                                                        {12, DIFFICULTY_EASY}}) {
        const int mode = n == 4 ? MODE_4X4 : n == 6 ? MODE_6X6 : n == 9 ? MODE_9X9 : MODE_12X12;
        const SudokuShape& shape = SudokuShape::forMode(mode);
        const auto levels = readLevelFile(n, difficulty, 0);
        ASSERT_FALSE(levels.empty());
        for (size_t i = 0; i < levels.size(); i += 10) {
            const auto& [puzzle, answer] = levels[i];
            std::vector<int> open;
            for (int c = 0; c < shape.getCellCount(); ++c) {
                if (puzzle[c] == '0') {
                    open.push_back(c);
                }
            }
            const int cell = open[rng() % open.size()];
            // Draws from n - 1 values and steps over the answer. With n = 4 and answer 2, the
            // draws 1, 2, 3 become 1, 3, 4.
            int wrong = 1 + static_cast<int>(rng() % (n - 1));
            if (wrong >= SudokuUtils::convertSudokuCharToNum(answer[cell])) {
                ++wrong;
            }
            std::string board = puzzle;
            board[cell] = SudokuUtils::convertSudokuNumToStr(wrong)[0];
            const auto p = EntryChecker::check(board, answer, mode);
            ASSERT_TRUE(p.has_value());
            ASSERT_EQ(p->cell, cell);
            ASSERT_EQ(p->number, wrong);
            ++tried;
            if (p->clashCell >= 0) {
                ++reasons;
                EXPECT_EQ(SudokuUtils::convertSudokuCharToNum(board[p->clashCell]), wrong);
                continue;
            }
            // Neither a clash nor a chain is an accepted outcome; it counts in tried only and
            // lowers the shares checked at the end.
            if (p->chain.empty()) {
                continue;
            }
            ++reasons;
            ++chains;
            ASSERT_LE(static_cast<int>(p->chain.size()), EntryChecker::MAX_REASON_STEPS);
            ASSERT_EQ(p->chain[0], std::make_pair(cell, wrong));
            std::string grid = puzzle;
            grid[cell] = board[cell];
            // Step 0 is the wrong number itself, already on the grid, so only the later steps have
            // to be forced.
            for (size_t s = 1; s < p->chain.size(); ++s) {
                const auto [c, k] = p->chain[s];
                ASSERT_TRUE(fits(grid, shape, c, k));
                // Without a unit, the step claims that k is the only number cell c can take; with
                // one, that c is the only cell of that unit that can take k.
                if (p->chainUnits[s] < 0) {
                    for (int other = 1; other <= n; ++other) {
                        EXPECT_TRUE(other == k || !fits(grid, shape, c, other)) << c;
                    }
                } else {
                    for (int other : shape.getUnitCells(p->chainUnits[s])) {
                        EXPECT_TRUE(other == c || !fits(grid, shape, other, k)) << c;
                    }
                }
                // Written only after the checks, because later steps may depend on this number.
                grid[c] = SudokuUtils::convertSudokuNumToStr(k)[0];
            }
            if (p->emptyCell >= 0) {
                for (int k = 1; k <= n; ++k) {
                    EXPECT_FALSE(fits(grid, shape, p->emptyCell, k));
                }
            } else {
                ASSERT_GE(p->emptyUnit, 0);
                for (int c : shape.getUnitCells(p->emptyUnit)) {
                    // Needed beside the next check, since fits also refuses filled cells and would
                    // let a unit already holding the number pass as a hole.
                    EXPECT_NE(SudokuUtils::convertSudokuCharToNum(grid[c]), p->emptyNumber);
                    EXPECT_FALSE(fits(grid, shape, c, p->emptyNumber));
                }
            }
        }
    }
    // Most wrong numbers on a level's start are shown wrong in a few placements.
    EXPECT_GT(reasons * 2, tried);
    // Chains need their own share, or direct clashes alone could meet the limit above. With 100
    // tried, at least 51 reasons and 11 chains are required.
    EXPECT_GT(chains * 10, tried);
}
