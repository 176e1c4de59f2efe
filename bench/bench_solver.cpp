// libs: cw_core
// The solver and the hint finder on sets of puzzles of every board size; time per puzzle.
// Also the slowest boards found for the solver, and a short search for more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/SolverSearch.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

namespace {

// Hard 9x9 puzzles with a unique solution and 17 to 22 givens.
const char* const HARD_9X9[] = {
    "000000010400000000020000000000050407008000300001090000300400200050100000000806000",
    "000000010400000000020000000000050604008000300001090000300400200050100000000807000",
    "000000012000035000000600070700000300000400800100000000000120000080000040050000600",
    "000000012003600000000007000410020000000500300700000600280000040000300500000000000",
    "000000012008030000000000040120500000000004700060000000507000300000620000000100000",
    "400000805030000000000700000020000060000080400000010000000603070500200000104000000",
    "000000000000003085001020000000507000004000100090000000500000073002010000000040009",
    "800000000003600000070090200050007000000045700000100030001000068008500010090000400",
    "000000039000001005003050800008090006070002000100400000009080050020000600400700000",
    "850002400720000009004000000000107002305000900040000000000080070017000000000036040",
    "120300004350000100004000000005400200600070000000008090003100500000009070000060008",
};

// Indexed by mode, so the order must follow the mode constants: boards of 16, 36, 81 and 144
// cells. The last board is two literals joined into one string.
const char* const HELP[] = {
    "4030030024030124",
    "300012421000003165516200000521150004",
    "008045632500010704640203015200504009094178250700906003160407028805060007473890500",
    "00102C00A5707900040002C0C3007009000620046000C000009000003B02000003B00047410002A0000080B3"
    "00000600000C0001200B5000100300BC0C70009000210849002A0300",
};

// The character '0' marks an empty cell; anything else, letters included, counts as a given.
int givens(const std::string& puzzle) {
    return static_cast<int>(
        std::count_if(puzzle.begin(), puzzle.end(), [](char c) { return c != '0'; }));
}

// A random solved board: the first answer of the empty board, relabelled, with rows shuffled
// inside bands, bands shuffled, and the same for lines and stacks.
std::string randomSolution(int mode, std::mt19937& rng) {
    const SudokuShape& s = SudokuShape::forMode(mode);
    const int n = s.getSide();
    // The empty board has answers, so index 0 exists. The solver takes no random input here, so
    // the variety comes from the shuffles below.
    const std::string base = SudokuSolver::solveSudokuPuzzle(std::string(n * n, '0'), mode)[0];
    // Returns a shuffled list of the indices 0 to groups * size - 1 in which the indices of one
    // block stay next to each other. With 3 groups of size 2, the block order 2, 0, 1 can give 5,
    // 4, 0, 1, 3, 2. A plain shuffle of all indices would mix rows of different bands and break
    // the groups of the solved board.
    auto order = [&](int groups, int size) {
        std::vector<int> blocks(groups);
        for (int i = 0; i < groups; ++i) {
            blocks[i] = i;
        }
        std::shuffle(blocks.begin(), blocks.end(), rng);
        std::vector<int> result;
        for (int b : blocks) {
            std::vector<int> inside(size);
            for (int i = 0; i < size; ++i) {
                inside[i] = b * size + i;
            }
            std::shuffle(inside.begin(), inside.end(), rng);
            result.insert(result.end(), inside.begin(), inside.end());
        }
        return result;
    };
    // Height goes with the groups down and width with the groups across. On boards whose groups
    // are not square, swapping them would move rows or lines out of their groups.
    const std::vector<int> rows = order(s.getGroupsDown(), s.getGroupHeight());
    const std::vector<int> lines = order(s.getGroupsAcross(), s.getGroupWidth());
    // Maps each old number to its new one. Slot 0 stands for no number and is left out of the
    // shuffle, so the numbers 1 to n are only exchanged among themselves.
    std::vector<int> label(n + 1);
    for (int k = 0; k <= n; ++k) {
        label[k] = k;
    }
    std::shuffle(label.begin() + 1, label.end(), rng);
    std::string board(n * n, '0');
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Reads the cell from its shuffled place and renames its number. On a 4x4 board,
            // rows[0] = 2 and lines[0] = 3 read base[11]; if that holds 1 and label[1] is 4, the
            // new top left cell becomes 4.
            const int k = SudokuUtils::convertSudokuCharToNum(base[rows[y] * n + lines[x]]);
            board[y * n + x] = SudokuUtils::convertSudokuNumToStr(label[k])[0];
        }
    }
    return board;
}

// Empties cells in random order while the puzzle keeps a single solution.
std::string minimalPuzzle(int mode, std::mt19937& rng) {
    std::string puzzle = randomSolution(mode, rng);
    std::vector<int> cells(puzzle.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = static_cast<int>(i);
    }
    std::shuffle(cells.begin(), cells.end(), rng);
    // One pass is enough for a minimal puzzle. Emptying a cell can only add solutions, so a given
    // that was needed earlier is still needed once more cells are empty. The price is one solver
    // call per cell, 144 for a 12x12 board.
    for (int cell : cells) {
        const char kept = puzzle[cell];
        puzzle[cell] = '0';
        // The full board starts with one solution and a change that breaks this is undone at once,
        // so the puzzle has exactly one solution after every step.
        if (SudokuSolver::solveSudokuPuzzle(puzzle, mode).size() != 1) {
            puzzle[cell] = kept;
        }
    }
    return puzzle;
}

// A solved board with all but `keep` random cells emptied (many solutions).
std::string sparsePuzzle(int mode, int keep, std::mt19937& rng) {
    std::string board = randomSolution(mode, rng);
    std::vector<int> cells(board.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = static_cast<int>(i);
    }
    std::shuffle(cells.begin(), cells.end(), rng);
    // The first `keep` entries of the shuffled list are the cells that stay. A value at or above
    // the cell count empties nothing.
    for (size_t i = static_cast<size_t>(keep); i < cells.size(); ++i) {
        board[cells[i]] = '0';
    }
    return board;
}

// Puzzles that all belong to one board size, so that runSet() can pass the same mode for each.
struct PuzzleSet {
    int mode;
    std::vector<std::string> puzzles;
};

// The first call, whatever its mode, builds the sets for all modes and keeps them. Callers fetch
// the set before their timed loop, so this slow step is not measured. The result is indexed by
// mode, which works because the sets are added in mode order, starting with the 4x4 board.
const PuzzleSet& minimalSet(int mode) {
    static std::vector<PuzzleSet> sets = [] {
        std::vector<PuzzleSet> all;
        // A fixed seed gives the same puzzles from run to run. The generator is shared by all
        // modes in turn, so changing the count for one size also changes the puzzles of the larger
        // sizes.
        std::mt19937 rng(2026);
        for (int m = MODE_4X4; m <= MODE_12X12; ++m) {
            PuzzleSet set{m, {HELP[m]}};
            // With the fixed puzzle from HELP this makes 7 puzzles for 12x12 and 21 for the other
            // sizes.
            const int count = m == MODE_12X12 ? 6 : 20;
            for (int i = 0; i < count; ++i) {
                set.puzzles.push_back(minimalPuzzle(m, rng));
            }
            all.push_back(set);
        }
        return all;
    }();
    return sets[mode];
}

// Built and kept like minimalSet(), with its own seed, so a change to one family of puzzles leaves
// the other as it was.
const PuzzleSet& sparseSet(int mode) {
    static std::vector<PuzzleSet> sets = [] {
        std::vector<PuzzleSet> all;
        std::mt19937 rng(1222);
        // Givens to keep, indexed by mode: 3 of 16 cells, 6 of 36, 12 of 81 and 24 of 144.
        const int keep[] = {3, 6, 12, 24};
        for (int m = MODE_4X4; m <= MODE_12X12; ++m) {
            PuzzleSet set{m, {}};
            // Each set begins with the empty board, so givens_min is 0 for the sparse sets.
            set.puzzles.push_back(std::string(SudokuShape::forMode(m).getCellCount(), '0'));
            for (int i = 0; i < 10; ++i) {
                set.puzzles.push_back(sparsePuzzle(m, keep[m], rng));
            }
            all.push_back(set);
        }
        return all;
    }();
    return sets[mode];
}

// One iteration solves the whole set, so the main time reported is for all its puzzles together;
// the counters break it down to one puzzle. The givens are counted before the loop to keep that
// work out of the time.
void runSet(benchmark::State& state, const PuzzleSet& set) {
    size_t answers = 0;
    // Starts above any possible number of givens, so the first puzzle always replaces it.
    int fewest = 1 << 20;
    int most = 0;
    for (const std::string& p : set.puzzles) {
        fewest = std::min(fewest, givens(p));
        most = std::max(most, givens(p));
    }
    for (auto _ : state) {
        for (const std::string& p : set.puzzles) {
            const std::vector<std::string> result = SudokuSolver::solveSudokuPuzzle(p, set.mode);
            answers += result.size();
            benchmark::DoNotOptimize(result.data());
        }
    }
    state.counters["puzzles"] = static_cast<double>(set.puzzles.size());
    state.counters["givens_min"] = fewest;
    state.counters["givens_max"] = most;
    // The rate flag multiplies the set size by the iterations and divides by the elapsed time; the
    // invert flag turns that into seconds per puzzle. For 21 puzzles, 100 iterations and 0.21 s,
    // this is 0.21 / 2100 = 0.0001 s.
    state.counters["time_per_puzzle"] = benchmark::Counter(
        static_cast<double>(set.puzzles.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The answers were added up over all iterations, so the divisor is the number of solver calls,
    // not the size of the set.
    state.counters["answers_per_puzzle"] =
        static_cast<double>(answers) / static_cast<double>(state.iterations() * set.puzzles.size());
}

// These puzzles were made by checking for a single solution, so answers_per_puzzle should read 1
// for the generated ones.
void BM_SolveMinimal(benchmark::State& state) {
    runSet(state, minimalSet(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SolveMinimal)->DenseRange(MODE_4X4, MODE_12X12)->Unit(benchmark::kMicrosecond);

void BM_SolveSparse(benchmark::State& state) {
    runSet(state, sparseSet(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SolveSparse)->DenseRange(MODE_4X4, MODE_12X12)->Unit(benchmark::kMicrosecond);

void BM_SolveHard9x9(benchmark::State& state) {
    static const PuzzleSet set{MODE_9X9, {std::begin(HARD_9X9), std::end(HARD_9X9)}};
    runSet(state, set);
}
BENCHMARK(BM_SolveHard9x9)->Unit(benchmark::kMicrosecond);

// Each hard puzzle alone, to show the slowest.
void BM_SolveHard9x9Each(benchmark::State& state) {
    const std::string puzzle = HARD_9X9[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(SudokuSolver::solveSudokuPuzzle(puzzle, MODE_9X9).size());
    }
    state.counters["givens"] = givens(puzzle);
}
// The range follows the size of the array, so a puzzle added there gets its own benchmark without
// a change here.
BENCHMARK(BM_SolveHard9x9Each)
    ->DenseRange(0, static_cast<int>(std::size(HARD_9X9)) - 1)
    ->Unit(benchmark::kMicrosecond);

// The slowest sparse 12x12 boards found by hill-climbing: from random subsets of random solved
// boards, cells were emptied, filled from the solution or set to a random number, keeping a
// change whenever the search needed as many nodes or more (BM_ClimbSlowBoards does the same on
// a small scale), with the solver of the time. Many answers each; the solver stops at eight.
const char* const SLOW_12X12[] = {
    "00000710000000000000000C00000000000000070000000000000000000050000000000000C0000600000005"
    "00C000008000000215C000000070008070000000000009430000C600",
    "010008000000000000600090080A04000000000000000001000060000030251000000C600000000000100000"
    "0000000000000000000000000000000002568000000000700A000000",
    "00007000000800080000006000006000002000009010000000000007000000100060900A00B08000000000"
    "000070000000A00B0004000000000A0000000000900000010000000000",
    "0000400000000080070000500100905000005C00000000800000004902000040500010000B006000000000"
    "0000000000000080000007000000000010000000240098000800902003",
    "50000000000000000000000000600000200000180A00000007000000000005000C060000C0000000000600"
    "000000000000300000000A000000000097000100000000030700000000",
    "0003A00100000800007030000000000800000000000000500000000700B030000CB02008C500760090000030"
    "000C0000000003000240000000030501400B2A060300000A07900000",
    "00500030700000010C000B0800000000052000000000A0C0A600030C00700000009000006A90000B00870080"
    "000002A9000C00050000070000000010C90000000005000A00870432",
};

// Drives SolverSearch directly, because the node count is read from the search object and
// solveSudokuPuzzle() returns only the answers.
void BM_SolveSlow12x12(benchmark::State& state) {
    const std::string puzzle = SLOW_12X12[state.range(0)];
    std::int64_t nodes = 0;
    for (auto _ : state) {
        // A new search for each iteration: one that has finished has no work left to time.
        const std::unique_ptr<SolverSearch> search =
            SolverSearch::create(puzzle, MODE_12X12, SudokuSolver::MAX_ANSWERS);
        search->finish();
        nodes = search->getNodeCount();
        benchmark::DoNotOptimize(search->getAnswers().size());
    }
    state.counters["givens"] = givens(puzzle);
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SolveSlow12x12)
    ->DenseRange(0, static_cast<int>(std::size(SLOW_12X12)) - 1)
    ->Unit(benchmark::kMillisecond);

// A short hill-climb for slow boards of the given size: reports the most nodes reached and
// the time of that board.
void BM_ClimbSlowBoards(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const SudokuShape& shape = SudokuShape::forMode(mode);
    // The score of the climb: the nodes a complete search of the board takes, up to the answer
    // limit. Unlike a time, it does not depend on the load of the machine, so two boards can be
    // compared fairly.
    const auto nodesOf = [mode](const std::string& puzzle) {
        const std::unique_ptr<SolverSearch> search =
            SolverSearch::create(puzzle, mode, SudokuSolver::MAX_ANSWERS);
        search->finish();
        return search->getNodeCount();
    };
    std::int64_t most = 0;
    std::string slowest;
    for (auto _ : state) {
        // Seeded inside the loop, so each iteration repeats the same climb, and each mode has a
        // seed of its own.
        std::mt19937 rng(static_cast<unsigned>(mode) + 5);
        for (int start = 0; start < (mode == MODE_12X12 ? 2 : 4); ++start) {
            const std::string solution = randomSolution(mode, rng);
            std::string puzzle(solution.size(), '0');
            // Between an eighth and roughly a third of the cells: 18 to 45 draws for 144 cells, 2
            // to 4 for 16.
            const int count =
                shape.getCellCount() / 8 + static_cast<int>(rng() % (shape.getCellCount() / 5));
            // The same cell can be drawn twice, so the board may get fewer givens than count.
            for (int i = 0; i < count; ++i) {
                const size_t cell = rng() % puzzle.size();
                puzzle[cell] = solution[cell];
            }
            std::int64_t best = nodesOf(puzzle);
            for (int round = 0; round < (mode == MODE_12X12 ? 40 : 100); ++round) {
                std::string next = puzzle;
                const size_t cell = rng() % next.size();
                // Three equally likely changes: empty a cell, restore it from the solution, or
                // write a random number. The last can contradict the solution and leave a board
                // with no answer, which is allowed, since proving that may also take many nodes.
                switch (rng() % 3) {
                    case 0:
                        next[cell] = '0';
                        break;
                    case 1:
                        next[cell] = solution[cell];
                        break;
                    default:
                        next[cell] = SudokuUtils::convertSudokuNumToStr(
                            1 + static_cast<int>(rng() % shape.getSide()))[0];
                }
                const std::int64_t nodes = nodesOf(next);
                // Equal scores are accepted too, so the climb can drift across boards of the same
                // cost instead of stopping at the first flat stretch.
                if (nodes >= best) {
                    best = nodes;
                    puzzle = next;
                }
            }
            // Keeps the best board over all starts, since each start climbs from a different
            // solution.
            if (best > most) {
                most = best;
                slowest = puzzle;
            }
        }
    }
    // The slowest board is solved once more on its own clock, after the loop, so slowest_ms covers
    // one solve and not the climb.
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SudokuSolver::solveSudokuPuzzle(slowest, mode).size());
    state.counters["most_nodes"] = static_cast<double>(most);
    state.counters["slowest_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
// A single iteration, because the result of interest is in the counters and a repeat would climb
// the same way again.
BENCHMARK(BM_ClimbSlowBoards)
    ->DenseRange(MODE_4X4, MODE_12X12)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Every position of a game played from each minimal puzzle by writing in the hinted number
// until the board is full or no hint is left.
const std::vector<std::string>& hintPositions(int mode) {
    static std::vector<std::vector<std::string>> all = [] {
        std::vector<std::vector<std::string>> positions(SUDOKU_MODE_COUNT);
        for (int m = MODE_4X4; m <= MODE_12X12; ++m) {
            // Taken by value, because the game is played on this copy and the shared set must stay
            // unchanged.
            for (std::string board : minimalSet(m).puzzles) {
                for (;;) {
                    // Stored before the hint is asked for, so the starting board and the final
                    // one, full or without a hint, are both included. A puzzle with 60 empty cells
                    // that is played to the end gives 61 positions.
                    positions[m].push_back(board);
                    int cell = -1;
                    int number = -1;
                    std::string row, line, group;
                    // A negative result ends the game; otherwise cell and number hold the move
                    // written below.
                    if (SudokuSolver::getSudokuPuzzleHints(board, m, cell, number, row, line,
                                                           group) < 0) {
                        break;
                    }
                    board[cell] = SudokuUtils::convertSudokuNumToStr(number)[0];
                }
            }
        }
        return positions;
    }();
    return all[mode];
}

void BM_Hint(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    // Fetched before the loop, so playing the games, and making the minimal puzzles on first use,
    // is not timed.
    const std::vector<std::string>& positions = hintPositions(mode);
    for (auto _ : state) {
        for (const std::string& board : positions) {
            // Fresh outputs for each call, so no text from the position before is carried over.
            // Creating them is part of the measured time.
            int cell = -1;
            int number = -1;
            std::string row, line, group;
            benchmark::DoNotOptimize(
                SudokuSolver::getSudokuPuzzleHints(board, mode, cell, number, row, line, group));
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    // The same inverted rate as in runSet(), here giving seconds per position.
    state.counters["time_per_position"] = benchmark::Counter(
        static_cast<double>(positions.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Hint)->DenseRange(MODE_4X4, MODE_12X12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
