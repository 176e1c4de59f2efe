/*
 * Searches for the answers of a puzzle depth first, on an explicit stack of boards, so that step
 * can stop after some nodes and later go on from the same place. An unsolved cell holds a positive
 * mask of its candidates, a solved one its number negated, and used holds the numbers placed in
 * each unit. create puts the givens into the root, then step expands the top board and pushes one
 * child at a time. Now and then expand also runs countAnswers, a recursive count with a budget,
 * which closes a whole branch when it holds fewer than two answers.
 */
#include "screens/SolverSearch.h"

#include <algorithm>
#include <bit>

#include "core/SudokuUtils.h"

namespace {

int bitCount(int mask) { return std::popcount(static_cast<unsigned>(mask)); }
// Solved cells are negative, so the first test keeps them from passing as cells with one candidate
// left.
bool isSingle(int mask) { return mask > 0 && (mask & (mask - 1)) == 0; }
char numChar(int k) { return "0123456789ABC"[k]; }

}  // namespace

cw::RefPtr<SolverSearch> SolverSearch::create(const std::string& puzzle, int mode) {
    auto search = cw::makeRef<SolverSearch>();
    return search->initSearch(puzzle, mode) ? search : nullptr;
}

bool SolverSearch::initSearch(const std::string& puzzle, int mode) {
    const SudokuShape& shape = SudokuShape::forMode(mode);
    if (!shape.isValid() || puzzle.size() != static_cast<size_t>(shape.getCellCount())) {
        return false;
    }
    shape_ = &shape;
    count_ = shape.getCellCount();
    full_ = shape.getFullMask();
    // A node per level at most, so references into the stack stay valid.
    stack_.reserve(static_cast<size_t>(count_) + 2);
    Node root;
    root.cells.fill(static_cast<int16_t>(full_));
    root.used.fill(0);
    for (int i = 0; i < count_; ++i) {
        // A character that gives no number from 1 to the side leaves its cell open. After a clash
        // the stack stays empty, yet the search still counts as created.
        const int k = SudokuUtils::convertSudokuCharToNum(puzzle[static_cast<size_t>(i)]);
        if (k >= 1 && k <= shape.getSide() && !place(root, i, 1 << (k - 1))) {
            return true;  // clashing givens: no answer
        }
    }
    stack_.push_back(root);
    return true;
}

// Returning false can leave the node half changed, with the number placed and only some peers
// updated, so callers must drop that node.
bool SolverSearch::place(Node& node, int cell, int bit) const {
    const int row = shape_->getCellUnit(cell, SudokuShape::UNIT_ROW);
    const int line = shape_->getCellUnit(cell, SudokuShape::UNIT_LINE);
    const int group = shape_->getCellUnit(cell, SudokuShape::UNIT_GROUP);
    if (((node.used[row] | node.used[line] | node.used[group]) & bit) != 0) {
        return false;
    }
    node.used[row] |= bit;
    node.used[line] |= bit;
    node.used[group] |= bit;
    // Bit 4 has two trailing zeros, so number 3 is stored as -3.
    node.cells[cell] = static_cast<int16_t>(-(std::countr_zero(static_cast<unsigned>(bit)) + 1));
    ++node.filled;
    for (std::uint8_t peer : shape_->getPeers(cell)) {
        const int v = node.cells[peer];
        if (v > 0 && (v & bit) != 0) {
            node.cells[peer] = static_cast<int16_t>(v & ~bit);
            if (v == bit) {
                return false;  // the peer has no candidate left
            }
        }
    }
    return true;
}

// A placement can leave one candidate in a cell the pass has already gone by, so passes repeat
// until one places nothing.
bool SolverSearch::nakedSingles(Node& node) const {
    bool placed = true;
    while (placed) {
        placed = false;
        for (int i = 0; i < count_; ++i) {
            const int v = node.cells[i];
            if (isSingle(v)) {
                if (!place(node, i, v)) {
                    return false;
                }
                placed = true;
            }
        }
    }
    return true;
}

bool SolverSearch::propagate(Node& node) const {
    for (;;) {
        if (!nakedSingles(node)) {
            return false;
        }
        bool placed = false;
        for (int unit = 0; unit < shape_->getUnitCount(); ++unit) {
            if (node.used[unit] == full_) {
                continue;
            }
            const auto cells = shape_->getUnitCells(unit);
            int once = 0;
            int twice = 0;
            for (std::uint8_t cell : cells) {
                const int v = node.cells[cell] > 0 ? node.cells[cell] : 0;
                // twice has to be updated before once, or a number's first cell would already
                // count as its second. Masks 011 and 110 give once 111 and twice 010, so numbers 1
                // and 3 have a single place.
                twice |= once & v;
                once |= v;
            }
            if ((once | node.used[unit]) != full_) {
                return false;  // a number has no place left in the unit
            }
            int hidden = once & ~twice & ~node.used[unit];
            while (hidden != 0) {
                const int bit = hidden & -hidden;
                hidden &= hidden - 1;
                // When two such numbers share one cell, placing the first takes the cell from the
                // second and this loop finds nothing for it. The next round then sees that number
                // without a place and fails.
                for (std::uint8_t cell : cells) {
                    if (node.cells[cell] > 0 && (node.cells[cell] & bit) != 0) {
                        if (!place(node, cell, bit)) {
                            return false;
                        }
                        placed = true;
                        break;
                    }
                }
            }
        }
        if (!placed) {
            return true;
        }
    }
}

int SolverSearch::fewestCandidates(const Node& node) const {
    int branch = -1;
    int fewest = SudokuShape::MAX_SIDE + 1;
    for (int cell = 0; cell < count_; ++cell) {
        const int v = node.cells[cell];
        if (v > 0) {
            const int n = bitCount(v);
            if (n < fewest) {
                fewest = n;
                branch = cell;
                // Naked singles are placed before this is called, so no open cell can have fewer
                // than two.
                if (n <= 2) {
                    break;
                }
            }
        }
    }
    return branch;
}

// Returns the number's bit and fills both places, or returns 0 and leaves places untouched.
int SolverSearch::numberWithTwoPlaces(const Node& node, int places[2]) const {
    for (int unit = 0; unit < shape_->getUnitCount(); ++unit) {
        const auto cells = shape_->getUnitCells(unit);
        int once = 0;
        int twice = 0;
        int thrice = 0;
        for (std::uint8_t cell : cells) {
            const int v = node.cells[cell];
            if (v > 0) {
                // Updated from thrice down to once, so that each cell moves a number up by one
                // step only.
                thrice |= twice & v;
                twice |= once & v;
                once |= v;
            }
        }
        const int two = twice & ~thrice & ~node.used[unit];
        if (two != 0) {
            const int bit = two & -two;
            int found = 0;
            for (std::uint8_t cell : cells) {
                if (node.cells[cell] > 0 && (node.cells[cell] & bit) != 0 && found < 2) {
                    places[found++] = cell;
                }
            }
            return bit;
        }
    }
    return 0;
}

// False means that the budget ran out and found is not final; a board without answers returns
// true. The budget is shared by the whole recursion, and counting stops at two answers.
bool SolverSearch::countAnswers(Node& node, int& budget, int& found, Node& first) const {
    if (--budget < 0) {
        return false;
    }
    if (!propagate(node)) {
        return true;
    }
    if (node.filled == count_) {
        if (found++ == 0) {
            first = node;
        }
        return true;
    }
    // Branch on a cell with two candidates, else on a number with two places in a unit,
    // else on the cell with the fewest candidates.
    const int branch = fewestCandidates(node);
    // The number must go into one of its two places in the unit, so trying both loses no answer
    // and makes two branches instead of three or more.
    if (bitCount(node.cells[branch]) > 2) {
        int places[2] = {-1, -1};
        const int bit = numberWithTwoPlaces(node, places);
        if (bit != 0) {
            for (int at : places) {
                if (found >= 2) {
                    break;
                }
                Node child = node;
                if (at >= 0 && place(child, at, bit) &&
                    !countAnswers(child, budget, found, first)) {
                    return false;
                }
            }
            return true;
        }
    }
    int candidates = node.cells[branch];
    while (candidates != 0 && found < 2) {
        const int bit = candidates & -candidates;
        candidates &= candidates - 1;
        Node child = node;
        if (place(child, branch, bit) && !countAnswers(child, budget, found, first)) {
            return false;
        }
    }
    return true;
}

void SolverSearch::record(const Node& node) {
    std::string text;
    text.reserve(static_cast<size_t>(count_));
    for (int i = 0; i < count_; ++i) {
        text.push_back(numChar(-node.cells[i]));
    }
    answers_.push_back(std::move(text));
}

// True leaves the node on the stack, ready for branching. False means it was popped, so the caller
// must not use it again.
bool SolverSearch::expand() {
    Node& node = stack_.back();
    if (!nakedSingles(node)) {
        stack_.pop_back();
        return false;
    }
    if (node.filled == count_) {
        record(node);
        stack_.pop_back();
        return false;
    }
    // The forced moves below this node: none possible means no answer in it, a full board
    // means exactly that one.
    Node probe = node;
    if (!propagate(probe)) {
        stack_.pop_back();
        return false;
    }
    if (probe.filled == count_) {
        record(probe);
        stack_.pop_back();
        return false;
    }
    if (sinceCount_ >= countInterval_) {
        sinceCount_ = 0;
        int budget = countBudget_;
        int found = 0;
        Node first{};
        const bool complete = countAnswers(probe, budget, found, first);
        // A count that runs out ends with the budget at -1, which is taken as 0 here so that the
        // cost equals the whole budget.
        countNodes_ = countBudget_ - std::max(budget, 0);
        if (!complete) {
            // An unfinished count proves nothing, so the node is branched as usual and the next
            // count may go further.
            countBudget_ = std::min(countBudget_ * 2, MAX_COUNT_BUDGET);
        } else if (found < 2) {
            countInterval_ = FIRST_COUNT_INTERVAL;
            if (found == 1) {
                record(first);
            }
            stack_.pop_back();
            return false;
        } else {
            // With two or more answers below, the branch must still be searched, and the next
            // count waits for more opened nodes.
            countInterval_ = std::min(countInterval_ * 2, MAX_COUNT_INTERVAL);
        }
    }
    ++sinceCount_;
    // Branches from node, not from probe, so the children do not inherit the hidden singles placed
    // in the copy.
    node.branch = fewestCandidates(node);
    node.untried = node.cells[node.branch];
    node.expanded = true;
    return true;
}

bool SolverSearch::step(int maxNodes) {
    for (int done = 0; done < maxNodes && !isFinished(); ++done) {
        ++nodes_;
        if (!stack_.back().expanded) {
            countNodes_ = 0;
            const bool open = expand();
            nodes_ += countNodes_;
            // Counted nodes use up the slice too. A count is not interrupted, so one call can go
            // past maxNodes.
            done += countNodes_;
            if (!open) {
                continue;
            }
        }
        Node& node = stack_.back();
        if (node.untried == 0) {
            stack_.pop_back();
            continue;
        }
        const int bit = node.untried & -node.untried;
        // The number is struck off before its child is searched, so coming back to this node goes
        // on with the next one: 0110 tries number 2, then 3.
        node.untried &= node.untried - 1;
        // Only the board is copied; the branching state belongs to the parent, and the child has
        // to be expanded itself.
        Node child;
        child.cells = node.cells;
        child.used = node.used;
        child.filled = node.filled;
        if (place(child, node.branch, bit)) {
            stack_.push_back(child);
        }
    }
    return isFinished();
}

// Blocks until the search is finished, in slices of 65536 nodes.
void SolverSearch::finish() {
    while (!step(1 << 16)) {
    }
}
