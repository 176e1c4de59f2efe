#include "core/SudokuSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "engine/base/Log.h"

namespace {

constexpr int MAX_NUMBER = 12;

// Set bits of a candidate mask (12 bits) by table: the portable std::popcount may be a
// library call on targets without a population count instruction.
int countBits(int mask) {
    static constexpr auto table = [] {
        std::array<std::uint8_t, 1 << MAX_NUMBER> t{};
        for (int m = 1; m < (1 << MAX_NUMBER); ++m) {
            t[m] = static_cast<std::uint8_t>(t[m >> 1] + (m & 1));
        }
        return t;
    }();
    return table[mask & ((1 << MAX_NUMBER) - 1)];
}

bool isSingleBit(int mask) { return mask > 0 && (mask & (mask - 1)) == 0; }

int bitToNum(int bit) { return std::countr_zero(static_cast<unsigned>(bit)) + 1; }

// The candidates of a work grid value: its mask when open, 0 when filled (without a branch).
int openMask(int v) { return v & ~(v >> 31); }

char numToChar(int value) { return "0123456789ABC"[value]; }

// The placing step on a shape: the cell becomes -k, open peers lose bit k-1.
void placeNumber(int* grid, const SudokuShape& shape, int index, int k) {
    const int bit = 1 << (k - 1);
    grid[index] = -k;
    for (std::uint8_t peer : shape.getPeers(index)) {
        if (grid[peer] > 0) {
            grid[peer] &= ~bit;
        }
    }
}

// The search state of one node: the work grid plus, per unit, the numbers already placed in it
// (so that a clash is seen at the moment of placing) and the count of filled cells.
struct Work {
    std::array<int, SudokuShape::MAX_CELLS> cells;
    std::array<std::uint16_t, 3 * SudokuShape::MAX_SIDE> used;
    int filled;
    // Units changed since the counting propagation last looked at them (bit per unit).
    std::uint64_t dirty;
};

// Cells whose mask went down to one bit and still wait to be placed.
struct Pending {
    std::array<std::uint8_t, SudokuShape::MAX_CELLS> cells;
    int count = 0;
};

// The search: naked singles placed until none is left, then branching on the open cell with
// the fewest candidates (lowest index on ties), candidates ascending, each on a copy. That tree
// fixes which answers are found and in which order.
//
// Two things make it fast without changing either:
// - Singles are placed from a queue rather than in scanned batches; both reach the same fixed
//   point, or both a contradiction.
// - Before branching, a subtree's solutions are counted (up to two) by a stronger solver that
//   also places hidden singles, drops a subtree where a unit lost a number, and branches on a
//   number with two places when no cell has two candidates. A subtree without solutions is
//   skipped, and one with a single solution gives it directly: that is all the subtree would
//   add. Only subtrees with several solutions are walked node by node. The count relies on
//   every unit holding each number once, so it is used only when every filled cell holds a
//   number of the board (1 to n).
class Search {
public:
    Search(const SudokuShape& shape, std::vector<std::string>& answers, bool stopAtFirst,
           bool canCount)
        : shape_(shape),
          answers_(answers),
          stopAtFirst_(stopAtFirst),
          canCount_(canCount),
          cellCount_(shape.getCellCount()),
          fullMask_(shape.getFullMask()) {
        for (int cell = 0; cell < cellCount_; ++cell) {
            unitBits_[cell] = 0;
            for (int kind = 0; kind < 3; ++kind) {
                unitBits_[cell] |= std::uint64_t{1} << shape.getCellUnit(
                                       cell, static_cast<SudokuShape::UnitKind>(kind));
            }
        }
        allUnits_ = (std::uint64_t{1} << shape.getUnitCount()) - 1;
    }

    // Places bit in the cell; false on a contradiction (the number already in one of the
    // cell's units, or a peer left without candidates). New singles go to `pending`.
    bool place(Work& w, int cell, int bit, Pending& pending) const {
        const int row = shape_.getCellUnit(cell, SudokuShape::UNIT_ROW);
        const int line = shape_.getCellUnit(cell, SudokuShape::UNIT_LINE);
        const int group = shape_.getCellUnit(cell, SudokuShape::UNIT_GROUP);
        if ((w.used[row] | w.used[line] | w.used[group]) & bit) {
            return false;
        }
        w.used[row] |= bit;
        w.used[line] |= bit;
        w.used[group] |= bit;
        w.cells[cell] = -bitToNum(bit);
        ++w.filled;
        std::uint64_t dirty = unitBits_[cell];
        for (std::uint8_t peer : shape_.getPeers(cell)) {
            int v = w.cells[peer];
            if (openMask(v) & bit) {
                v &= ~bit;
                w.cells[peer] = v;
                dirty |= unitBits_[peer];
                if (v == 0) {
                    return false;
                }
                if ((v & (v - 1)) == 0) {
                    pending.cells[pending.count++] = peer;
                }
            }
        }
        w.dirty |= dirty;
        return true;
    }

    // A node whose grid has no clash and no empty cell; `pending` holds its naked singles.
    void run(Work& w, Pending& pending) {
        if (w.filled == cellCount_) {
            record(w);
            return;
        }
        if (isLimitReached()) {
            return;
        }
        if (!placeNakedSingles(w, pending)) {
            return;
        }
        if (w.filled == cellCount_) {
            record(w);
            return;
        }
        if (canCount_ && sinceCount_ >= countInterval_) {
            Work probe;
            copyWork(w, probe);
            probe.dirty = allUnits_;
            Pending none;
            found_ = 0;
            sinceCount_ = 0;
            count(probe, none);
            if (found_ < 2) {
                countInterval_ = FIRST_COUNT_INTERVAL;
                if (found_ == 1) {
                    record(first_);
                }
                return;
            }
            countInterval_ = std::min(countInterval_ * 2, MAX_COUNT_INTERVAL);
        }
        ++sinceCount_;
        const int branch = fewestCandidates(w);
        int candidates = w.cells[branch];
        while (candidates != 0) {
            const int bit = candidates & -candidates;
            candidates &= candidates - 1;
            Work child;
            copyWork(w, child);
            Pending childPending;
            if (place(child, branch, bit, childPending)) {
                run(child, childPending);
            }
        }
    }

private:
    bool placeNakedSingles(Work& w, Pending& pending) const {
        for (int i = 0; i < pending.count; ++i) {
            const int cell = pending.cells[i];
            if (w.cells[cell] > 0 && !place(w, cell, w.cells[cell], pending)) {
                return false;
            }
        }
        pending.count = 0;
        return true;
    }

    // Naked and hidden singles until neither is left; false on a contradiction, including a
    // unit in which some number has no place left.
    bool propagate(Work& w, Pending& pending) const {
        for (;;) {
            if (!placeNakedSingles(w, pending)) {
                return false;
            }
            if (w.filled == cellCount_) {
                return true;
            }
            if (w.dirty == 0) {
                return true;
            }
            std::uint64_t units = w.dirty;
            w.dirty = 0;
            while (units != 0) {
                const int unit = std::countr_zero(units);
                units &= units - 1;
                if (w.used[unit] == fullMask_) {
                    continue;
                }
                const auto cells = shape_.getUnitCells(unit);
                int once = 0;
                int twice = 0;
                for (std::uint8_t cell : cells) {
                    const int v = openMask(w.cells[cell]);
                    twice |= once & v;
                    once |= v;
                }
                if ((once | w.used[unit]) != fullMask_) {
                    return false;
                }
                int hidden = once & ~twice & ~w.used[unit];
                while (hidden != 0) {
                    const int bit = hidden & -hidden;
                    hidden &= hidden - 1;
                    if (w.used[unit] & bit) {
                        continue;
                    }
                    int at = -1;
                    for (std::uint8_t cell : cells) {
                        if (w.cells[cell] > 0 && (w.cells[cell] & bit)) {
                            at = cell;
                            break;
                        }
                    }
                    if (at < 0 || !place(w, at, bit, pending)) {
                        return false;
                    }
                }
            }
        }
    }

    // Counts the solutions below the grid into found_, stopping at two; keeps the first.
    void count(Work& w, Pending& pending) {
        if (!propagate(w, pending)) {
            return;
        }
        if (w.filled == cellCount_) {
            if (found_++ == 0) {
                copyWork(w, first_);
            }
            return;
        }
        // Branch on a cell with two candidates, else on a number with two places in a unit,
        // else on the cell with the fewest candidates.
        const int branch = fewestCandidates(w);
        if (countBits(w.cells[branch]) > 2) {
            int places[2];
            const int bit = findNumberWithTwoPlaces(w, places);
            if (bit != 0) {
                for (int place2 : places) {
                    if (found_ >= 2) {
                        break;
                    }
                    Work child;
                    copyWork(w, child);
                    Pending childPending;
                    if (place(child, place2, bit, childPending)) {
                        count(child, childPending);
                    }
                }
                return;
            }
        }
        int candidates = w.cells[branch];
        while (candidates != 0 && found_ < 2) {
            const int bit = candidates & -candidates;
            candidates &= candidates - 1;
            Work child;
            copyWork(w, child);
            Pending childPending;
            if (place(child, branch, bit, childPending)) {
                count(child, childPending);
            }
        }
    }

    // A number that has exactly two open places left in some unit: its bit, and the places.
    int findNumberWithTwoPlaces(const Work& w, int places[2]) const {
        for (int unit = 0; unit < shape_.getUnitCount(); ++unit) {
            const auto cells = shape_.getUnitCells(unit);
            int once = 0;
            int twice = 0;
            int thrice = 0;
            for (std::uint8_t cell : cells) {
                const int v = w.cells[cell];
                if (v > 0) {
                    thrice |= twice & v;
                    twice |= once & v;
                    once |= v;
                }
            }
            const int two = twice & ~thrice & ~w.used[unit];
            if (two != 0) {
                const int bit = two & -two;
                int found = 0;
                for (std::uint8_t cell : cells) {
                    if (w.cells[cell] > 0 && (w.cells[cell] & bit)) {
                        places[found++] = cell;
                    }
                }
                return bit;
            }
        }
        return 0;
    }

    // The open cell with the fewest candidates, the lowest index among equals.
    int fewestCandidates(const Work& w) const {
        int branch = -1;
        int fewest = MAX_NUMBER + 1;
        for (int cell = 0; cell < cellCount_; ++cell) {
            const int v = w.cells[cell];
            if (v > 0) {
                const int n = countBits(v);
                if (n < fewest) {
                    fewest = n;
                    branch = cell;
                    if (n <= 2) {
                        break;
                    }
                }
            }
        }
        return branch;
    }

    void copyWork(const Work& from, Work& to) const {
        std::copy_n(from.cells.begin(), cellCount_, to.cells.begin());
        to.used = from.used;
        to.filled = from.filled;
        to.dirty = from.dirty;
    }

    bool isLimitReached() const {
        return answers_.size() >= static_cast<size_t>(SudokuSolver::MAX_ANSWERS) ||
               (stopAtFirst_ && !answers_.empty());
    }

    void record(const Work& w) {
        std::string text;
        text.reserve(static_cast<size_t>(cellCount_));
        for (int i = 0; i < cellCount_; ++i) {
            const int k = -w.cells[i];
            if (k <= MAX_NUMBER) {
                text.push_back(numToChar(k));
            }
        }
        answers_.push_back(std::move(text));
    }

    const SudokuShape& shape_;
    std::vector<std::string>& answers_;
    const bool stopAtFirst_;
    const bool canCount_;
    const int cellCount_;
    const int fullMask_;
    // Counting where most subtrees hold several solutions (sparse boards) is wasted work, so
    // after the first node a count is made only every countInterval_ nodes; the interval
    // doubles while counts find several solutions and drops back when one cuts a subtree.
    static constexpr int FIRST_COUNT_INTERVAL = 8;
    static constexpr int MAX_COUNT_INTERVAL = 1 << 16;
    int countInterval_ = FIRST_COUNT_INTERVAL;
    int sinceCount_ = FIRST_COUNT_INTERVAL;
    int found_ = 0;
    Work first_;
    std::array<std::uint64_t, SudokuShape::MAX_CELLS> unitBits_;
    std::uint64_t allUnits_;
};

}  // namespace

std::vector<std::string> SudokuSolver::solveSudokuPuzzle(const std::string& puzzle, int mode) {
    std::vector<std::string> answers;
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const int count = shape.getCellCount();
    if (!shape.isValid() || puzzle.size() != static_cast<size_t>(count)) {
        return answers;
    }
    std::array<int, SudokuShape::MAX_CELLS> grid;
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
    if (answers.size() >= static_cast<size_t>(MAX_ANSWERS) || (stopAtFirst && !answers.empty())) {
        return;
    }

    // The grid has no clash and no empty cell. Bits outside the board's numbers are dropped
    // (the solver's own grids never have any); a cell left with none is a contradiction.
    const int count = shape.getCellCount();
    const int full = shape.getFullMask();
    Work w;
    w.used.fill(0);
    w.filled = 0;
    w.dirty = 0;
    Pending pending;
    bool inRange = true;
    for (int i = 0; i < count; ++i) {
        int v = grid[i];
        if (v < 0) {
            ++w.filled;
            inRange = inRange && -v <= shape.getSide();
            if (-v <= MAX_NUMBER) {
                const int bit = 1 << (-v - 1);
                for (int kind = 0; kind < 3; ++kind) {
                    w.used[shape.getCellUnit(i, static_cast<SudokuShape::UnitKind>(kind))] |= bit;
                }
            }
        } else {
            v &= full;
            if (v == 0) {
                return;
            }
            if (isSingleBit(v)) {
                pending.cells[pending.count++] = static_cast<std::uint8_t>(i);
            }
        }
        w.cells[i] = v;
    }
    Search search(shape, answers, stopAtFirst, inRange);
    search.run(w, pending);
    // The naked singles of the first node are placed into the caller's grid.
    std::copy_n(w.cells.begin(), count, grid);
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
            for (size_t b = a + 1; b < cells.size(); ++b) {
                if (grid[cells[b]] == v) {
                    return -1;
                }
            }
        }
    }
    return filled == count ? 0 : 1;
}

int SudokuSolver::getNumOneCount(int value) {
    return value > 0 ? std::popcount(static_cast<unsigned>(value)) : 0;
}

int SudokuSolver::flagToNum(int value) {
    return isSingleBit(value) && value <= (1 << (MAX_NUMBER - 1)) ? bitToNum(value) : 0;
}

std::vector<int> SudokuSolver::getOptionalNum(int mask, int side) {
    std::vector<int> numbers;
    const int last = std::min(side, 31);
    for (int k = 1; k <= last; ++k) {
        if (mask & (1 << (k - 1))) {
            numbers.push_back(k);
        }
    }
    return numbers;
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

void SudokuSolver::printSudoku(const int* grid, int side) {
    const std::string cells = sudokuToStr(grid, side);
    std::string text;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const size_t i = static_cast<size_t>(y * side + x);
            if (i < cells.size()) {
                text += cells[i];
            }
            text += '\t';
        }
        text += '\n';
    }
    cw::log("------->\n%s", text.c_str());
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
    std::stable_sort(units.begin(), units.end(), [](const UnitNumbers& a, const UnitNumbers& b) {
        return std::popcount(static_cast<unsigned>(a.held)) >
               std::popcount(static_cast<unsigned>(b.held));
    });
    int listed = 0;
    for (const UnitNumbers& unit : units) {
        const char* separator = " ";
        for (int k = 1; k <= MAX_NUMBER; ++k) {
            const int bit = 1 << (k - 1);
            if ((unit.held & bit) && !(listed & bit)) {
                // " 1, 2, 3": numbers as the board writes them, no comma after the last.
                *unit.text += separator + SudokuUtils::convertSudokuNumToStr(k);
                separator = ", ";
                listed |= bit;
            }
        }
    }
    cellIndex = single;
    number = flagToNum(grid[single]);
    return 0;
}
