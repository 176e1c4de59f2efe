/*
 * Checks the grader at three scales: single finders on hand-made positions, whole puzzles through
 * grade, and long runs of steps against known solutions. The first test sets a board, narrows
 * candidates by mask, runs one finder, compares the finding field by field and then applies it.
 * The last test drives generated puzzles through findNextStep and applyFinding until no step is
 * left, tallying the techniques used. Cells and units count from 0, a candidate mask keeps number
 * d in bit d-1, and an empty elimination list means that the finding places a number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/PuzzleGenerator.h"
#include "core/PuzzleGrader.h"
#include "core/SudokuDefines.h"
#include "core/SudokuUtils.h"
#include "core/TechniqueTable.h"

namespace {

// Builds a candidate mask with number d in bit d-1: {1, 3} gives 1 | 4 = 5. Numbers must be 1 or
// more, since 0 would shift by -1.
int bits(std::initializer_list<int> numbers) {
    int mask = 0;
    for (int d : numbers) {
        mask |= 1 << (d - 1);
    }
    return mask;
}

// 511 is the nine low bits, so this complement fits 9x9 boards only. allBut({5}) is 511 - 16 =
// 495.
int allBut(std::initializer_list<int> numbers) { return 511 & ~bits(numbers); }

using Finder = std::function<std::optional<PuzzleFinding>(const PuzzleGrader&)>;
using Elims = std::vector<std::pair<int, int>>;

// Pairs each cell with each number: two cells and seven numbers give the 14 eliminations of the
// hidden pair case.
Elims cross(std::initializer_list<int> cells, std::initializer_list<int> numbers) {
    Elims out;
    for (int c : cells) {
        for (int d : numbers) {
            out.emplace_back(c, d);
        }
    }
    return out;
}

// One row of the table: a position, the finder to run on it and the finding it must return.
struct TechniqueCase {
    const char* name;
    int mode;
    std::string puzzle;                       // empty: an empty board
    std::vector<std::pair<int, int>> narrow;  // (cell, candidate mask)
    // Calls one finder directly, so no other technique on the same board can take the step first.
    Finder find;
    PuzzleTechnique technique;
    // Compared in order: the units that confine the pattern come before those it acts on. Pointing
    // expects {18, 0}, box then row, and claiming the reverse.
    std::vector<int> units;
    // Compared after sorting, so a finder may list the pattern's cells in any order.
    std::vector<int> cells;
    // 0 for pairs, triples and quads, whose pattern spans several numbers.
    int number;
    // Empty for the two singles, which switches the test to checking the written value instead.
    Elims eliminations;
};

// Works on a copy, so the finding keeps its own cell order for applyFinding and for the cells[0]
// lookup later.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// Each technique on a small position made for it, found by its own finder with exactly the
// pattern and the eliminations expected. Rows are units 0-8, lines 9-17, groups 18-26.
TEST(PuzzleGraderTest, EachTechniqueFindsItsPattern) {
    // The singles come from real givens. In the 4x4 case box 0 (unit 8, after four rows and four
    // columns) holds 4 and 3, and column 1 already has a 1, so the box's 1 must go to cell 4. In
    // the 6x6 case cell 22 sees 1, 2, 3 in its row and 5, 6 in its column, leaving 4. The other
    // cases start from an empty board and make their pattern by masks alone: pointing bars 5 from
    // cells 9-11 and 18-20, so box 0 can hold it only in row 0 and cells 3-8 lose it.
    const std::vector<TechniqueCase> cases = {
        {"hidden single",
         MODE_4X4,
         "4030030024030124",
         {},
         [](const PuzzleGrader& g) { return g.findHiddenSingle(); },
         PuzzleTechnique::HIDDEN_SINGLE,
         {8},
         {4},
         1,
         {}},
        {"naked single",
         MODE_6X6,
         "060002000356200060010203004000000004",
         {},
         [](const PuzzleGrader& g) { return g.findNakedSingle(); },
         PuzzleTechnique::NAKED_SINGLE,
         {},
         {22},
         4,
         {}},
        {"pointing",
         MODE_9X9,
         "",
         {{9, allBut({5})},
          {10, allBut({5})},
          {11, allBut({5})},
          {18, allBut({5})},
          {19, allBut({5})},
          {20, allBut({5})}},
         [](const PuzzleGrader& g) { return g.findPointing(); },
         PuzzleTechnique::POINTING,
         {18, 0},
         {0, 1, 2},
         5,
         cross({3, 4, 5, 6, 7, 8}, {5})},
        {"claiming",
         MODE_9X9,
         "",
         {{3, allBut({7})},
          {4, allBut({7})},
          {5, allBut({7})},
          {6, allBut({7})},
          {7, allBut({7})},
          {8, allBut({7})}},
         [](const PuzzleGrader& g) { return g.findClaiming(); },
         PuzzleTechnique::CLAIMING,
         {0, 18},
         {0, 1, 2},
         7,
         cross({9, 10, 11, 18, 19, 20}, {7})},
        {"naked pair",
         MODE_9X9,
         "",
         {{0, bits({1, 2})}, {1, bits({1, 2})}},
         [](const PuzzleGrader& g) { return g.findNakedSubset(2); },
         PuzzleTechnique::NAKED_PAIR,
         {0},
         {0, 1},
         0,
         cross({2, 3, 4, 5, 6, 7, 8}, {1, 2})},
        {"hidden pair",
         MODE_9X9,
         "",
         {{2, allBut({1, 2})},
          {3, allBut({1, 2})},
          {4, allBut({1, 2})},
          {5, allBut({1, 2})},
          {6, allBut({1, 2})},
          {7, allBut({1, 2})},
          {8, allBut({1, 2})}},
         [](const PuzzleGrader& g) { return g.findHiddenSubset(2); },
         PuzzleTechnique::HIDDEN_PAIR,
         {0},
         {0, 1},
         0,
         cross({0, 1}, {3, 4, 5, 6, 7, 8, 9})},
        {"naked triple",
         MODE_9X9,
         "",
         {{0, bits({1, 2})}, {4, bits({2, 3})}, {8, bits({1, 3})}},
         [](const PuzzleGrader& g) { return g.findNakedSubset(3); },
         PuzzleTechnique::NAKED_TRIPLE,
         {0},
         {0, 4, 8},
         0,
         cross({1, 2, 3, 5, 6, 7}, {1, 2, 3})},
        {"hidden triple",
         MODE_9X9,
         "",
         {{1, allBut({1, 2, 3})},
          {2, allBut({1, 2, 3})},
          {3, allBut({1, 2, 3})},
          {5, allBut({1, 2, 3})},
          {6, allBut({1, 2, 3})},
          {7, allBut({1, 2, 3})}},
         [](const PuzzleGrader& g) { return g.findHiddenSubset(3); },
         PuzzleTechnique::HIDDEN_TRIPLE,
         {0},
         {0, 4, 8},
         0,
         cross({0, 4, 8}, {4, 5, 6, 7, 8, 9})},
        {"naked quad",
         MODE_9X9,
         "",
         {{0, bits({1, 2})}, {3, bits({2, 3})}, {6, bits({3, 4})}, {8, bits({1, 4})}},
         [](const PuzzleGrader& g) { return g.findNakedSubset(4); },
         PuzzleTechnique::NAKED_QUAD,
         {0},
         {0, 3, 6, 8},
         0,
         cross({1, 2, 4, 5, 7}, {1, 2, 3, 4})},
        {"hidden quad",
         MODE_9X9,
         "",
         {{1, allBut({1, 2, 3, 4})},
          {2, allBut({1, 2, 3, 4})},
          {4, allBut({1, 2, 3, 4})},
          {5, allBut({1, 2, 3, 4})},
          {7, allBut({1, 2, 3, 4})}},
         [](const PuzzleGrader& g) { return g.findHiddenSubset(4); },
         PuzzleTechnique::HIDDEN_QUAD,
         {0},
         {0, 3, 6, 8},
         0,
         cross({0, 3, 6, 8}, {5, 6, 7, 8, 9})},
        // Rows 1-4 hold 1 only in columns 1-4.
        {"jellyfish",
         MODE_9X9,
         "",
         [] {
             // Takes 1 out of columns 4-8 in rows 0-3, 20 cells in all, so each of the four rows
             // keeps it in columns 0-3 only.
             std::vector<std::pair<int, int>> narrow;
             for (int r = 0; r < 4; ++r) {
                 for (int c = 4; c < 9; ++c) {
                     // Cell index is row * 9 + column: row 3, column 4 is cell 31.
                     narrow.emplace_back(r * 9 + c, allBut({1}));
                 }
             }
             return narrow;
         }(),
         [](const PuzzleGrader& g) { return g.findFish(4); },
         PuzzleTechnique::JELLYFISH,
         {0, 1, 2, 3, 9, 10, 11, 12},
         [] {
             // The 16 crossings of rows 0-3 and columns 0-3. The eliminations are the same columns
             // in the five rows below, 20 cells.
             std::vector<int> cells;
             for (int r = 0; r < 4; ++r) {
                 for (int c = 0; c < 4; ++c) {
                     cells.push_back(r * 9 + c);
                 }
             }
             return cells;
         }(),
         1,
         cross({36, 37, 38, 39, 45, 46, 47, 48, 54, 55, 56, 57, 63, 64, 65, 66, 72, 73, 74, 75},
               {1})},
        {"x-wing",
         MODE_9X9,
         "",
         {{0, allBut({1})},
          {1, allBut({1})},
          {3, allBut({1})},
          {4, allBut({1})},
          {5, allBut({1})},
          {7, allBut({1})},
          {8, allBut({1})},
          {36, allBut({1})},
          {37, allBut({1})},
          {39, allBut({1})},
          {40, allBut({1})},
          {41, allBut({1})},
          {43, allBut({1})},
          {44, allBut({1})}},
         [](const PuzzleGrader& g) { return g.findFish(2); },
         PuzzleTechnique::X_WING,
         {0, 4, 11, 15},
         {2, 6, 38, 42},
         1,
         cross({11, 15, 20, 24, 29, 33, 47, 51, 56, 60, 65, 69, 74, 78}, {1})},
        {"swordfish",
         MODE_9X9,
         "",
         {{0, allBut({1})},  {2, allBut({1})},  {3, allBut({1})},  {5, allBut({1})},
          {6, allBut({1})},  {7, allBut({1})},  {8, allBut({1})},  {27, allBut({1})},
          {28, allBut({1})}, {29, allBut({1})}, {30, allBut({1})}, {32, allBut({1})},
          {33, allBut({1})}, {35, allBut({1})}, {54, allBut({1})}, {56, allBut({1})},
          {57, allBut({1})}, {58, allBut({1})}, {59, allBut({1})}, {60, allBut({1})},
          {62, allBut({1})}},
         [](const PuzzleGrader& g) { return g.findFish(3); },
         PuzzleTechnique::SWORDFISH,
         {0, 3, 6, 10, 13, 16},
         {1, 4, 31, 34, 55, 61},
         1,
         cross({10, 13, 16, 19, 22, 25, 37, 40, 43, 46, 49, 52, 64, 67, 70, 73, 76, 79}, {1})},
        {"xy-wing",
         MODE_9X9,
         "",
         {{0, bits({1, 2})}, {4, bits({1, 3})}, {18, bits({2, 3})}},
         [](const PuzzleGrader& g) { return g.findXYWing(); },
         PuzzleTechnique::XY_WING,
         {},
         {0, 4, 18},
         3,
         cross({1, 2, 21, 22, 23}, {3})},
        {"xyz-wing",
         MODE_9X9,
         "",
         {{0, bits({1, 2, 3})}, {2, bits({1, 3})}, {27, bits({2, 3})}},
         [](const PuzzleGrader& g) { return g.findXYZWing(); },
         PuzzleTechnique::XYZ_WING,
         {},
         {0, 2, 27},
         3,
         cross({9, 18}, {3})},
    };
    for (const TechniqueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh grader for each case keeps one position's masks out of the next.
        PuzzleGrader grader(c.mode);
        const int cells = grader.getShape().getCellCount();
        // An empty puzzle string becomes one '0' per cell of the shape, because setPuzzle rejects
        // a string of the wrong length.
        ASSERT_TRUE(grader.setPuzzle(c.puzzle.empty() ? std::string(cells, '0') : c.puzzle));
        for (const auto& [cell, mask] : c.narrow) {
            // Replaces the cell's candidates after the board is set. Cells not listed in narrow
            // keep what setPuzzle gave them, which is where the eliminations come from.
            grader.setCandidateMask(cell, mask);
        }
        const std::optional<PuzzleFinding> found = c.find(grader);
        // Must be an ASSERT, as the lines below dereference the finding. It ends the whole test,
        // so later cases do not run after a miss.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->technique, c.technique);
        EXPECT_EQ(found->units, c.units);
        EXPECT_EQ(sorted(found->cells), sorted(c.cells));
        EXPECT_EQ(found->number, c.number);
        // Order is free, but the sorted lists must match exactly, so a missing, extra or repeated
        // elimination fails. In the xy-wing case cell 0 is 1 or 2, so cell 4 or cell 18 must be 3;
        // only cells 1, 2, 21, 22 and 23 see both and lose 3.
        Elims elims = found->eliminations;
        Elims want = c.eliminations;
        std::sort(elims.begin(), elims.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(elims, want);

        // The step is applied as found: eliminations vanish, a single is written in.
        grader.applyFinding(*found);
        for (const auto& [cell, number] : want) {
            // Uses the same bit layout as bits(): number 5 is tested with 1 << 4.
            EXPECT_EQ(grader.getCandidates(cell) & (1 << (number - 1)), 0) << cell;
        }
        if (found->eliminations.empty()) {
            // A single has one pattern cell, so cells[0] is where the number was written.
            EXPECT_EQ(grader.getValue(found->cells[0]), c.number);
        }
    }
}

TEST(PuzzleGraderTest, GradesWholePuzzles) {
    // valid and solved are separate results: an empty board is valid yet unsolved, while a
    // malformed one is neither. Both unsolved kinds expect tier -1.
    struct Case {
        int mode;
        std::string puzzle;
        bool valid;
        bool solved;
        int tier;
        std::string grid;  // expected board at the end; empty: not checked
    };
    const std::vector<Case> cases = {
        {MODE_4X4, "4030030024030124", true, true, 0, "4231134224133124"},
        {MODE_6X6, "300012421000003165516200000521150004", true, true, 0,
         "365412421356243165516243634521152634"},
        // Many solutions: logic stops without guessing.
        {MODE_4X4, "0000000000000000", true, false, -1, "0000000000000000"},
        {MODE_4X4, "4400000000000000", false, false, -1, ""},  // clash
        {MODE_4X4, "403003002403012", false, false, -1, ""},   // too short
        {MODE_4X4, "4030030024030195", false, false, -1, ""},  // 9 on a 4x4 board
        {7, "0000", false, false, -1, ""},                     // no such board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        // grade is static and takes the raw string and mode, so bad input must come back as an
        // invalid grade.
        const PuzzleGrade g = PuzzleGrader::grade(c.puzzle, c.mode);
        EXPECT_EQ(g.valid, c.valid);
        EXPECT_EQ(g.solved, c.solved);
        EXPECT_EQ(g.tier, c.tier);
        if (!c.grid.empty()) {
            // For the empty 4x4 board this also proves that nothing was filled in when logic got
            // stuck.
            EXPECT_EQ(g.grid, c.grid);
        }
    }
}

// Every step the grader takes on real puzzles agrees with the one solution: a placed number
// is the solution's and no elimination removes it. Over minimal puzzles this runs every
// technique many times on all four shapes.
TEST(PuzzleGraderTest, StepsNeverContradictTheSolution) {
    // count puzzles of one mode and difficulty, each made with its own second argument to
    // makeCandidate, from 1000 up.
    struct Sample {
        int mode;
        int difficulty;
        int count;
    };
    const std::vector<Sample> samples = {{MODE_4X4, DIFFICULTY_HARD, 40},
                                         {MODE_6X6, DIFFICULTY_HARD, 300},
                                         {MODE_9X9, DIFFICULTY_HARD, 150},
                                         {MODE_12X12, DIFFICULTY_EASY, 6}};
    // Indexed by the technique's enum value and shared by all samples, so a technique seen on one
    // board shape counts for the whole test.
    std::array<int, PUZZLE_TECHNIQUE_COUNT> used{};
    for (const Sample& s : samples) {
        const PuzzleGenerator gen(s.mode);
        for (int i = 0; i < s.count; ++i) {
            const PuzzleLevel level = gen.makeCandidate(s.difficulty, 1000 + i);
            PuzzleGrader grader(s.mode);
            ASSERT_TRUE(grader.setPuzzle(level.puzzle));
            // Runs until no technique applies. Reaching a full board is not required here, only
            // that each step is right.
            while (auto step = grader.findNextStep()) {
                ++used[static_cast<int>(step->technique)];
                const char* name = TechniqueTable::row(step->technique).name;
                if (step->eliminations.empty()) {
                    // solution holds one character per cell, so the number is converted first; on
                    // 12x12 boards numbers above 9 are letters. ASSERT stops at the first wrong
                    // step, since later ones would build on a false board.
                    ASSERT_EQ(level.solution[step->cells[0]],
                              SudokuUtils::convertSudokuNumToStr(step->number)[0])
                        << name << " in mode " << s.mode;
                }
                for (const auto& [cell, number] : step->eliminations) {
                    // Removing the solution's own number from a cell would make the puzzle
                    // unsolvable from there on.
                    ASSERT_NE(level.solution[cell], SudokuUtils::convertSudokuNumToStr(number)[0])
                        << name << " in mode " << s.mode;
                }
                // The next search must see this step's effect, or the loop would find the same
                // step again.
                grader.applyFinding(*step);
            }
        }
    }
    // Guards against a sample that passes because some technique was not exercised at all.
    for (const TechniqueRow& row : TechniqueTable::rows()) {
        if (row.use != TechniqueUse::GRADER || row.technique == PuzzleTechnique::HIDDEN_TRIPLE ||
            row.technique == PuzzleTechnique::SWORDFISH) {
            continue;  // not the grader's, or too rare for a sample this small
        }
        EXPECT_GT(used[static_cast<int>(row.technique)], 0) << row.name;
    }
}
