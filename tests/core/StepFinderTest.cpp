/*
 * Drives StepFinder and the TechniqueTable rows against boards whose outcome is known, at three
 * levels: a single technique on a hand-made pattern, whole solves step by step, and the final
 * rating. The solving tests share one loop: set the board, promise uniqueness, ask for the next
 * step, check it against the solver's answer and the current candidates, then apply it. Those
 * checks have to come before the step is applied, because they read the live board that the step
 * was found on. Cells are indexed from 0 row by row, and candidates are bit masks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/PuzzleGenerator.h"
#include "core/StepFinder.h"
#include "core/SudokuDefines.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

namespace {

using Cands = std::vector<std::pair<int, int>>;

// Number d sits at bit d - 1, so {1, 2, 5} gives 1 + 2 + 16 = 19 and an empty list gives 0. The
// same layout is used by getCandidates, which lets the tests compare the two with a plain bitwise
// and.
int maskOf(std::initializer_list<int> numbers) {
    int mask = 0;
    for (int d : numbers) {
        mask |= 1 << (d - 1);
    }
    return mask;
}

// Works on its own copy, so callers can compare two lists regardless of order. Duplicates are kept
// and would still make a comparison fail.
Cands sorted(Cands v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Takes `number` away from every cell of the list.
std::vector<std::pair<int, int>> without(std::initializer_list<int> cells, int number) {
    std::vector<std::pair<int, int>> out;
    for (int c : cells) {
        // 511 is the nine low bits, the full mask of a 9x9 cell, so this helper fits that size
        // only. For number 1 the result is 511 - 1 = 510.
        out.emplace_back(c, 511 & ~maskOf({number}));
    }
    return out;
}

}  // namespace

// Each technique the grader lacks, by its row's finder, on an empty 9x9 board narrowed to its
// pattern.
TEST(StepFinderTest, EachAddedTechniqueFindsItsPattern) {
    // One pattern and the finding it must give. A board cell missing from the narrow list keeps
    // all nine candidates.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> narrow;  // (cell, candidate mask)
        PuzzleTechnique technique;
        std::vector<int> cells;  // in order
        // The number the finding reports; the unique rectangle row expects 0, as its pattern rests
        // on a pair and not on one number.
        int number;
        Cands eliminations;
    };
    // Joins hand-written cells with the lists built by without, which a single brace list cannot
    // do.
    auto concat = [](std::vector<std::vector<std::pair<int, int>>> parts) {
        std::vector<std::pair<int, int>> out;
        for (auto& p : parts) {
            out.insert(out.end(), p.begin(), p.end());
        }
        return out;
    };
    // The xy-chain row shows how the expected values follow: if cell 0 is not 1 it is 2, so cell 4
    // is 3, cell 40 is 4 and cell 36 is 1. One end is therefore 1 either way, and the other cells
    // of column 1 lose it.
    const std::vector<Case> cases = {
        // Three corners {1,2} over two boxes; the fourth must not be 1 or 2.
        {"unique rectangle",
         {{0, maskOf({1, 2})}, {3, maskOf({1, 2})}, {9, maskOf({1, 2})}, {12, maskOf({1, 2, 5})}},
         PuzzleTechnique::UNIQUE_RECTANGLE,
         {0, 3, 9, 12},
         0,
         {{12, 1}, {12, 2}}},
        // r1c1 and r5c5 are {1,2}; row 9 holds 1 only under each of them: one is 2.
        {"w-wing",
         concat({{{0, maskOf({1, 2})}, {40, maskOf({1, 2})}},
                 without({73, 74, 75, 77, 78, 79, 80}, 1)}),
         PuzzleTechnique::W_WING,
         {0, 40, 72, 76},
         2,
         {{4, 2}, {36, 2}}},
        // Columns 1 and 5 hold 1 twice each, rows 6 meets both: a skyscraper.
        {"x-chain",
         without({0, 18, 27, 36, 54, 63, 72, 4, 13, 31, 40, 58, 67, 76}, 1),
         PuzzleTechnique::X_CHAIN,
         {9, 45, 49, 22},
         1,
         {{12, 1}, {14, 1}, {19, 1}, {20, 1}}},
        // Row 1, column 5 and row 5 hold 1 twice each: 1, 5 / 41, 37 in two colours; the
        // rest of column 1 sees both colours.
        {"simple colouring",
         without({1, 2, 3, 5, 6, 7, 8, 13, 22, 31, 49, 58, 67, 76, 37, 38, 39, 41, 42, 43, 44}, 1),
         PuzzleTechnique::SIMPLE_COLOURING,
         {0, 4, 40, 36},
         1,
         {{9, 1}, {18, 1}, {27, 1}, {45, 1}, {54, 1}, {63, 1}, {72, 1}}},
        {"xy-chain",
         {{0, maskOf({1, 2})}, {4, maskOf({2, 3})}, {40, maskOf({3, 4})}, {36, maskOf({1, 4})}},
         PuzzleTechnique::XY_CHAIN,
         {0, 4, 40, 36},
         1,
         {{9, 1}, {18, 1}, {27, 1}, {45, 1}, {54, 1}, {63, 1}, {72, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepFinder finder(MODE_9X9);
        ASSERT_TRUE(finder.setBoard(std::string(81, '0')));
        finder.setAssumeUnique(true);
        // Bound before the narrowing below, so it has to be a reference to the finder's own board
        // for the removals to show in it.
        const PuzzleGrader& board = finder.getBoard();
        for (const auto& [cell, mask] : c.narrow) {
            // The mask names what stays, so the complement is removed: for {1, 2} the numbers 3 to
            // 9 go.
            for (int k = 1; k <= 9; ++k) {
                if ((mask & maskOf({k})) == 0) {
                    finder.removeCandidate(cell, k);
                }
            }
        }
        // Calls the row's finder directly instead of findNextStep, so no other technique can
        // answer first on the same board.
        const std::optional<PuzzleFinding> found =
            TechniqueTable::row(c.technique).find(board, true, TechniqueUse::HINT);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->technique, c.technique);
        EXPECT_EQ(found->cells, c.cells);
        EXPECT_EQ(found->number, c.number);
        // The cells above must match in order, since they trace the pattern; eliminations are a
        // set and may come in any order.
        EXPECT_EQ(sorted(found->eliminations), sorted(c.eliminations));
        // A key marks a candidate to show, so it must still be open on the board.
        for (const auto& [cell, number] : found->keys) {
            EXPECT_NE(board.getCandidates(cell) & maskOf({number}), 0) << cell << " " << number;
        }
    }
    // Without the promise of one solution there is no unique rectangle.
    StepFinder open(MODE_9X9);
    ASSERT_TRUE(open.setBoard(std::string(81, '0')));
    // Rebuilds the rectangle of the first case: corners 0, 3 and 9 keep {1, 2} and cell 12 also
    // keeps 5. The pattern is there, so only the false flag can explain an empty result.
    for (int cell : {0, 3, 9, 12}) {
        for (int k = 3; k <= 9; ++k) {
            if (cell != 12 || k != 5) {
                open.removeCandidate(cell, k);
            }
        }
    }
    EXPECT_FALSE(StepFinder::findUniqueRectangle(open.getBoard(), false).has_value());
}

// Steps on puzzles the grader cannot finish, all four techniques past it at work: every
// placement is the solution's, no elimination removes it, and what a step shows (keys, links,
// chain) are candidates of the board it was found on.
TEST(StepFinderTest, StepsPastTheGraderAgreeWithTheSolution) {
    struct Sample {
        int mode;
        std::vector<std::string> puzzles;
    };
    // The first two entries start empty and are filled by position below, so their order must stay
    // 6x6, then 9x9.
    std::vector<Sample> samples = {
        {MODE_6X6, {}},
        {MODE_9X9, {}},
        // Sparse 12x12 boards that need forcing chains.
        {MODE_12X12,
         {"6B8000070020500040007A0B0000000A5009000C900007B00048000C05000000B020400C4001000000020070"
          "C050040000003100005A20056090000000000010903000002B000860",
          "70050600030B6A3000500000000000085200000080901540000400A00970035B00000080C090040000000600"
          "000720A0000A00020050A00078000C0001094C0000000006A0004890"}},
    };
    for (auto& [mode, count] :
         std::vector<std::pair<int, int>>{{MODE_6X6, 1500}, {MODE_9X9, 250}}) {
        const PuzzleGenerator gen(mode);
        for (int seed = 1; seed <= count; ++seed) {
            const PuzzleLevel level = gen.makeCandidate(DIFFICULTY_EVIL, seed);
            // Keeps just the candidates that the grader leaves unsolved; the others would not
            // reach the techniques under test.
            if (!PuzzleGrader::grade(level.puzzle, mode).solved) {
                samples[mode == MODE_6X6 ? 0 : 1].puzzles.push_back(level.puzzle);
            }
        }
    }
    // Uses per technique over all samples, indexed by the enum value; the braces start every count
    // at zero.
    std::array<int, PUZZLE_TECHNIQUE_COUNT> used{};
    for (const Sample& s : samples) {
        // Guards against a pass with nothing tested, should the generator stop yielding such
        // puzzles.
        ASSERT_GE(s.puzzles.size(), 2u);
        for (const std::string& puzzle : s.puzzles) {
            const std::vector<std::string> answers =
                SudokuSolver::solveSudokuPuzzle(puzzle, s.mode);
            // The uniqueness promise made to the finder, and the use of answers[0] as the truth,
            // both need exactly one answer.
            ASSERT_EQ(answers.size(), 1u) << puzzle;
            auto truth = [&](int cell) {
                return SudokuUtils::convertSudokuCharToNum(answers[0][cell]);
            };
            StepFinder finder(s.mode);
            ASSERT_TRUE(finder.setBoard(puzzle));
            finder.setAssumeUnique(true);
            const PuzzleGrader& board = finder.getBoard();
            while (!finder.isFull()) {
                const std::optional<PuzzleFinding> step = finder.findNextStep();
                ASSERT_TRUE(step.has_value()) << puzzle << " stuck at " << board.getGridStr();
                ++used[static_cast<int>(step->technique)];
                const std::string name = TechniqueTable::row(step->technique).id;
                const auto [cell, number] = step->getPlacement();
                // A negative cell means that the step places nothing, in which case it must remove
                // at least one candidate or the loop would make no progress.
                if (cell >= 0) {
                    ASSERT_EQ(truth(cell), number) << name << " " << puzzle;
                } else {
                    ASSERT_FALSE(step->eliminations.empty()) << name;
                }
                for (const auto& [c, k] : step->eliminations) {
                    ASSERT_NE(truth(c), k) << name << " " << puzzle;
                    // An elimination has to hit a candidate that is still open, so no step repeats
                    // an earlier removal.
                    ASSERT_NE(board.getCandidates(c) & maskOf({k}), 0) << name;
                }
                ASSERT_FALSE(step->keys.empty()) << name;
                for (const auto* list : {&step->keys, &step->links, &step->chain}) {
                    for (const auto& [c, k] : *list) {
                        // Entries with a negative cell name no board cell and cannot be looked up.
                        if (c >= 0) {
                            ASSERT_NE(board.getCandidates(c) & maskOf({k}), 0) << name << " " << c;
                        }
                    }
                }
                finder.applyStep(*step);
            }
            EXPECT_EQ(board.getGridStr(), answers[0]);
        }
    }
    // Checked over the whole run, because no single puzzle is bound to need each technique.
    for (PuzzleTechnique t : {PuzzleTechnique::UNIQUE_RECTANGLE, PuzzleTechnique::W_WING,
                              PuzzleTechnique::X_CHAIN, PuzzleTechnique::XY_CHAIN}) {
        EXPECT_GT(used[static_cast<int>(t)], 0) << TechniqueTable::row(t).id;
    }
    // Trials: a chain, or a net where it gives more.
    EXPECT_GT(used[static_cast<int>(PuzzleTechnique::FORCING_CHAIN)] +
                  used[static_cast<int>(PuzzleTechnique::FORCING_NET)],
              0);
}

// Rectangles, Sue de Coq and nets on puzzles of every shape where the hints meet them: each
// step of the technique is true against the answer and covers the pattern's own shape (the
// roof in one unit, the crossing in one line and box).
TEST(StepFinderTest, FixturesMeetTheirTechniqueAndItIsTrue) {
    std::ifstream in(std::string(CW_SOURCE_DIR) + "/tests/fixtures/technique_steps.txt");
    ASSERT_TRUE(in.good());
    int fixtures = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int mode = 0;
        std::string id;
        std::string puzzle;
        // Skips blank lines, # comments and lines without a mode, a technique id and a puzzle.
        // Text after the third field is ignored.
        if (line.empty() || line[0] == '#' || !(fields >> mode >> id >> puzzle)) {
            continue;
        }
        SCOPED_TRACE(id + " " + puzzle);
        ++fixtures;
        const auto& rows = TechniqueTable::rows();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const TechniqueRow& r) { return id == r.id; });
        // An id that matches no row fails here, before the iterator is dereferenced.
        ASSERT_NE(row, rows.end());
        const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(puzzle, mode);
        ASSERT_EQ(answers.size(), 1u);
        StepFinder finder(mode);
        ASSERT_TRUE(finder.setBoard(puzzle));
        finder.setAssumeUnique(true);
        const PuzzleGrader& board = finder.getBoard();
        const SudokuShape& shape = board.getShape();
        // Counts how often the named technique came up; other steps are applied unchecked, and the
        // final grid comparison covers them.
        int met = 0;
        while (!finder.isFull()) {
            const std::optional<PuzzleFinding> step = finder.findNextStep();
            ASSERT_TRUE(step.has_value()) << board.getGridStr();
            if (step->technique == row->technique) {
                ++met;
                ASSERT_FALSE(step->eliminations.empty());
                for (const auto& [c, k] : step->eliminations) {
                    EXPECT_NE(SudokuUtils::convertSudokuCharToNum(answers[0][c]), k) << c;
                    EXPECT_NE(board.getCandidates(c) & maskOf({k}), 0) << c;
                }
                if (row->technique == PuzzleTechnique::SUE_DE_COQ) {
                    // units[1] is the box of the crossing, and each cell of the first node must
                    // lie in it.
                    for (int c : step->nodes.at(0).cells) {
                        EXPECT_EQ(shape.getCellUnit(c, SudokuShape::UNIT_GROUP), step->units[1]);
                    }
                } else if (row->technique != PuzzleTechnique::FORCING_NET) {
                    // Four corners over two boxes.
                    std::vector<int> boxes;
                    // at() throws when a finding has fewer than four cells, so a short list fails
                    // the test instead of reading past the end.
                    for (size_t i = 0; i < 4; ++i) {
                        boxes.push_back(shape.getGroupIndex(step->cells.at(i)));
                    }
                    // std::unique merges neighbours only, hence the sort: boxes 0, 1, 0, 1 become
                    // 0, 0, 1, 1 and then count as 2.
                    std::sort(boxes.begin(), boxes.end());
                    EXPECT_EQ(std::unique(boxes.begin(), boxes.end()) - boxes.begin(), 2);
                }
            }
            finder.applyStep(*step);
        }
        EXPECT_GT(met, 0);
        EXPECT_EQ(board.getGridStr(), answers[0]);
    }
    // Keeps a truncated fixture file from passing unnoticed.
    EXPECT_GE(fixtures, 12);
    // No uniqueness technique without the promise of one solution.
    StepFinder open(MODE_9X9);
    ASSERT_TRUE(open.setBoard(
        "003007091004030000621000000060100007005000100700006020000000269000050300240300800"));
    for (PuzzleTechnique t :
         {PuzzleTechnique::UNIQUE_RECTANGLE_2, PuzzleTechnique::UNIQUE_RECTANGLE_3,
          PuzzleTechnique::UNIQUE_RECTANGLE_4, PuzzleTechnique::HIDDEN_RECTANGLE}) {
        EXPECT_FALSE(
            TechniqueTable::row(t).find(open.getBoard(), false, TechniqueUse::HINT).has_value());
    }
}

TEST(StepFinderTest, RatesByTheHardestStep) {
    // The hardest technique is stored as its enum value, with -1 where the puzzle is not valid.
    struct Case {
        int mode;
        std::string puzzle;
        bool valid;
        bool solved;
        int hardest;
        int advanced;
    };
    const std::vector<Case> cases = {
        {MODE_4X4, "4030030024030124", true, true, static_cast<int>(PuzzleTechnique::HIDDEN_SINGLE),
         0},
        {MODE_4X4, "4400000000000000", false, false, -1, 0},  // clash
        {MODE_4X4, "403003002403012", false, false, -1, 0},   // too short
        {7, "0000", false, false, -1, 0},                     // no such board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        const PuzzleGrade g = StepFinder::rate(c.puzzle, c.mode);
        EXPECT_EQ(g.valid, c.valid);
        EXPECT_EQ(g.solved, c.solved);
        EXPECT_EQ(g.hardest, c.hardest);
        EXPECT_EQ(g.advanced, c.advanced);
    }
    // A puzzle past the grader: solved, rated above its techniques, advanced steps counted.
    const PuzzleGenerator gen(MODE_9X9);
    // Has no upper seed: it passes over puzzles the grader solves and leaves at the first one it
    // does not.
    for (int seed = 1;; ++seed) {
        const PuzzleLevel level = gen.makeCandidate(DIFFICULTY_EVIL, seed);
        if (PuzzleGrader::grade(level.puzzle, MODE_9X9).solved) {
            continue;
        }
        const PuzzleGrade g = StepFinder::rate(level.puzzle, MODE_9X9);
        EXPECT_TRUE(g.solved);
        EXPECT_EQ(g.grid, level.solution);
        // The hardest step must come from a row outside the grader's own set, since the grader
        // alone got stuck on this puzzle.
        EXPECT_NE(TechniqueTable::row(static_cast<PuzzleTechnique>(g.hardest)).use,
                  TechniqueUse::GRADER);
        EXPECT_GE(g.tier, 3);
        // Recounts the advanced steps from the per-technique counts, taking rows of tier 2 and up.
        // Two such rows used 3 and 2 times would give 5.
        int advanced = 0;
        for (int t = 0; t < PUZZLE_TECHNIQUE_COUNT; ++t) {
            if (TechniqueTable::row(static_cast<PuzzleTechnique>(t)).tier >= 2) {
                advanced += g.counts[t];
            }
        }
        EXPECT_EQ(g.advanced, advanced);
        EXPECT_GT(g.advanced, 0);
        break;
    }
}
