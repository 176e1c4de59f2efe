/*
 * Turns a puzzle string into a grid of signed ints and reads from it either the solutions or the
 * next single step. Both string entry points fill the grid with full candidate masks and then
 * place the givens one by one, which strikes each given from its peers. For solutions, solveSudoku
 * first judges the grid with checkSudokuState, places the naked singles into the caller's grid and
 * leaves the branching to SolverSearch. The hint finder does not solve: it looks for hidden
 * singles first and for a naked one after that.
 */
#include "core/SudokuSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "core/CandidateBits.h"
#include "core/SolutionCounter.h"
#include "core/SolverSearch.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "engine/base/Log.h"

namespace {

using CandidateBits::bitToNum;
using CandidateBits::isSingleBit;

// Equals SudokuShape::MAX_SIDE, not the side of the board in hand, so a 9 given on a 6x6 board is
// still placed as -9, and the hint finder has to mask its bit out.
constexpr int MAX_NUMBER = 12;

// The placing step on a shape: the cell becomes -k, open peers lose bit k-1.
void placeNumber(int* grid, const SudokuShape& shape, int index, int k) {
    const int bit = 1 << (k - 1);
    grid[index] = -k;
    for (std::uint8_t peer : shape.getPeers(index)) {
        // Filled peers must be skipped, because clearing a bit in a negative value changes the
        // number: with k = 3, ~4 would turn a peer's -3 into -7. An open peer loses just the one
        // bit, 7 becoming 3, and a repeated given stays visible to checkSudokuState.
        if (grid[peer] > 0) {
            grid[peer] &= ~bit;
        }
    }
}

}  // namespace

std::vector<std::string> SudokuSolver::solveSudokuPuzzle(const std::string& puzzle, int mode) {
    std::vector<std::string> answers;
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const int count = shape.getCellCount();
    // The empty shape has a cell count of 0, which an empty puzzle would match, so the length test
    // alone does not catch an unknown mode.
    if (!shape.isValid() || puzzle.size() != static_cast<size_t>(count)) {
        return answers;
    }
    std::array<int, SudokuShape::MAX_CELLS> grid;
    // The masks must all be in place before the first given: filling cell by cell would hand later
    // cells back the candidates that earlier givens took away.
    std::fill_n(grid.begin(), count, shape.getFullMask());
    for (int i = 0; i < count; ++i) {
        const int k = SudokuUtils::convertSudokuCharToNum(puzzle[i]);
        if (k >= 1 && k <= MAX_NUMBER) {
            placeNumber(grid.data(), shape, i, k);
        }
    }
    solveSudoku(grid.data(), shape.getSide(), shape.getGroupWidth(), shape.getGroupHeight(),
                answers, false);
    return answers;
}

void SudokuSolver::setSudokuNum(int* grid, int side, int index, int k, int groupWidth,
                                int groupHeight) {
    SudokuShape scratch;
    const SudokuShape& shape = SudokuShape::forGeometry(side, groupWidth, groupHeight, scratch);
    // An impossible geometry has 0 cells, so no index passes and the grid is left alone.
    if (k < 1 || k > MAX_NUMBER || index < 0 || index >= shape.getCellCount()) {
        return;
    }
    placeNumber(grid, shape, index, k);
}

void SudokuSolver::solveSudoku(int* grid, int side, int groupWidth, int groupHeight,
                               std::vector<std::string>& answers, bool stopAtFirst) {
    SudokuShape scratch;
    const SudokuShape& shape = SudokuShape::forGeometry(side, groupWidth, groupHeight, scratch);
    const int state = checkSudokuState(grid, side, groupWidth, groupHeight);
    if (state == -1) {
        return;
    }
    if (state == 0) {
        answers.push_back(sudokuToStr(grid, side));
        return;
    }
    // Answers already in the caller's list count towards the limit. Past this line at least one
    // more is wanted: 5 known solutions leave 8 - 5 = 3, and with stopAtFirst the list is empty
    // here.
    if (answers.size() >= static_cast<size_t>(MAX_ANSWERS) || (stopAtFirst && !answers.empty())) {
        return;
    }

    // The naked singles of the first node are placed into the caller's grid.
    SolutionCounter rules(shape);
    SolutionCounter::Board first;
    if (!rules.initBoard(first, grid)) {
        return;
    }
    rules.placeNakedSingles(first);
    // Must precede the search, which is handed this same grid and so starts from the placed
    // singles.
    std::copy_n(first.cells.begin(), shape.getCellCount(), grid);

    const int wanted = stopAtFirst ? 1 : MAX_ANSWERS - static_cast<int>(answers.size());
    SolverSearch search(shape, grid, wanted);
    search.finish();
    answers.insert(answers.end(), search.getAnswers().begin(), search.getAnswers().end());
}

int SudokuSolver::checkSudokuState(const int* grid, int side, int groupWidth, int groupHeight) {
    SudokuShape scratch;
    const SudokuShape& shape = SudokuShape::forGeometry(side, groupWidth, groupHeight, scratch);
    if (!shape.isValid()) {
        return -1;
    }
    const int count = shape.getCellCount();
    int filled = 0;
    for (int i = 0; i < count; ++i) {
        if (grid[i] == 0) {
            return -1;
        }
        filled += grid[i] < 0;
    }
    for (int unit = 0; unit < shape.getUnitCount(); ++unit) {
        const auto cells = shape.getUnitCells(unit);
        for (size_t a = 0; a < cells.size(); ++a) {
            const int v = grid[cells[a]];
            if (v >= 0) {
                continue;
            }
            // Starting at a + 1 meets each pair of a unit once. Open cells need no test here, as a
            // positive mask cannot equal the negative v.
            for (size_t b = a + 1; b < cells.size(); ++b) {
                if (grid[cells[b]] == v) {
                    return -1;
                }
            }
        }
    }
    return filled == count ? 0 : 1;
}

int SudokuSolver::flagToNum(int value) {
    // 4 gives 3, 6 has two bits and gives 0, and 4096, the bit of 13, is cut off by the upper
    // bound of 2048.
    return isSingleBit(value) && value <= (1 << (MAX_NUMBER - 1)) ? bitToNum(value) : 0;
}

std::string SudokuSolver::sudokuToStr(const int* grid, int side) {
    std::string text;
    if (side <= 0) {
        return text;
    }
    for (int i = 0; i < side * side; ++i) {
        const int v = grid[i];
        text += SudokuUtils::convertSudokuNumToStr(v < 0 ? -v : flagToNum(v));
    }
    return text;
}

int SudokuSolver::getSudokuPuzzleHints(const std::string& puzzle, int mode, int& cellIndex,
                                       int& number, std::string& rowText, std::string& lineText,
                                       std::string& groupText) {
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const int n = shape.getSide();
    const int count = shape.getCellCount();
    const int full = shape.getFullMask();
    if (puzzle.size() != static_cast<size_t>(count)) {
        return -1;
    }
    std::array<int, SudokuShape::MAX_CELLS> grid;
    std::fill_n(grid.begin(), count, full);
    for (int i = 0; i < count; ++i) {
        const int k = SudokuUtils::convertSudokuCharToNum(puzzle[i]);
        if (k >= 1 && k <= MAX_NUMBER) {
            placeNumber(grid.data(), shape, i, k);
        }
    }

    // What the other cells of a unit can still hold or already hold.
    const auto unionOfOthers = [&](int unit, int cell) {
        int bits = 0;
        for (std::uint8_t other : shape.getUnitCells(unit)) {
            if (other != cell) {
                const int v = grid[other];
                bits |= v < 0 ? 1 << (-v - 1) : v;
            }
        }
        return bits;
    };

    // Hidden singles: a number that no other cell of the row, line or group can take. Numbers
    // above the board's side (only possible on a malformed board) do not count.
    for (int cell = 0; cell < count; ++cell) {
        if (grid[cell] < 1) {
            continue;
        }
        for (int kind = 0; kind < 3; ++kind) {
            const int unit = shape.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind));
            const int bits = unionOfOthers(unit, cell) & full;
            // With n - 1 of the n bits present, exactly one number is missing from the other
            // cells. On a 6x6 board full is 63; if the others make 59, five bits are set and 63 &
            // ~59 = 4, the number 3.
            if (std::popcount(static_cast<unsigned>(bits)) == n - 1) {
                cellIndex = cell;
                number = flagToNum(full & ~bits);
                return kind + 1;
            }
        }
    }

    // Naked single: the first open cell with one candidate.
    int single = -1;
    for (int cell = 0; cell < count; ++cell) {
        if (isSingleBit(grid[cell])) {
            single = cell;
            break;
        }
    }
    if (single < 0) {
        return -1;
    }

    // The numbers each unit of the cell holds; every number is told once, by the fullest unit
    // holding it (row before line before group on equal counts).
    struct UnitNumbers {
        int held = 0;
        std::string* text = nullptr;
    };
    std::array<UnitNumbers, 3> units;
    std::string* texts[3] = {&rowText, &lineText, &groupText};
    for (int kind = 0; kind < 3; ++kind) {
        const int unit = shape.getCellUnit(single, static_cast<SudokuShape::UnitKind>(kind));
        for (std::uint8_t other : shape.getUnitCells(unit)) {
            if (grid[other] < 0) {
                units[kind].held |= 1 << (-grid[other] - 1);
            }
        }
        units[kind].text = texts[kind];
    }
    // The sort has to be stable, as ties keep the row, line, group order. Each text pointer
    // travels with its set, so the numbers still reach the right text.
    std::stable_sort(units.begin(), units.end(), [](const UnitNumbers& a, const UnitNumbers& b) {
        return std::popcount(static_cast<unsigned>(a.held)) >
               std::popcount(static_cast<unsigned>(b.held));
    });
    int listed = 0;
    for (const UnitNumbers& unit : units) {
        const char* separator = " ";
        for (int k = 1; k <= MAX_NUMBER; ++k) {
            const int bit = 1 << (k - 1);
            // A number already listed by a fuller unit is left out: a row holding 1, 2, 3 and a
            // group holding 2, 5 give " 1, 2, 3" and " 5".
            if ((unit.held & bit) && !(listed & bit)) {
                // " 1, 2, 3": numbers as the board writes them, no comma after the last.
                unit.text->append(separator).append(SudokuUtils::convertSudokuNumToStr(k));
                separator = ", ";
                listed |= bit;
            }
        }
    }
    cellIndex = single;
    number = flagToNum(grid[single]);
    return 0;
}
