/*
 * Places an assumed number, strikes candidates from the cell and its peers, and queues the singles
 * this leaves, until a unit or cell runs empty, the queue is used up or the step limit is reached.
 * `place` drives `eliminate`, which lowers the counts per unit and number and calls `checkUnit`;
 * `follow` takes the queued singles from a heap and feeds them back into `place`. Each removed
 * candidate remembers the step that took it, and from these records come the dependencies that the
 * explanations walk backwards. `follow` must run before any look-up by cell, because it sizes
 * those tables.
 */
#include "core/SinglesChain.h"

#include <algorithm>
#include <bit>

#include "core/CandidateBits.h"

namespace {

using CandidateBits::bitOf;

}  // namespace

bool SinglesChain::later(const Pending& a, const Pending& b) {
    // The standard heap keeps its largest element on top, so the comparison is turned round: depth
    // 1, order 7 comes out before depth 2, order 3.
    return a.depth != b.depth ? a.depth > b.depth : a.order > b.order;
}

SinglesChain::SinglesChain(const PuzzleGrader& board) : board_(board), shape_(board.getShape()) {
    side_ = shape_.getSide();
    cells_ = shape_.getCellCount();
    // Tables are flat, with 13 slots per unit and the number itself as the index, so slot 0 stays
    // unused. They are counted once here and copied by each `follow`. The board is held by
    // reference and read again there, so it must outlive this object and stay unchanged.
    baseCount_.assign(static_cast<size_t>(shape_.getUnitCount()) * 13, 0);
    basePlaced_.assign(baseCount_.size(), 0);
    for (int u = 0; u < shape_.getUnitCount(); ++u) {
        for (int c : shape_.getUnitCells(u)) {
            if (board.getValue(c) != 0) {
                basePlaced_[u * 13 + board.getValue(c)] = 1;
            }
            for (unsigned m = static_cast<unsigned>(board.getCandidates(c)); m != 0; m &= m - 1) {
                ++baseCount_[u * 13 + std::countr_zero(m) + 1];
            }
        }
    }
}

void SinglesChain::queue(int cell, int number, int unit, int depth) {
    pending_.push_back({depth, order_++, cell, number, unit});
    std::push_heap(pending_.begin(), pending_.end(), later);
}

void SinglesChain::checkUnit(int unit, int number, int depth) {
    // A placed number needs no further place in the unit, and only the first contradiction is
    // recorded.
    if (placed_[unit * 13 + number] != 0 || emptyUnit_ >= 0 || emptyCell_ >= 0) {
        return;
    }
    const int left = count_[unit * 13 + number];
    if (left == 0) {
        emptyUnit_ = unit;
        emptyNumber_ = number;
        // With -1 as the cell no place is left out, so each chain step that took the number from
        // this unit becomes a reason.
        hiddenDeps(unit, -1, number, emptyDeps_);
    } else if (left == 1) {
        for (int c : shape_.getUnitCells(unit)) {
            if (values_[c] == 0 && (cands_[c] & bitOf(number)) != 0) {
                queue(c, number, unit, depth);
                break;
            }
        }
    }
}

void SinglesChain::eliminate(int cell, int number, int step) {
    // The candidate must still be present, as the callers check; otherwise the counts would go
    // down twice for one place.
    cands_[cell] = static_cast<std::uint16_t>(cands_[cell] & ~bitOf(number));
    if (elimBy(cell, number) < 0) {
        elimBy(cell, number) = step;
    }
    for (int kind = 0; kind < 3; ++kind) {
        --count_[shape_.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind)) * 13 + number];
    }
    if (values_[cell] != 0) {
        return;  // the cell being filled
    }
    if (cands_[cell] == 0) {
        if (emptyCell_ < 0 && emptyUnit_ < 0) {
            emptyCell_ = cell;
            // Number 0 matches no candidate, so the removers of all the cell's numbers are
            // collected.
            nakedDeps(cell, 0, emptyDeps_);
        }
        return;
    }
    const int depth = depth_[step] + 1;
    for (int kind = 0; kind < 3; ++kind) {
        checkUnit(shape_.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind)), number,
                  depth);
    }
    if ((cands_[cell] & (cands_[cell] - 1)) == 0) {  // one number left (not none: above)
        queue(cell, std::countr_zero(cands_[cell]) + 1, -1, depth);
    }
}

void SinglesChain::place(int cell, int number, int unit, const std::vector<int>& deps) {
    const int index = static_cast<int>(steps_.size());
    int depth = 0;
    int cause = -1;
    for (int d : deps) {
        depth = std::max(depth, depth_[d] + 1);
        cause = std::max(cause, d);
    }
    // The step and its depth are stored before any elimination, because `eliminate` looks up
    // depth_[index]. The value and placed flags are also set first, so the cell doesn't count as
    // empty and its number doesn't count as missing from its units.
    steps_.push_back({cell, number, unit, cause});
    deps_.insert(deps_.end(), deps.begin(), deps.end());
    depsEnd_.push_back(static_cast<int>(deps_.size()));
    depth_.push_back(depth);
    values_[cell] = number;
    stepAt_[cell] = index;
    for (int kind = 0; kind < 3; ++kind) {
        placed_[shape_.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind)) * 13 + number] =
            1;
    }
    const unsigned others = cands_[cell] & ~bitOf(number);
    for (unsigned m = cands_[cell]; m != 0; m &= m - 1) {
        eliminate(cell, std::countr_zero(m) + 1, index);
    }
    // The loop above recorded the placed number as taken too. It wasn't, and leaving the mark
    // would make it a false reason in `hiddenDeps`.
    elimBy(cell, number) = -1;
    // `eliminate` returns early for a filled cell, so its units are checked here: a cell {2, 5, 7}
    // given 5 may leave 2 or 7 with one place or none.
    for (unsigned m = others; m != 0; m &= m - 1) {
        for (int kind = 0; kind < 3; ++kind) {
            checkUnit(shape_.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind)),
                      std::countr_zero(m) + 1, depth + 1);
        }
    }
    const unsigned bit = bitOf(number);
    for (int p : shape_.getPeers(cell)) {
        if (values_[p] == 0 && (cands_[p] & bit) != 0) {
            eliminate(p, number, index);
        }
    }
}

bool SinglesChain::nakedDeps(int cell, int number, std::vector<int>& deps) const {
    deps.clear();
    for (int k = 1; k <= side_; ++k) {
        // Numbers the board had already ruled out have no remover and need no reason. If a cell
        // {3, 8} lost 8 to step 2, the deps for 3 are {2}.
        if (k != number && elimBy(cell, k) >= 0) {
            deps.push_back(elimBy(cell, k));
        }
    }
    return !deps.empty();
}

bool SinglesChain::hiddenDeps(int unit, int cell, int number, std::vector<int>& deps) const {
    // A cell filled by the chain took the number away when it was filled, if it could hold it.
    deps.clear();
    for (int c : shape_.getUnitCells(unit)) {
        if (c != cell && elimBy(c, number) >= 0) {
            deps.push_back(elimBy(c, number));
        }
    }
    return !deps.empty();
}

bool SinglesChain::follow(int cell, int number, int maxSteps) {
    values_.resize(cells_);
    cands_.resize(cells_);
    for (int c = 0; c < cells_; ++c) {
        values_[c] = board_.getValue(c);
        cands_[c] = static_cast<std::uint16_t>(board_.getCandidates(c));
    }
    count_ = baseCount_;
    placed_ = basePlaced_;
    elimBy_.assign(static_cast<size_t>(cells_) * 13, -1);
    stepAt_.assign(cells_, -1);
    steps_.clear();
    deps_.clear();
    depsEnd_.clear();
    depth_.clear();
    pending_.clear();
    order_ = 0;
    emptyDeps_.clear();
    emptyCell_ = -1;
    emptyUnit_ = -1;
    emptyNumber_ = 0;
    // The range of `cell` is tested first because the later tests index by it. The state is
    // already reset, so a refused start leaves no steps behind.
    if (cell < 0 || cell >= cells_ || values_[cell] != 0 || number < 1 || number > side_ ||
        (cands_[cell] & bitOf(number)) == 0) {
        return false;
    }
    place(cell, number, -1, {});
    std::vector<int> deps;
    // The contradiction is tested before the limit, so one caused by the last step allowed still
    // counts.
    while (emptyCell_ < 0 && emptyUnit_ < 0) {
        if (static_cast<int>(steps_.size()) >= maxSteps || pending_.empty()) {
            return false;
        }
        std::pop_heap(pending_.begin(), pending_.end(), later);
        Pending next = std::move(pending_.back());
        pending_.pop_back();
        // Entries are not withdrawn from the heap when later steps overtake them, so a filled cell
        // or a lost candidate is skipped here.
        if (values_[next.cell] != 0 || (cands_[next.cell] & bitOf(next.number)) == 0) {
            continue;
        }
        const bool follows = next.unit < 0 ? nakedDeps(next.cell, next.number, deps)
                                           : hiddenDeps(next.unit, next.cell, next.number, deps);
        if (follows) {
            place(next.cell, next.number, next.unit, deps);
        }
    }
    return true;
}

std::vector<SinglesChain::Step> SinglesChain::explain(std::vector<int> roots) const {
    std::vector<char> needed(steps_.size(), 0);
    while (!roots.empty()) {
        const int s = roots.back();
        roots.pop_back();
        if (s < 0 || needed[s] != 0) {
            continue;
        }
        needed[s] = 1;
        // The deps of step s run from the end of the previous step's up to depsEnd_[s].
        roots.insert(roots.end(), deps_.begin() + (s > 0 ? depsEnd_[s - 1] : 0),
                     deps_.begin() + depsEnd_[s]);
    }
    // Every cause of a needed step is needed: renumbered into the list.
    std::vector<int> at(steps_.size(), -1);
    std::vector<Step> out;
    for (size_t s = 0; s < steps_.size(); ++s) {
        if (needed[s] != 0) {
            at[s] = static_cast<int>(out.size());
            out.push_back(steps_[s]);
            // A cause is an earlier step and one of the deps, so its new index is already known.
            // If step 3 rests on 0 and 2, and 2 on 0, step 1 is dropped, the list is 0, 2, 3, and
            // the last one's cause changes from 2 to 1.
            if (out.back().cause >= 0) {
                out.back().cause = at[out.back().cause];
            }
        }
    }
    return out;
}

std::vector<SinglesChain::Step> SinglesChain::explainContradiction() const {
    if (emptyCell_ < 0 && emptyUnit_ < 0) {
        return {};
    }
    std::vector<int> roots = emptyDeps_;
    // Step 0 is the assumption; naming it as a root puts it at the head of the list.
    roots.push_back(0);
    return explain(roots);
}

std::vector<SinglesChain::Step> SinglesChain::explainStep(int index) const {
    if (index < 0 || index >= static_cast<int>(steps_.size())) {
        return {};
    }
    return explain({index, 0});
}
