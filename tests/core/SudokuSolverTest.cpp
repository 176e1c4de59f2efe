#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <set>

#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

namespace {

using Answers = std::vector<std::string>;

const char* const HELP_9X9 =
    "008045632500010704640203015200504009094178250700906003160407028805060007473890500";
const char* const HELP_9X9_ANSWER =
    "918745632532619784647283915286534179394178256751926843169457328825361497473892561";
const char* const HELP_12X12 =
    "00102C00A5707900040002C0C3007009000620046000C000009000003B02000003B00047410002A0000080B3"
    "00000600000C0001200B5000100300BC0C70009000210849002A0300";
const char* const HELP_12X12_ANSWER =
    "B4162C38A57979A5B41682C3C3827A59B4162B346187C95A6791A5C43B82A5C893B26147416732AB5C9882B3"
    "597C16A49A5C4861273B562A174398BC3C7B86954A211849CB2A7365";

bool isValidBoard(const std::string& text, int mode) {
    const SudokuShape& s = SudokuShape::forMode(mode);
    return SudokuUtils::isRightSudokuAnswer(text, s.getSide(), s.getGroupWidth(),
                                            s.getGroupHeight());
}

TEST(SudokuSolver, SolvesPuzzles) {
    struct Case {
        std::string puzzle;
        int mode;
        Answers answers;
    };
    const Case cases[] = {
        {"4030030024030124", MODE_4X4, {"4231134224133124"}},
        {"300012421000003165516200000521150004",
         MODE_6X6,
         {"365412421356243165516243634521152634"}},
        {HELP_9X9, MODE_9X9, {HELP_9X9_ANSWER}},
        {HELP_12X12, MODE_12X12, {HELP_12X12_ANSWER}},
        // A solved board gives itself; a clash in the givens (4 twice in row 0) gives nothing.
        {"4231134224133124", MODE_4X4, {"4231134224133124"}},
        {"4234134224133124", MODE_4X4, {}},
        {"4430030024030124", MODE_4X4, {}},
        // Wrong length, or no board for the mode.
        {"403003002403012", MODE_4X4, {}},
        {"40300300240301240", MODE_4X4, {}},
        {"4030030024030124", MODE_6X6, {}},
        {"", 4, {}},
        {"4030030024030124", -1, {}},
        // Characters that are not 1 to 12 are empty cells.
        {"4.3.x3..24.3.124", MODE_4X4, {"4231134224133124"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SudokuSolver::solveSudokuPuzzle(c.puzzle, c.mode), c.answers)
            << c.puzzle << " mode " << c.mode;
    }
}

TEST(SudokuSolver, StopsAtEightAnswersOrAtTheFirst) {
    for (int mode = MODE_4X4; mode <= MODE_12X12; ++mode) {
        const int count = SudokuShape::forMode(mode).getCellCount();
        const Answers answers = SudokuSolver::solveSudokuPuzzle(std::string(count, '0'), mode);
        ASSERT_EQ(answers.size(), 8u) << mode;
        EXPECT_EQ(std::set<std::string>(answers.begin(), answers.end()).size(), 8u);
        for (const std::string& answer : answers) {
            EXPECT_TRUE(isValidBoard(answer, mode)) << answer;
        }
    }
    // The empty 4x4 board: branching on cell 0, then cell 1, ... candidates ascending.
    const Answers empty = SudokuSolver::solveSudokuPuzzle("0000000000000000", MODE_4X4);
    EXPECT_EQ(empty.front(), "1234341221434321");

    std::array<int, 16> grid;
    grid.fill(15);
    Answers first;
    SudokuSolver::solveSudoku(grid.data(), 4, 2, 2, first, true);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], empty.front());

    // A solved grid is recorded even when the list is already full; otherwise a full list stops
    // the search at once.
    Answers full(8, "x");
    std::array<int, 16> solved;
    for (int i = 0; i < 16; ++i) {
        solved[i] = -SudokuUtils::convertSudokuCharToNum("4231134224133124"[i]);
    }
    SudokuSolver::solveSudoku(solved.data(), 4, 2, 2, full, false);
    EXPECT_EQ(full.size(), 9u);
    grid.fill(15);
    full.resize(8);
    SudokuSolver::solveSudoku(grid.data(), 4, 2, 2, full, false);
    EXPECT_EQ(full.size(), 8u);
}

TEST(SudokuSolver, GridOperations) {
    EXPECT_EQ(SudokuSolver::flagToNum(2048), 12);
    EXPECT_EQ(SudokuSolver::flagToNum(1), 1);
    EXPECT_EQ(SudokuSolver::flagToNum(4096), 0);
    EXPECT_EQ(SudokuSolver::flagToNum(3), 0);
    EXPECT_EQ(SudokuSolver::flagToNum(0), 0);
    EXPECT_EQ(SudokuSolver::flagToNum(-2), 0);

    // Placing prunes open peers only, and checks nothing: a second 3 in row 0 is placed.
    std::array<int, 16> grid;
    grid.fill(15);
    grid[15] = 0;
    SudokuSolver::setSudokuNum(grid.data(), 4, 0, 3, 2, 2);
    EXPECT_EQ(grid[0], -3);
    for (int peer : {1, 2, 3, 4, 8, 12, 5}) {
        EXPECT_EQ(grid[peer], 15 & ~4) << peer;
    }
    EXPECT_EQ(grid[6], 15);
    EXPECT_EQ(grid[15], 0);
    SudokuSolver::setSudokuNum(grid.data(), 4, 3, 3, 2, 2);
    EXPECT_EQ(grid[3], -3);
    EXPECT_EQ(grid[7], 15 & ~4);
    for (int k : {0, 13, -1}) {
        const std::array<int, 16> before = grid;
        SudokuSolver::setSudokuNum(grid.data(), 4, 5, k, 2, 2);
        EXPECT_EQ(grid, before) << k;
    }
    // 9 on a 4x4 board is placed but removes no bit.
    const int before = grid[11];
    SudokuSolver::setSudokuNum(grid.data(), 4, 10, 9, 2, 2);
    EXPECT_EQ(grid[10], -9);
    EXPECT_EQ(grid[11], before);

    // State: a cell without candidates, or a repeat among filled cells, is -1.
    EXPECT_EQ(SudokuSolver::checkSudokuState(grid.data(), 4, 2, 2), -1);
    grid[15] = 15;
    EXPECT_EQ(SudokuSolver::checkSudokuState(grid.data(), 4, 2, 2), -1);  // 3 at 0 and 3
    grid[3] = 15;
    EXPECT_EQ(SudokuSolver::checkSudokuState(grid.data(), 4, 2, 2), 1);
    EXPECT_EQ(SudokuSolver::checkSudokuState(grid.data(), 4, 3, 2), -1);  // no such board
    EXPECT_EQ(SudokuSolver::sudokuToStr(grid.data(), 4), "3000000000900000");
    grid[1] = 2;  // a single candidate reads as its number
    EXPECT_EQ(SudokuSolver::sudokuToStr(grid.data(), 4), "3200000000900000");
}

// The search written out step by step over the public grid operations: batches of naked
// singles found by scanning, a full state check at every node. The fast search must find the
// same answers in the same order.
// Open candidates of a cell's value (0 for a filled cell).
int candidateCount(int value) {
    return value > 0 ? std::popcount(static_cast<unsigned>(value)) : 0;
}

void referenceSolve(int* grid, int n, int gw, int gh, Answers& answers, bool stopAtFirst) {
    const int state = SudokuSolver::checkSudokuState(grid, n, gw, gh);
    if (state == -1) {
        return;
    }
    if (state == 0) {
        answers.push_back(SudokuSolver::sudokuToStr(grid, n));
        return;
    }
    if (answers.size() >= 8 || (stopAtFirst && !answers.empty())) {
        return;
    }
    std::vector<std::pair<int, int>> singles;
    for (int i = 0; i < n * n; ++i) {
        if (grid[i] > 0 && candidateCount(grid[i]) == 1) {
            singles.emplace_back(i, SudokuSolver::flagToNum(grid[i]));
        }
    }
    if (!singles.empty()) {
        for (const auto& [i, k] : singles) {
            SudokuSolver::setSudokuNum(grid, n, i, k, gw, gh);
        }
        referenceSolve(grid, n, gw, gh, answers, stopAtFirst);
        return;
    }
    int best = -1;
    for (int i = 0; i < n * n; ++i) {
        const int count = candidateCount(grid[i]);
        if (count >= 2 && (best < 0 || count < candidateCount(grid[best]))) {
            best = i;
        }
    }
    for (int k = 1; k <= n; ++k) {
        if ((grid[best] & (1 << (k - 1))) == 0) {
            continue;
        }
        std::vector<int> copy(grid, grid + n * n);
        SudokuSolver::setSudokuNum(copy.data(), n, best, k, gw, gh);
        referenceSolve(copy.data(), n, gw, gh, answers, stopAtFirst);
    }
}

TEST(SudokuSolver, FindsTheAnswersInTheOrderOfTheStepwiseSearch) {
    std::mt19937 rng(20261222);
    const std::string solved[] = {"4231134224133124", "365412421356243165516243634521152634",
                                  HELP_9X9_ANSWER, HELP_12X12_ANSWER};
    // Share of cells kept as givens; the middle densities of 12x12 are left to the benchmark.
    const std::vector<double> keep[] = {{0.0, 0.2, 0.35, 0.5, 0.7},
                                        {0.0, 0.15, 0.3, 0.45, 0.6},
                                        {0.0, 0.1, 0.25, 0.35, 0.45, 0.6},
                                        {0.0, 0.05, 0.1, 0.6, 0.75}};
    int compared = 0;
    for (int mode = MODE_4X4; mode <= MODE_12X12; ++mode) {
        const SudokuShape& s = SudokuShape::forMode(mode);
        const int n = s.getSide();
        for (double share : keep[mode]) {
            for (int round = 0; round < 6; ++round) {
                // A relabelled copy of a known board with random cells emptied; every other
                // round one given is replaced by a random number so that clashes occur too.
                std::vector<char> symbols(solved[mode].begin(), solved[mode].begin() + n);
                std::sort(symbols.begin(), symbols.end());
                // Only the engine's raw output is the same in every standard library; the
                // shuffle and the coin are made from it here.
                std::vector<char> relabel = symbols;
                for (size_t i = relabel.size() - 1; i > 0; --i) {
                    std::swap(relabel[i], relabel[rng() % (i + 1)]);
                }
                std::string puzzle = solved[mode];
                for (char& c : puzzle) {
                    const size_t at =
                        std::find(symbols.begin(), symbols.end(), c) - symbols.begin();
                    const double coin = static_cast<double>(rng()) / 4294967296.0;
                    c = coin < share ? relabel[at] : '0';
                }
                if (round % 2 == 1) {
                    const size_t cell = rng() % puzzle.size();
                    puzzle[cell] = SudokuUtils::convertSudokuNumToStr(1 + rng() % n)[0];
                }
                // A number above the side is placed like any other and takes no candidate.
                if (round == 4 && n < 12) {
                    puzzle[rng() % puzzle.size()] = 'C';
                }

                std::vector<int> grid(s.getCellCount(), s.getFullMask());
                for (int i = 0; i < s.getCellCount(); ++i) {
                    const int k = SudokuUtils::convertSudokuCharToNum(puzzle[i]);
                    if (k >= 1) {
                        SudokuSolver::setSudokuNum(grid.data(), n, i, k, s.getGroupWidth(),
                                                   s.getGroupHeight());
                    }
                }
                const std::vector<int> given = grid;
                // A grid handed in by a caller may keep candidates that its numbers exclude.
                if (round == 5 && n <= 6) {
                    for (int& v : grid) {
                        if (v > 0 && rng() % 4 == 0) {
                            v |= 1 << (rng() % n);
                        }
                    }
                }
                for (bool stopAtFirst : {false, true}) {
                    Answers expected;
                    std::vector<int> copy = grid;
                    referenceSolve(copy.data(), n, s.getGroupWidth(), s.getGroupHeight(), expected,
                                   stopAtFirst);
                    Answers actual;
                    copy = grid;
                    SudokuSolver::solveSudoku(copy.data(), n, s.getGroupWidth(), s.getGroupHeight(),
                                              actual, stopAtFirst);
                    ASSERT_EQ(actual, expected) << puzzle << " stop " << stopAtFirst;
                    if (!stopAtFirst && grid == given) {
                        EXPECT_EQ(SudokuSolver::solveSudokuPuzzle(puzzle, mode), expected);
                    }
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

TEST(SudokuSolver, Hints) {
    struct Case {
        std::string puzzle;
        int mode;
        int result, cell, number;
        std::string row, line, group;
    };
    const Case cases[] = {
        {"4030030024030124", MODE_4X4, 2, 1, 2, "", "", ""},
        {"300012421000003165516200000521150004", MODE_6X6, 3, 1, 6, "", "", ""},
        {HELP_9X9, MODE_9X9, 1, 0, 9, "", "", ""},
        // No hidden single: a naked single at 22; row and group hold three numbers each and
        // come before the line, which holds two.
        {"060002000356200060010203004000000004", MODE_6X6, 0, 22, 4, " 1, 2, 3", " 5", " 6"},
        // Row 0 of cell 1 holds a 9 and two cells that can only take 1 or 2: three numbers, but
        // counting the 9 as one of them would leave two missing and name no number.
        {"9000003400000000", MODE_4X4, -1, -7, -7, "", "", ""},
        {"4231134224133124", MODE_4X4, -1, -7, -7, "", "", ""},
        {"0000000000000000", MODE_4X4, -1, -7, -7, "", "", ""},
        {std::string(144, '0'), MODE_12X12, -1, -7, -7, "", "", ""},
        {"403003002403012", MODE_4X4, -1, -7, -7, "", "", ""},
        {"4030030024030124", 4, -1, -7, -7, "", "", ""},
    };
    for (const Case& c : cases) {
        int cell = -7;
        int number = -7;
        std::string row, line, group;
        EXPECT_EQ(
            SudokuSolver::getSudokuPuzzleHints(c.puzzle, c.mode, cell, number, row, line, group),
            c.result)
            << c.puzzle;
        EXPECT_EQ(cell, c.cell) << c.puzzle;
        EXPECT_EQ(number, c.number) << c.puzzle;
        EXPECT_EQ(row, c.row) << c.puzzle;
        EXPECT_EQ(line, c.line) << c.puzzle;
        EXPECT_EQ(group, c.group) << c.puzzle;
    }
}

TEST(SudokuSolver, HintTextsAreAppendedTo) {
    int cell = -1;
    int number = -1;
    std::string row = "r:", line = "l:", group = "g:";
    EXPECT_EQ(SudokuSolver::getSudokuPuzzleHints("060002000356200060010203004000000004", MODE_6X6,
                                                 cell, number, row, line, group),
              0);
    EXPECT_EQ(row, "r: 1, 2, 3");
    EXPECT_EQ(line, "l: 5");
    EXPECT_EQ(group, "g: 6");
}

}  // namespace
