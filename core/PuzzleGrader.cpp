/*
 * Plays a sudoku forward by logic alone and tallies the kinds of step that took, which gives the
 * puzzle its grade. A board is two parallel arrays, the numbers in values_ and a bit mask of open
 * candidates per cell in cands_, and the find functions read both without changing them. The
 * grading path runs from setPuzzle to solve, which asks findNextStep for a finding, counts it and
 * hands it to applyFinding, until the board is full or nothing is found. The finders here return a
 * finding only when it fills a cell or removes a candidate, and the loop in solve depends on that
 * to end. After a stall, isConsistent tells a puzzle that is merely too hard from one that
 * contradicts itself.
 */
#include "core/PuzzleGrader.h"

#include <bit>

#include "core/CandidateBits.h"
#include "core/SudokuDefines.h"
#include "core/SudokuUtils.h"
#include "core/TechniqueTable.h"

namespace {

using CandidateBits::bitOf;
using CandidateBits::lowestNumber;

int bitCount(unsigned mask) { return std::popcount(mask); }

// Number of the lowest set bit (bit k-1 -> k).

// Calls fn(indices) for every k-element subset of 0..count-1 in lexicographic order;
// stops early when fn returns true.
template <typename Fn>
bool forEachCombination(int count, int k, Fn&& fn) {
    // An empty range ends here, so callers can pass however many cells or numbers passed their
    // filter without checking the count first.
    if (k > count || k <= 0) {
        return false;
    }
    // Four slots hold the largest subset in use, a quad or jellyfish, so k must not exceed 4.
    int idx[4];
    for (int i = 0; i < k; ++i) {
        idx[i] = i;
    }
    while (true) {
        if (fn(idx)) {
            return true;
        }
        // Finds the rightmost index that can still grow. With count 5 and k 3, after 0 3 4 the
        // last two are at their limits (4 and 3), so index 0 becomes 1 and the rest restart right
        // behind it, giving 1 2 3.
        int i = k - 1;
        while (i >= 0 && idx[i] == count - k + i) {
            --i;
        }
        // With every index at its limit, the last subset has been tried.
        if (i < 0) {
            return false;
        }
        ++idx[i];
        for (int j = i + 1; j < k; ++j) {
            idx[j] = idx[j - 1] + 1;
        }
    }
}

// Per board, whether two cells share a unit: cells x cells flags, built once.
const std::vector<char>& peerTable(int mode) {
    // The first call fills the tables for all modes. They live as long as the program, so a grader
    // can keep a bare pointer into them.
    static const std::array<std::vector<char>, SUDOKU_MODE_COUNT + 1> tables = [] {
        std::array<std::vector<char>, SUDOKU_MODE_COUNT + 1> out;
        for (int m = 0; m <= SUDOKU_MODE_COUNT; ++m) {
            const SudokuShape& shape = SudokuShape::forMode(m);
            const int cells = shape.getCellCount();
            // The one spare element keeps the vector from being empty on a shape without cells, so
            // data() still points at real storage.
            out[m].assign(static_cast<size_t>(cells) * cells + 1, 0);
            for (int a = 0; a < cells; ++a) {
                for (int b : shape.getPeers(a)) {
                    out[m][a * cells + b] = 1;
                }
            }
        }
        return out;
    }();
    // Any mode out of range shares the extra last slot, so the index stays inside the array.
    return tables[mode >= 0 && mode < SUDOKU_MODE_COUNT ? mode : SUDOKU_MODE_COUNT];
}

}  // namespace

// Starts as an empty board with every number possible in every cell. The peer table is laid out
// row by row for this mode's cell count, so peer_ and cells_ have to come from the same mode.
PuzzleGrader::PuzzleGrader(int mode) : shape_(SudokuShape::forMode(mode)) {
    side_ = shape_.getSide();
    cells_ = shape_.getCellCount();
    full_ = static_cast<std::uint16_t>(shape_.getFullMask());
    unitCount_ = shape_.getUnitCount();
    peer_ = peerTable(mode).data();
    values_.assign(cells_, 0);
    cands_.assign(cells_, full_);
}

// Givens go in one by one through place, which strips their numbers from the peers' candidates.
// Success means only that no two givens clash: a cell may already be left without a candidate, and
// that shows up later in isConsistent.
bool PuzzleGrader::setPuzzle(const std::string& puzzle) {
    values_.assign(cells_, 0);
    cands_.assign(cells_, full_);
    if (cells_ == 0 || static_cast<int>(puzzle.size()) != cells_) {
        return false;
    }
    for (int i = 0; i < cells_; ++i) {
        const int v = SudokuUtils::convertSudokuCharToNum(puzzle[i]);
        // Each failure path clears the board again, because givens read before the bad one have
        // already been placed.
        if (v < 0 || v > side_) {
            values_.assign(cells_, 0);
            cands_.assign(cells_, full_);
            return false;
        }
        if (v == 0) {
            continue;
        }
        // Looking at the numbers placed so far is enough: of two equal givens in a unit, the
        // second one read meets the first.
        for (int p : shape_.getPeers(i)) {
            if (values_[p] == v) {
                values_.assign(cells_, 0);
                cands_.assign(cells_, full_);
                return false;
            }
        }
        place(i, v);
    }
    return true;
}

// The mask is ANDed in, so a candidate already ruled out cannot come back this way, and a mask
// with nothing in common leaves the cell without candidates. Filled cells are skipped because
// their mask has to stay 0.
void PuzzleGrader::setCandidateMask(int cell, int mask) {
    if (cell >= 0 && cell < cells_ && values_[cell] == 0) {
        cands_[cell] = static_cast<std::uint16_t>(cands_[cell] & mask);
    }
}

// Does not check that the number is allowed here; callers see to that. Clearing the cell's own
// mask and the number's bit in its peers together keeps cands_ in step with values_, which the
// finders rely on.
void PuzzleGrader::place(int cell, int number) {
    values_[cell] = number;
    cands_[cell] = 0;
    const auto bit = static_cast<std::uint16_t>(bitOf(number));
    for (int p : shape_.getPeers(cell)) {
        cands_[p] = static_cast<std::uint16_t>(cands_[p] & ~bit);
    }
}

std::string PuzzleGrader::getGridStr() const {
    std::string out;
    out.reserve(cells_);
    for (int i = 0; i < cells_; ++i) {
        out += SudokuUtils::convertSudokuNumToStr(values_[i]);
    }
    return out;
}

// A board without cells counts as not full, so it can never be graded as solved.
bool PuzzleGrader::isFull() const {
    for (int v : values_) {
        if (v == 0) {
            return false;
        }
    }
    return cells_ > 0;
}

// Looks for dead ends, not for equal numbers in a unit, which setPuzzle and place keep out.
bool PuzzleGrader::isConsistent() const {
    for (int i = 0; i < cells_; ++i) {
        if (values_[i] == 0 && cands_[i] == 0) {
            return false;
        }
    }
    for (int u = 0; u < unitCount_; ++u) {
        unsigned covered = 0;
        for (int c : unit(u)) {
            covered |= values_[c] != 0 ? bitOf(values_[c]) : cands_[c];
        }
        // Placed numbers and open candidates together must cover the whole unit. On 9x9 the full
        // mask is 0x1FF; if 5 has no place left, its bit 0x10 is missing, the union is 0x1EF and
        // the board is contradictory.
        if (covered != full_) {
            return false;
        }
    }
    return true;
}

std::optional<PuzzleFinding> PuzzleGrader::findHiddenSingle() const {
    // Groups first: a number's one place in a box is the easiest single to see.
    for (int k = 0; k < unitCount_; ++k) {
        // Rotates the unit order so that the groups, which start at 2 * side_, come before rows
        // and lines. With 27 units on 9x9, k = 0 gives unit 18 and k = 9 wraps round to unit 0.
        const int u = (k + 2 * side_) % unitCount_;
        // once: numbers seen in exactly one open cell so far; twice: in more.
        unsigned once = 0;
        unsigned twice = 0;
        unsigned placed = 0;
        for (int c : unit(u)) {
            if (values_[c] != 0) {
                placed |= bitOf(values_[c]);
                continue;
            }
            // twice has to be updated before once takes in this cell, or every candidate would
            // look repeated. Masks 011 and 110 leave once = 111 and twice = 010, so 1 and 3 have a
            // single place and 2 does not.
            twice |= once & cands_[c];
            once |= cands_[c];
        }
        const unsigned single = once & ~twice & ~placed;
        if (single == 0) {
            continue;
        }
        // If several numbers are single in this unit, the smallest is reported; the others are
        // still there for the next call.
        const int number = lowestNumber(single);
        for (int c : unit(u)) {
            if (values_[c] == 0 && (cands_[c] & bitOf(number)) != 0) {
                PuzzleFinding f;
                f.technique = PuzzleTechnique::HIDDEN_SINGLE;
                f.units = {u};
                f.cells = {c};
                f.number = number;
                return f;
            }
        }
    }
    return std::nullopt;
}

std::optional<PuzzleFinding> PuzzleGrader::findNakedSingle() const {
    for (int i = 0; i < cells_; ++i) {
        // A cell with no candidates at all does not match here; it is left for isConsistent to
        // report.
        if (values_[i] == 0 && bitCount(cands_[i]) == 1) {
            PuzzleFinding f;
            f.technique = PuzzleTechnique::NAKED_SINGLE;
            f.cells = {i};
            f.number = lowestNumber(cands_[i]);
            return f;
        }
    }
    return std::nullopt;
}

// When all places for a number in a group lie on one row or line, the number must end up there, so
// the rest of that row or line loses it. If a group has 5 in just two cells of the same row, 5
// goes from that row's cells in the other groups.
std::optional<PuzzleFinding> PuzzleGrader::findPointing() const {
    for (int g = 2 * side_; g < 3 * side_; ++g) {
        for (int d = 1; d <= side_; ++d) {
            std::array<int, SudokuShape::MAX_SIDE> where;
            int count = 0;
            for (int c : unit(g)) {
                if (values_[c] == 0 && (cands_[c] & bitOf(d)) != 0) {
                    where[count++] = c;
                }
            }
            // One place is a hidden single, a simpler step, and none means the number is already
            // placed or has nowhere to go.
            if (count < 2) {
                continue;
            }
            for (int kind = 0; kind < 2; ++kind) {
                const int line = unitOf(where[0], kind);
                bool same = true;
                for (int i = 0; i < count; ++i) {
                    const int c = where[i];
                    same = same && unitOf(c, kind) == line;
                }
                if (!same) {
                    continue;
                }
                PuzzleFinding f;
                for (int c : unit(line)) {
                    if (unitOf(c, 2) != g && values_[c] == 0 && (cands_[c] & bitOf(d)) != 0) {
                        f.eliminations.emplace_back(c, d);
                    }
                }
                // A pattern that removes nothing is passed over and the search goes on. Returning
                // it would leave the board unchanged, and solve would find the same step again
                // without end.
                if (!f.eliminations.empty()) {
                    f.technique = PuzzleTechnique::POINTING;
                    f.units = {g, line};
                    f.cells.assign(where.begin(), where.begin() + count);
                    f.number = d;
                    return f;
                }
            }
        }
    }
    return std::nullopt;
}

// The mirror of findPointing: a number confined to one group within a row or line must be placed
// in that overlap, so the group's other cells lose it.
std::optional<PuzzleFinding> PuzzleGrader::findClaiming() const {
    for (int u = 0; u < 2 * side_; ++u) {
        for (int d = 1; d <= side_; ++d) {
            std::array<int, SudokuShape::MAX_SIDE> where;
            int count = 0;
            for (int c : unit(u)) {
                if (values_[c] == 0 && (cands_[c] & bitOf(d)) != 0) {
                    where[count++] = c;
                }
            }
            if (count < 2) {
                continue;
            }
            const int g = unitOf(where[0], 2);
            bool same = true;
            for (int i = 0; i < count; ++i) {
                const int c = where[i];
                same = same && unitOf(c, 2) == g;
            }
            if (!same) {
                continue;
            }
            // Units below side_ are rows and the next side_ are lines. The kind is needed to leave
            // out the group's cells that lie on u itself, as they are the ones holding the
            // pattern.
            const int kind = u < side_ ? 0 : 1;
            PuzzleFinding f;
            for (int c : unit(g)) {
                if (unitOf(c, kind) != u && values_[c] == 0 && (cands_[c] & bitOf(d)) != 0) {
                    f.eliminations.emplace_back(c, d);
                }
            }
            if (!f.eliminations.empty()) {
                f.technique = PuzzleTechnique::CLAIMING;
                f.units = {u, g};
                f.cells.assign(where.begin(), where.begin() + count);
                f.number = d;
                return f;
            }
        }
    }
    return std::nullopt;
}

// Looks for `size` cells of a unit whose candidates together are exactly `size` numbers. Those
// cells use the numbers up, so the unit's other cells lose them. Cells {1,2}, {2,3} and {1,3} make
// a triple on 1, 2 and 3 though none of them holds all three.
std::optional<PuzzleFinding> PuzzleGrader::findNakedSubset(int size) const {
    for (int u = 0; u < unitCount_; ++u) {
        std::vector<int> open;
        for (int c : unit(u)) {
            // A cell with more than `size` candidates could never fit in the subset, and one with
            // a single candidate is a naked single.
            if (values_[c] == 0 && bitCount(cands_[c]) >= 2 && bitCount(cands_[c]) <= size) {
                open.push_back(c);
            }
        }
        std::optional<PuzzleFinding> found;
        forEachCombination(static_cast<int>(open.size()), size, [&](const int* idx) {
            unsigned all = 0;
            for (int i = 0; i < size; ++i) {
                all |= cands_[open[idx[i]]];
            }
            // More numbers than cells proves nothing. Fewer is a contradiction rather than a
            // subset, and is not reported here.
            if (bitCount(all) != size) {
                return false;
            }
            PuzzleFinding f;
            for (int c : unit(u)) {
                bool inSubset = false;
                for (int i = 0; i < size; ++i) {
                    inSubset = inSubset || open[idx[i]] == c;
                }
                if (inSubset || values_[c] != 0) {
                    continue;
                }
                // Each round takes the lowest candidate, and m &= m - 1 then clears that bit.
                for (unsigned m = cands_[c] & all; m != 0; m &= m - 1) {
                    f.eliminations.emplace_back(c, lowestNumber(m));
                }
            }
            if (f.eliminations.empty()) {
                return false;
            }
            f.technique = size == 2   ? PuzzleTechnique::NAKED_PAIR
                          : size == 3 ? PuzzleTechnique::NAKED_TRIPLE
                                      : PuzzleTechnique::NAKED_QUAD;
            f.units = {u};
            for (int i = 0; i < size; ++i) {
                f.cells.push_back(open[idx[i]]);
            }
            found = std::move(f);
            return true;
        });
        if (found) {
            return found;
        }
    }
    return std::nullopt;
}

// The counterpart of findNakedSubset, with cells and numbers swapped: `size` numbers that fit in
// only `size` cells of a unit fill those cells, so all other candidates leave them. If 4 and 7 fit
// only in the cells at positions 1 and 5, where is 100010 in binary and those two cells keep
// nothing but 4 and 7.
std::optional<PuzzleFinding> PuzzleGrader::findHiddenSubset(int size) const {
    for (int u = 0; u < unitCount_; ++u) {
        const auto cellsOf = unit(u);
        // For each open number of the unit, the positions (bit k = k-th cell) holding it.
        std::vector<int> numbers;
        std::vector<unsigned> positions;
        for (int d = 1; d <= side_; ++d) {
            unsigned pos = 0;
            bool placed = false;
            for (int k = 0; k < side_; ++k) {
                placed = placed || values_[cellsOf[k]] == d;
                if (values_[cellsOf[k]] == 0 && (cands_[cellsOf[k]] & bitOf(d)) != 0) {
                    pos |= 1u << k;
                }
            }
            // Numbers already on the unit are left out, as are those with one place, which are
            // hidden singles, and those with too many places to fit.
            if (!placed && bitCount(pos) >= 2 && bitCount(pos) <= size) {
                numbers.push_back(d);
                positions.push_back(pos);
            }
        }
        std::optional<PuzzleFinding> found;
        forEachCombination(static_cast<int>(numbers.size()), size, [&](const int* idx) {
            unsigned where = 0;
            unsigned keep = 0;
            for (int i = 0; i < size; ++i) {
                where |= positions[idx[i]];
                keep |= bitOf(numbers[idx[i]]);
            }
            if (bitCount(where) != size) {
                return false;
            }
            PuzzleFinding f;
            for (unsigned w = where; w != 0; w &= w - 1) {
                const int c = cellsOf[std::countr_zero(w)];
                f.cells.push_back(c);
                for (unsigned m = cands_[c] & ~keep; m != 0; m &= m - 1) {
                    f.eliminations.emplace_back(c, lowestNumber(m));
                }
            }
            if (f.eliminations.empty()) {
                return false;
            }
            f.technique = size == 2   ? PuzzleTechnique::HIDDEN_PAIR
                          : size == 3 ? PuzzleTechnique::HIDDEN_TRIPLE
                                      : PuzzleTechnique::HIDDEN_QUAD;
            f.units = {u};
            found = std::move(f);
            return true;
        });
        if (found) {
            return found;
        }
    }
    return std::nullopt;
}

// Rows are tried as base for every number before lines are, so a fish based on rows is the one
// reported when both exist.
std::optional<PuzzleFinding> PuzzleGrader::findFish(int size) const {
    if (auto f = findFishIn(size, true)) {
        return f;
    }
    return findFishIn(size, false);
}

// Takes `size` base units in which number d fits only in the same `size` crossing units. Each base
// needs its own d in a different cover, so the covers' d are all spent there and their other cells
// lose it. On 9x9, if 5 fits rows 2 and 6 only at positions 1 and 7, both masks are 0x82 and units
// 10 and 16 lose 5 outside those rows.
std::optional<PuzzleFinding> PuzzleGrader::findFishIn(int size, bool rowsAsBase) const {
    const int baseOffset = rowsAsBase ? 0 : side_;
    const int coverOffset = rowsAsBase ? side_ : 0;
    for (int d = 1; d <= side_; ++d) {
        std::vector<int> bases;
        std::vector<unsigned> spots;  // bit k: the base unit's k-th cell holds d
        for (int b = 0; b < side_; ++b) {
            unsigned pos = 0;
            const auto cellsOf = unit(baseOffset + b);
            for (int k = 0; k < side_; ++k) {
                if (values_[cellsOf[k]] == 0 && (cands_[cellsOf[k]] & bitOf(d)) != 0) {
                    pos |= 1u << k;
                }
            }
            // A base that already has d gets an empty mask and drops out here.
            if (bitCount(pos) >= 2 && bitCount(pos) <= size) {
                bases.push_back(b);
                spots.push_back(pos);
            }
        }
        std::optional<PuzzleFinding> found;
        forEachCombination(static_cast<int>(bases.size()), size, [&](const int* idx) {
            unsigned covers = 0;
            for (int i = 0; i < size; ++i) {
                covers |= spots[idx[i]];
            }
            if (bitCount(covers) != size) {
                return false;
            }
            PuzzleFinding f;
            for (unsigned m = covers; m != 0; m &= m - 1) {
                // Turns a position in the base into a crossing unit, which holds only while the
                // k-th cell of a row lies on line k and the k-th cell of a line on row k.
                const int cover = coverOffset + std::countr_zero(m);
                for (int c : unit(cover)) {
                    // unitOf numbers units across all kinds, while bases holds offsets from 0, so
                    // baseOffset is taken off before comparing.
                    const int base = unitOf(c, rowsAsBase ? 0 : 1) - baseOffset;
                    bool inBase = false;
                    for (int i = 0; i < size; ++i) {
                        inBase = inBase || bases[idx[i]] == base;
                    }
                    if (inBase) {
                        if (values_[c] == 0 && (cands_[c] & bitOf(d)) != 0) {
                            f.cells.push_back(c);
                        }
                    } else if (values_[c] == 0 && (cands_[c] & bitOf(d)) != 0) {
                        f.eliminations.emplace_back(c, d);
                    }
                }
            }
            if (f.eliminations.empty()) {
                return false;
            }
            f.technique = size == 2   ? PuzzleTechnique::X_WING
                          : size == 3 ? PuzzleTechnique::SWORDFISH
                                      : PuzzleTechnique::JELLYFISH;
            // The bases are listed before the covers, so the first `size` entries of units are the
            // bases.
            for (int i = 0; i < size; ++i) {
                f.units.push_back(baseOffset + bases[idx[i]]);
            }
            for (unsigned m = covers; m != 0; m &= m - 1) {
                f.units.push_back(coverOffset + std::countr_zero(m));
            }
            f.number = d;
            found = std::move(f);
            return true;
        });
        if (found) {
            return found;
        }
    }
    return std::nullopt;
}

// Joins a pivot with two numbers to two peers that each share a different one of them and have a
// third number z in common. Whichever number the pivot takes, one wing is left with z, so a cell
// that sees both wings cannot be z.
std::optional<PuzzleFinding> PuzzleGrader::findXYWing() const {
    for (int pivot = 0; pivot < cells_; ++pivot) {
        const unsigned pm = cands_[pivot];
        if (values_[pivot] != 0 || bitCount(pm) != 2) {
            continue;
        }
        for (int a : shape_.getPeers(pivot)) {
            const unsigned am = cands_[a];
            // Exactly one shared number is needed: with two, the wing is the pivot's own pair
            // again, and with none it does not react to the pivot.
            if (values_[a] != 0 || bitCount(am) != 2 || bitCount(am & pm) != 1) {
                continue;
            }
            const unsigned z = am & ~pm;
            // With pivot {1,2} and a = {1,3}, z is 3 and the second wing has to be exactly {2,3}.
            const unsigned want = (pm & ~am) | z;  // the other pivot number with z
            for (int b : shape_.getPeers(pivot)) {
                if (b == a || values_[b] != 0 || cands_[b] != want) {
                    continue;
                }
                PuzzleFinding f;
                const int number = lowestNumber(z);
                for (int c : shape_.getPeers(a)) {
                    if (c != b && c != pivot && sees(c, b) && values_[c] == 0 &&
                        (cands_[c] & z) != 0) {
                        f.eliminations.emplace_back(c, number);
                    }
                }
                if (!f.eliminations.empty()) {
                    f.technique = PuzzleTechnique::XY_WING;
                    f.cells = {pivot, a, b};
                    f.number = number;
                    return f;
                }
            }
        }
    }
    return std::nullopt;
}

// Like findXYWing, but the pivot holds z as well, as in pivot {1,2,3} with wings {1,3} and {2,3}.
// One of the three cells must be 3, possibly the pivot, so a cell loses 3 only if it sees all
// three.
std::optional<PuzzleFinding> PuzzleGrader::findXYZWing() const {
    for (int pivot = 0; pivot < cells_; ++pivot) {
        const unsigned pm = cands_[pivot];
        if (values_[pivot] != 0 || bitCount(pm) != 3) {
            continue;
        }
        for (int a : shape_.getPeers(pivot)) {
            const unsigned am = cands_[a];
            if (values_[a] != 0 || bitCount(am) != 2 || (am & ~pm) != 0) {
                continue;
            }
            for (int b : shape_.getPeers(pivot)) {
                const unsigned bm = cands_[b];
                // b <= a makes each pair of wings come up once. Two pairs from the pivot's three
                // numbers that together cover all three share exactly one number, so z below is a
                // single bit.
                if (b <= a || values_[b] != 0 || bitCount(bm) != 2 || (bm & ~pm) != 0 ||
                    (am | bm) != pm) {
                    continue;
                }
                const unsigned z = am & bm;
                const int number = lowestNumber(z);
                PuzzleFinding f;
                for (int c : shape_.getPeers(pivot)) {
                    if (c != a && c != b && sees(c, a) && sees(c, b) && values_[c] == 0 &&
                        (cands_[c] & z) != 0) {
                        f.eliminations.emplace_back(c, number);
                    }
                }
                if (!f.eliminations.empty()) {
                    f.technique = PuzzleTechnique::XYZ_WING;
                    f.cells = {pivot, a, b};
                    f.number = number;
                    return f;
                }
            }
        }
    }
    return std::nullopt;
}

// The choice and order of techniques lie in TechniqueTable, so a change there can change the
// grades given here.
std::optional<PuzzleFinding> PuzzleGrader::findNextStep() const {
    return TechniqueTable::findStep(*this, TechniqueUse::GRADER, false);
}

// Trusts the finding's logic and checks only ranges and that the target cell is open. Eliminations
// aimed at a filled cell do nothing, since its mask is already 0.
void PuzzleGrader::applyFinding(const PuzzleFinding& finding) {
    const auto [at, value] = finding.getPlacement();
    if (at >= 0 && at < cells_ && values_[at] == 0 && value >= 1 && value <= side_) {
        place(at, value);
    }
    for (const auto& [cell, number] : finding.eliminations) {
        if (cell >= 0 && cell < cells_ && number >= 1 && number <= side_) {
            cands_[cell] = static_cast<std::uint16_t>(cands_[cell] & ~bitOf(number));
        }
    }
}

// Works on the board as it stands and leaves it changed, so a second call starts from where the
// first one stopped.
PuzzleGrade PuzzleGrader::solve() {
    PuzzleGrade grade;
    grade.valid = cells_ > 0;
    for (int v : values_) {
        // Has to run before the loop, because afterwards placed numbers can no longer be told from
        // givens.
        grade.givens += v != 0 ? 1 : 0;
    }
    // Every step keeps the numbers on the board apart, so a contradiction can only stall
    // the solve; it is looked for once nothing applies.
    while (grade.valid && !isFull()) {
        auto step = findNextStep();
        if (!step) {
            // A stall alone keeps valid true: the puzzle is then beyond these techniques but not
            // shown to be wrong.
            grade.valid = isConsistent();
            break;
        }
        countStep(grade, step->technique);
        applyFinding(*step);
    }
    finishGrade(grade, *this);
    return grade;
}

PuzzleGrade PuzzleGrader::grade(const std::string& puzzle, int mode) {
    PuzzleGrader grader(mode);
    if (!grader.setPuzzle(puzzle)) {
        return PuzzleGrade{};
    }
    return grader.solve();
}

// The hardest step is the one with the highest enum value, so the order of PuzzleTechnique has to
// rise with difficulty.
void PuzzleGrader::countStep(PuzzleGrade& grade, PuzzleTechnique technique) {
    const int t = static_cast<int>(technique);
    ++grade.counts[t];
    grade.hardest = std::max(grade.hardest, t);
    const TechniqueRow& row = TechniqueTable::row(technique);
    grade.score += row.weight;
    // Counts steps from subsets upwards. A solve with a hidden single, a pointing step and an
    // X-wing has tiers 0, 1 and 3, so it adds 1.
    grade.advanced += row.tier >= 2 ? 1 : 0;
}

// Belongs after the last step, with valid already settled, because solved depends on it. A stalled
// board keeps its open cells in grid.
void PuzzleGrader::finishGrade(PuzzleGrade& grade, const PuzzleGrader& board) {
    grade.solved = grade.valid && board.isFull();
    // Without a counted step, hardest is negative and no table row fits, so the tier is -1, as for
    // a board that was full from the start.
    grade.tier = grade.hardest < 0
                     ? -1
                     : TechniqueTable::row(static_cast<PuzzleTechnique>(grade.hardest)).tier;
    grade.grid = board.getGridStr();
}
