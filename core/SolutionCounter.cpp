/*
 * Searches depth first for the filled boards that fit a grid, up to a limit, with its own stack
 * instead of recursion. initBoard turns the grid into a board and settles which units must hold
 * every number, start cleans that board and makes it the root, and run works through the nodes. At
 * each node propagate places what is forced, then run branches on a cell or on the places of a
 * number, with a board copy per try. A cell is a positive mask while open, the negated number once
 * filled, and 0 when nothing fits.
 */
#include "core/SolutionCounter.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/CandidateBits.h"

namespace {

using CandidateBits::bitToNum;
using CandidateBits::isSingleBit;

// Set bits of a candidate mask (12 bits) by table: the portable std::popcount may be a
// library call on targets without a population count instruction.
int tableBitCount(int mask) {
    // Each count is that of the mask shifted right by one plus the bit shifted out: for 6 (binary
    // 110) it is t[3] + 0 = 2. The smaller index is already filled when it is read.
    static constexpr auto table = [] {
        std::array<std::uint8_t, 1 << SudokuShape::MAX_SIDE> t{};
        for (int m = 1; m < (1 << SudokuShape::MAX_SIDE); ++m) {
            t[m] = static_cast<std::uint8_t>(t[m >> 1] + (m & 1));
        }
        return t;
    }();
    return table[mask & ((1 << SudokuShape::MAX_SIDE) - 1)];
}

// The candidates of a cell value: its mask when open, 0 when filled (without a branch).
int openMask(int v) { return v & ~(v >> 31); }

}  // namespace

// Each unit gets one bit of a 64-bit word, so a cell's three units can be marked or tested in one
// operation.
SolutionCounter::SolutionCounter(const SudokuShape& shape)
    : shape_(shape), cellCount_(shape.getCellCount()), fullMask_(shape.getFullMask()) {
    for (int cell = 0; cell < cellCount_; ++cell) {
        unitBits_[cell] = 0;
        for (int kind = 0; kind < 3; ++kind) {
            unitBits_[cell] |= std::uint64_t{1}
                               << shape.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind));
        }
    }
    allUnits_ = (std::uint64_t{1} << shape.getUnitCount()) - 1;
    strictUnits_ = allUnits_;
    // Starting at 1 keeps a cell's summed weight above zero. Neither initBoard nor start resets
    // the weights, so what one search learned carries over to the next.
    weight_.fill(1);
    // A node per open cell at most, plus the root.
    stack_.reserve(static_cast<size_t>(cellCount_) + 1);
}

// Reads negative entries as filled numbers and the others as candidate masks. An open cell without
// candidates makes the result false, but the whole board is still set up.
bool SolutionCounter::initBoard(Board& board, const int* grid) {
    board.used.fill(0);
    board.filled = 0;
    board.dirty = allUnits_;
    board.changed = allUnits_;
    board.pendingCount = 0;
    strictUnits_ = allUnits_;
    bool ok = true;
    for (int cell = 0; cell < cellCount_; ++cell) {
        int v = grid[cell];
        if (v < 0) {
            ++board.filled;
            // A number beyond the board's own takes a cell that one of its numbers would need, so
            // a number without a place is no contradiction in these units. They are left out of
            // hidden singles, locked numbers and place counts.
            if (-v > shape_.getSide()) {
                strictUnits_ &= ~unitBits_[cell];
            }
            if (-v <= SudokuShape::MAX_SIDE) {
                // Number 5 is bit 1 << 4 = 16, the same bit it has in a candidate mask, so used
                // can be combined with masks directly.
                const int bit = 1 << (-v - 1);
                for (int kind = 0; kind < 3; ++kind) {
                    board
                        .used[shape_.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind))] |=
                        bit;
                }
            }
        } else {
            v &= fullMask_;
            ok = ok && v != 0;
            if (isSingleBit(v)) {
                board.pending[board.pendingCount++] = static_cast<std::uint8_t>(cell);
            }
        }
        board.cells[cell] = v;
    }
    return ok;
}

// Fills the cell and takes the number from its open peers. False means that a unit already holds
// the number or that a peer ran out; the board is then half changed and must be dropped, as run
// does with it.
bool SolutionCounter::place(Board& board, int cell, int bit) const {
    const int row = shape_.getCellUnit(cell, SudokuShape::UNIT_ROW);
    const int line = shape_.getCellUnit(cell, SudokuShape::UNIT_LINE);
    const int group = shape_.getCellUnit(cell, SudokuShape::UNIT_GROUP);
    if ((board.used[row] | board.used[line] | board.used[group]) & bit) {
        return false;
    }
    board.used[row] |= bit;
    board.used[line] |= bit;
    board.used[group] |= bit;
    board.cells[cell] = -bitToNum(bit);
    ++board.filled;
    std::uint64_t dirty = unitBits_[cell];
    for (std::uint8_t peer : shape_.getPeers(cell)) {
        int v = board.cells[peer];
        if (openMask(v) & bit) {
            v &= ~bit;
            board.cells[peer] = v;
            dirty |= unitBits_[peer];
            if (v == 0) {
                blame(unitBits_[peer]);
                return false;
            }
            // Zero was ruled out just above, so this is true for exactly one candidate left. A
            // mask only shrinks, so a cell passes through this state once and is not queued twice.
            if ((v & (v - 1)) == 0) {
                board.pending[board.pendingCount++] = peer;
            }
        }
    }
    board.dirty |= dirty;
    board.changed |= dirty;
    return true;
}

// Takes one candidate away without placing anything; a candidate that is not there counts as
// success. A cell left with one candidate is only queued, for placeNakedSingles to fill later.
bool SolutionCounter::eliminate(Board& board, int cell, int bit) const {
    int v = board.cells[cell];
    if ((openMask(v) & bit) == 0) {
        return true;
    }
    v &= ~bit;
    board.cells[cell] = v;
    board.dirty |= unitBits_[cell];
    board.changed |= unitBits_[cell];
    if (v == 0) {
        blame(unitBits_[cell]);
        return false;
    }
    if ((v & (v - 1)) == 0) {
        board.pending[board.pendingCount++] = static_cast<std::uint8_t>(cell);
    }
    return true;
}

// Tests whether the open cells of the unit can all take different numbers. Three cells that share
// only two candidates fail here, although none of them is empty and the single passes would see
// nothing wrong yet.
bool SolutionCounter::canMatch(const Board& board, int unit) const {
    std::array<int, SudokuShape::MAX_SIDE> masks;
    int open = 0;
    for (std::uint8_t cell : shape_.getUnitCells(unit)) {
        if (board.cells[cell] > 0) {
            masks[open++] = board.cells[cell] & ~board.used[unit];
        }
    }
    return hasMatching(masks.data(), open);
}

// Gives each left side a right side of its own, moving earlier ones when needed. With masks 3 and
// 1, the first takes bit 0; the second wants it too, so the search goes on through the first to
// bit 1, and the first moves there.
bool SolutionCounter::hasMatching(const int* masks, int count) {
    // Kuhn's augmenting paths, breadth first.
    std::array<int, SudokuShape::MAX_SIDE> owner;  // per right side: the left side taking it
    owner.fill(-1);
    for (int start = 0; start < count; ++start) {
        std::array<int, SudokuShape::MAX_SIDE> held;  // per left side: the right side it holds
        std::array<int, SudokuShape::MAX_SIDE> reachedFrom;
        std::array<int, SudokuShape::MAX_SIDE> queue;
        int seen = 0;
        int head = 0;
        int tail = 0;
        queue[tail++] = start;
        int free = -1;
        while (head < tail && free < 0) {
            const int left = queue[head++];
            int reach = masks[left] & ~seen;
            while (reach != 0) {
                const int right = std::countr_zero(static_cast<unsigned>(reach));
                reach &= reach - 1;
                // A right side is looked at once per start, which bounds the queue by the number
                // of left sides.
                seen |= 1 << right;
                reachedFrom[right] = left;
                if (owner[right] < 0) {
                    free = right;
                    break;
                }
                held[owner[right]] = right;
                queue[tail++] = owner[right];
            }
        }
        // Without a free right side in reach, the left sides reached share too few right sides
        // between them, so later starts cannot mend it.
        if (free < 0) {
            return false;
        }
        // Walks back from the free right side, handing each one to the left side that reached it
        // and going on with the one that left side gives up. The start held nothing, so the walk
        // ends there.
        for (int right = free;;) {
            const int left = reachedFrom[right];
            owner[right] = left;
            if (left == start) {
                break;
            }
            right = held[left];
        }
    }
    return true;
}

// When all places of a number in one unit also lie in a crossing unit, the number leaves the rest
// of that crossing unit. If a group has 5 only in cells of row 0, the other cells of row 0 lose 5.
// False means a contradiction.
bool SolutionCounter::lockCandidates(Board& board) const {
    std::uint64_t units = board.changed & strictUnits_;
    // Cleared before the work, because the eliminations below mark units again for the next call.
    board.changed = 0;
    const int groupBase = 2 * shape_.getSide();
    while (units != 0) {
        const int unit = std::countr_zero(units);
        units &= units - 1;
        if (!canMatch(board, unit)) {
            blame(std::uint64_t{1} << unit);
            return false;
        }
        const bool isGroup = unit >= groupBase;
        const auto cells = shape_.getUnitCells(unit);
        int open = fullMask_ & ~board.used[unit];
        while (open != 0) {
            const int bit = open & -open;
            open &= open - 1;
            // The crossing units that hold every place of the number: a row and a line for a
            // group, a group for a row or a line.
            int first = -1;
            int row = -1;
            int line = -1;
            int group = -1;
            for (std::uint8_t cell : cells) {
                if ((openMask(board.cells[cell]) & bit) == 0) {
                    continue;
                }
                const int r = shape_.getCellUnit(cell, SudokuShape::UNIT_ROW);
                const int l = shape_.getCellUnit(cell, SudokuShape::UNIT_LINE);
                const int g = shape_.getCellUnit(cell, SudokuShape::UNIT_GROUP);
                if (first < 0) {
                    first = cell;
                    row = r;
                    line = l;
                    group = g;
                } else {
                    // Unit numbers are not negative, so once two places disagree the -1 stays.
                    row = row == r ? row : -1;
                    line = line == l ? line : -1;
                    group = group == g ? group : -1;
                }
            }
            if (first < 0) {
                continue;  // no place: the hidden-single pass reports it
            }
            for (int target : {isGroup ? row : group, isGroup ? line : -1}) {
                if (target < 0 || target == unit) {
                    continue;
                }
                for (std::uint8_t cell : shape_.getUnitCells(target)) {
                    // Cells that lie in the unit itself are the places that lock the number and
                    // must keep it.
                    if ((unitBits_[cell] >> unit & 1) == 0 && !eliminate(board, cell, bit)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

bool SolutionCounter::placeNakedSingles(Board& board) const {
    // place may append to the list while it is read, so the count is read afresh each round and
    // the loop also drains the singles it causes. A cell filled as a hidden single in the meantime
    // is skipped.
    for (int i = 0; i < board.pendingCount; ++i) {
        const int cell = board.pending[i];
        if (board.cells[cell] > 0 && !place(board, cell, board.cells[cell])) {
            return false;
        }
    }
    board.pendingCount = 0;
    return true;
}

// Gives -1 when no cell is open. The strict comparison keeps the lowest index on ties, and the
// first cell with two or fewer candidates ends the scan.
int SolutionCounter::fewestCandidates(const Board& board) const {
    int branch = -1;
    int fewest = SudokuShape::MAX_SIDE + 1;
    for (int cell = 0; cell < cellCount_; ++cell) {
        const int v = board.cells[cell];
        if (v > 0) {
            const int n = tableBitCount(v);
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

// Repeats the cheap rules until nothing moves: naked singles, then hidden singles, and locked
// numbers only when both are exhausted and locked is set. True means a full board or one that
// needs a branch, false a contradiction.
bool SolutionCounter::propagate(Board& board, bool locked) const {
    for (;;) {
        if (!placeNakedSingles(board)) {
            return false;
        }
        if (board.filled == cellCount_) {
            return true;
        }
        if ((board.dirty & strictUnits_) == 0) {
            // Singles are exhausted: look for numbers locked into a crossing unit.
            if (!locked || (board.changed & strictUnits_) == 0) {
                return true;
            }
            if (!lockCandidates(board)) {
                return false;
            }
            // The eliminations marked units as dirty and may have queued singles, so the cheaper
            // rules get their turn again.
            continue;
        }
        std::uint64_t units = board.dirty & strictUnits_;
        // Cleared before the pass, so that units touched by its own placements are looked at in
        // the next round.
        board.dirty = 0;
        while (units != 0) {
            const int unit = std::countr_zero(units);
            units &= units - 1;
            if (board.used[unit] == fullMask_) {
                continue;
            }
            const auto cells = shape_.getUnitCells(unit);
            // Collects the numbers seen at least once and those seen at least twice. Masks 3, 6
            // and 6 give once = 7 and twice = 6, so bit 1 is left as a hidden single.
            int once = 0;
            int twice = 0;
            for (std::uint8_t cell : cells) {
                const int v = openMask(board.cells[cell]);
                twice |= once & v;
                once |= v;
            }
            // A number that is neither placed in the unit nor possible in an open cell of it ends
            // the branch.
            if ((once | board.used[unit]) != fullMask_) {
                blame(std::uint64_t{1} << unit);
                return false;
            }
            int hidden = once & ~twice & ~board.used[unit];
            while (hidden != 0) {
                const int bit = hidden & -hidden;
                hidden &= hidden - 1;
                // An earlier placement in this pass may have taken the number or its place.
                if (board.used[unit] & bit) {
                    continue;
                }
                int at = -1;
                for (std::uint8_t cell : cells) {
                    if (openMask(board.cells[cell]) & bit) {
                        at = cell;
                        break;
                    }
                }
                // The masks were gathered before this pass placed anything, so an earlier
                // placement may have removed the only place.
                if (at < 0 || !place(board, at, bit)) {
                    return false;
                }
            }
        }
    }
}

// Finds the number that has the fewest places in some unit, provided that is fewer than fewerThan,
// and returns its bit. With 0 as the result, places and placeCount are left untouched.
int SolutionCounter::findNumberWithFewestPlaces(const Board& board, int fewerThan,
                                                std::uint8_t* places, int& placeCount) const {
    int bestUnit = -1;
    int bestBit = 0;
    int best = fewerThan;
    std::uint64_t units = strictUnits_;
    // After propagation two places are the best to hope for, so the search stops there.
    while (units != 0 && best > 2) {
        const int unit = std::countr_zero(units);
        units &= units - 1;
        int open = fullMask_ & ~board.used[unit];
        if (open == 0) {
            continue;
        }
        const auto cells = shape_.getUnitCells(unit);
        while (open != 0) {
            const int bit = open & -open;
            open &= open - 1;
            int n = 0;
            for (std::uint8_t cell : cells) {
                n += (openMask(board.cells[cell]) & bit) != 0;
            }
            if (n < best) {
                best = n;
                bestUnit = unit;
                bestBit = bit;
                if (n <= 2) {
                    break;
                }
            }
        }
    }
    if (bestUnit < 0) {
        return 0;
    }
    placeCount = 0;
    for (std::uint8_t cell : shape_.getUnitCells(bestUnit)) {
        if (openMask(board.cells[cell]) & bestBit) {
            places[placeCount++] = cell;
        }
    }
    return bestBit;
}

// Prepares a search without running it. With a limit of 0 or less, or a cell that has no
// candidate, no root is pushed, and run then ends at once with nothing found. The strict units
// stay as the last initBoard set them, so that call has to come first.
void SolutionCounter::start(const Board& board, int limit) {
    stack_.clear();
    found_.clear();
    limit_ = limit;
    countNodes_ = 0;
    if (limit <= 0) {
        return;
    }
    Frame root;
    root.board = board;
    // Candidates that a unit of the cell already holds can never be placed; dropping them
    // makes the counts of places exact.
    Board& b = root.board;
    // The singles are gathered afresh below, so entries left from initBoard would put cells in the
    // list twice.
    b.pendingCount = 0;
    for (int cell = 0; cell < cellCount_; ++cell) {
        int v = b.cells[cell];
        if (v <= 0) {
            if (v == 0) {
                return;
            }
            continue;
        }
        for (int kind = 0; kind < 3; ++kind) {
            v &= ~b.used[shape_.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind))];
        }
        if (v == 0) {
            return;
        }
        if (isSingleBit(v)) {
            b.pending[b.pendingCount++] = static_cast<std::uint8_t>(cell);
        }
        b.cells[cell] = v;
    }
    // Marking each unit makes the first propagate look at the whole board.
    b.dirty = allUnits_;
    b.changed = allUnits_;
    stack_.push_back(root);
}

// Raises the weight of each unit in the mask. The weights only steer pickCell, so they change the
// order of the search and not which boards count as solutions.
void SolutionCounter::blame(std::uint64_t units) const {
    while (units != 0) {
        ++weight_[std::countr_zero(units)];
        units &= units - 1;
    }
}

int SolutionCounter::pickCell(const Board& board) const {
    // Fewest candidates for the weight of the cell's units (how often they ended a branch), so
    // that the search goes first where contradictions come from; the lowest index on ties.
    int branch = -1;
    std::uint64_t bestCount = 0;
    std::uint64_t bestWeight = 1;
    for (int cell = 0; cell < cellCount_; ++cell) {
        const int v = board.cells[cell];
        if (v > 0) {
            const std::uint64_t n = static_cast<std::uint64_t>(tableBitCount(v));
            std::uint64_t w = 0;
            for (int kind = 0; kind < 3; ++kind) {
                w += weight_[shape_.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind))];
            }
            // Compares n / w with the best ratio by cross-multiplying, which avoids division. A
            // cell with 3 candidates and weight 9 beats one with 2 candidates and weight 3, since
            // 3 * 3 = 9 is less than 2 * 9 = 18.
            if (branch < 0 || n * bestWeight < bestCount * w) {
                branch = cell;
                bestCount = n;
                bestWeight = w;
            }
        }
    }
    return branch;
}

// Returns true once the tree is exhausted or the limit is reached. False means the budget ran out:
// the stack is kept, and another call with a new budget goes on from the same node.
bool SolutionCounter::run(std::int64_t& budget) {
    while (!stack_.empty() && static_cast<int>(found_.size()) < limit_) {
        if (budget <= 0) {
            return false;
        }
        Frame& frame = stack_.back();
        if (!frame.expanded) {
            // The budget pays for nodes being propagated, not for tries that place refuses.
            --budget;
            ++nodes_;
            // Most counts end within a few nodes on singles alone; the locked numbers and
            // the unit matchings pay off only in longer ones.
            if (!propagate(frame.board, ++countNodes_ > SINGLES_ONLY_NODES)) {
                stack_.pop_back();
                continue;
            }
            if (frame.board.filled == cellCount_) {
                found_.push_back(frame.board);
                stack_.pop_back();
                continue;
            }
            frame.expanded = true;
            frame.cell = pickCell(frame.board);
            frame.untried = frame.board.cells[frame.cell];
            const int candidates = tableBitCount(frame.untried);
            // With two candidates the cell already splits as little as possible; with more, a
            // number that has fewer places makes fewer children.
            if (candidates > 2) {
                frame.bit = findNumberWithFewestPlaces(frame.board, candidates, frame.places.data(),
                                                       frame.placeCount);
                if (frame.bit != 0) {
                    // The places now stand in for the cell's candidates. Either set covers each
                    // solution exactly once, so using both would count solutions twice.
                    frame.untried = 0;
                    frame.placesLeft = frame.placeCount;
                }
            }
        }
        Frame child;
        // The try works on a copy, so the frame's board stays as it was for the next try.
        child.board = frame.board;
        bool placed = false;
        if (frame.placesLeft > 0) {
            // Counts up from the front: with three places, placesLeft of 3, 2 and 1 gives indices
            // 0, 1 and 2.
            const int at = frame.places[frame.placeCount - frame.placesLeft--];
            placed = place(child.board, at, frame.bit);
        } else if (frame.untried != 0) {
            const int bit = frame.untried & -frame.untried;
            frame.untried &= frame.untried - 1;
            placed = place(child.board, frame.cell, bit);
        } else {
            // Each try of this node has been made, so the search goes back to its parent.
            stack_.pop_back();
            continue;
        }
        if (placed) {
            // Pushing may move the frames, so the frame reference must not be used after this.
            stack_.push_back(child);
        }
    }
    // After the limit is reached unfinished frames may remain; dropping them makes a further run
    // return at once, until start is called again.
    stack_.clear();
    return true;
}
