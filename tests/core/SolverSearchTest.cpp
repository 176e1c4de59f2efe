#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/PuzzleGenerator.h"
#include "core/SolutionCounter.h"
#include "core/SolverSearch.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

namespace {

std::vector<int> workGrid(const std::string& puzzle, const SudokuShape& s) {
    std::vector<int> grid(static_cast<size_t>(s.getCellCount()), s.getFullMask());
    for (int i = 0; i < s.getCellCount(); ++i) {
        const int k = SudokuUtils::convertSudokuCharToNum(puzzle[static_cast<size_t>(i)]);
        if (k >= 1) {
            SudokuSolver::setSudokuNum(grid.data(), s.getSide(), i, k, s.getGroupWidth(),
                                       s.getGroupHeight());
        }
    }
    return grid;
}

// Every completion by plain backtracking over the cells in order: numbers 1 to n, distinct in
// each row, line and group; a filled cell keeps its number, whatever it is.
void enumerate(std::vector<int>& values, const SudokuShape& s, int cell,
               const std::vector<int>& masks, std::set<std::vector<int>>& out) {
    if (cell == s.getCellCount()) {
        out.insert(values);
        return;
    }
    if (values[static_cast<size_t>(cell)] != 0) {
        enumerate(values, s, cell + 1, masks, out);
        return;
    }
    for (int k = 1; k <= s.getSide(); ++k) {
        if ((masks[static_cast<size_t>(cell)] & (1 << (k - 1))) == 0) {
            continue;
        }
        bool clash = false;
        for (std::uint8_t peer : s.getPeers(cell)) {
            clash = clash || values[peer] == k;
        }
        if (!clash) {
            values[static_cast<size_t>(cell)] = k;
            enumerate(values, s, cell + 1, masks, out);
            values[static_cast<size_t>(cell)] = 0;
        }
    }
}

TEST(SolutionCounter, FindsExactlyTheCompletionsOfSmallBoards) {
    // Random 4x4 and 6x6 boards, some with a number above the side (its units then need not
    // hold every number) or with candidates taken out by hand; the counter, with a limit above
    // their count, must find each completion once.
    std::mt19937 rng(77);
    int boards = 0;
    for (int mode : {MODE_4X4, MODE_6X6}) {
        const SudokuShape& s = SudokuShape::forMode(mode);
        const int n = s.getSide();
        for (int round = 0; round < 200; ++round) {
            std::string puzzle(static_cast<size_t>(s.getCellCount()), '0');
            const int givens =
                mode == MODE_4X4 ? static_cast<int>(rng() % 7) : 8 + static_cast<int>(rng() % 8);
            for (int i = 0; i < givens; ++i) {
                puzzle[rng() % puzzle.size()] =
                    SudokuUtils::convertSudokuNumToStr(1 + rng() % n)[0];
            }
            if (round % 3 == 1) {
                puzzle[rng() % puzzle.size()] = 'C';
            }
            std::vector<int> grid = workGrid(puzzle, s);
            if (SudokuSolver::checkSudokuState(grid.data(), n, s.getGroupWidth(),
                                               s.getGroupHeight()) < 0) {
                continue;
            }
            if (round % 3 == 2) {
                for (int& v : grid) {
                    if (v > 0 && rng() % 3 == 0) {
                        v &= ~(1 << (rng() % n));
                    }
                }
            }
            std::vector<int> values(grid.size(), 0);
            std::vector<int> masks(grid.size(), 0);
            for (size_t i = 0; i < grid.size(); ++i) {
                (grid[i] < 0 ? values[i] : masks[i]) = grid[i] < 0 ? -grid[i] : grid[i];
            }
            std::set<std::vector<int>> expected;
            enumerate(values, s, 0, masks, expected);
            if (expected.size() > 2000) {
                continue;
            }

            SolutionCounter counter(s);
            SolutionCounter::Board board;
            std::set<std::vector<int>> found;
            if (counter.initBoard(board, grid.data())) {
                counter.start(board, 5000);
                std::int64_t budget = 1;
                // A node at a time: the search resumes where it stopped.
                while (!counter.run(budget)) {
                    budget = 1;
                }
                for (const SolutionCounter::Board& b : counter.getFound()) {
                    std::vector<int> cells;
                    for (int i = 0; i < s.getCellCount(); ++i) {
                        cells.push_back(-b.cells[static_cast<size_t>(i)]);
                    }
                    found.insert(cells);
                }
                EXPECT_EQ(counter.getFound().size(), found.size()) << puzzle;
            }
            ASSERT_EQ(found, expected) << puzzle << " round " << round;
            ++boards;
        }
    }
    EXPECT_GT(boards, 100);
}

TEST(SolutionCounter, MatchingNeedsADistinctPartnerForEachSide) {
    const struct {
        std::vector<int> masks;
        bool matched;
    } cases[] = {
        {{}, true},
        {{0b1}, true},
        {{0b0}, false},
        {{0b11, 0b01}, true},
        {{0b01, 0b01}, false},
        // Three sides on two partners, hidden behind a free third partner elsewhere.
        {{0b011, 0b011, 0b011, 0b100}, false},
        // Needs an augmenting path: 0 takes 0, 1 must move 0 to 1, 2 moves on to 2.
        {{0b001, 0b011, 0b111}, true},
        {{0b110, 0b011, 0b101, 0b1000}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SolutionCounter::hasMatching(c.masks.data(), static_cast<int>(c.masks.size())),
                  c.matched)
            << c.masks.size();
    }
}

TEST(SolverSearch, SlicesGiveTheAnswersOfOneRun) {
    const std::string sparse =
        "0003A00100000800007030000000000800000000000000500000000700B030000CB02008C500760090000030"
        "000C0000000003000240000000030501400B2A060300000A07900000";
    const std::unique_ptr<SolverSearch> whole = SolverSearch::create(sparse, MODE_12X12, 8);
    ASSERT_TRUE(whole);
    whole->finish();
    ASSERT_EQ(whole->getAnswers(), SudokuSolver::solveSudokuPuzzle(sparse, MODE_12X12));
    for (std::int64_t slice : {1, 7, 1000}) {
        const std::unique_ptr<SolverSearch> sliced = SolverSearch::create(sparse, MODE_12X12, 8);
        int steps = 0;
        while (!sliced->step(slice)) {
            ++steps;
        }
        EXPECT_EQ(sliced->getAnswers(), whole->getAnswers()) << slice;
        EXPECT_EQ(sliced->getNodeCount(), whole->getNodeCount()) << slice;
        EXPECT_GE(steps, whole->getNodeCount() / slice - 1) << slice;
    }
    // Clashing givens: a finished search with no answer; no search for a wrong size.
    const std::unique_ptr<SolverSearch> clash = SolverSearch::create("1100000000000000", MODE_4X4);
    ASSERT_TRUE(clash);
    EXPECT_TRUE(clash->isFinished());
    EXPECT_TRUE(clash->getAnswers().empty());
    EXPECT_FALSE(SolverSearch::create("000", MODE_4X4));
    EXPECT_FALSE(SolverSearch::create("0000000000000000", 7));
}

// Random sparse boards of each size, a third with one given changed (most of those have no
// answer): the search settles each within a node budget that stands for a few milliseconds,
// with valid, distinct answers. Nodes rather than time, so the check does not depend on the
// machine.
TEST(SolverSearch, RandomSparseBoardsStayWithinANodeBudget) {
    std::mt19937_64 rng(2027);
    for (int mode = MODE_4X4; mode <= MODE_12X12; ++mode) {
        const SudokuShape& s = SudokuShape::forMode(mode);
        PuzzleGenerator generator(mode);
        std::int64_t most = 0;
        for (int round = 0; round < 60; ++round) {
            const std::string solution = generator.makeSolution(rng);
            std::string puzzle(solution.size(), '0');
            const int givens = static_cast<int>(rng() % (solution.size() / 3 + 1));
            for (int i = 0; i < givens; ++i) {
                const size_t cell = rng() % solution.size();
                puzzle[cell] = solution[cell];
            }
            if (round % 3 == 2) {
                puzzle[rng() % puzzle.size()] = SudokuUtils::convertSudokuNumToStr(
                    1 + static_cast<int>(rng() % s.getSide()))[0];
            }
            const std::unique_ptr<SolverSearch> search = SolverSearch::create(puzzle, mode, 8);
            search->finish();
            most = std::max(most, search->getNodeCount());
            const std::vector<std::string>& answers = search->getAnswers();
            EXPECT_EQ(std::set<std::string>(answers.begin(), answers.end()).size(), answers.size());
            for (const std::string& answer : answers) {
                ASSERT_TRUE(SudokuUtils::isRightSudokuAnswer(answer, s.getSide(), s.getGroupWidth(),
                                                             s.getGroupHeight()))
                    << puzzle;
                for (size_t i = 0; i < puzzle.size(); ++i) {
                    if (puzzle[i] != '0') {
                        ASSERT_EQ(answer[i], puzzle[i]) << puzzle;
                    }
                }
            }
            // A board built from a solution keeps that solution.
            if (round % 3 != 2) {
                EXPECT_FALSE(answers.empty()) << puzzle;
            }
        }
        EXPECT_LT(most, 20000) << "mode " << mode;
    }
}

}  // namespace
