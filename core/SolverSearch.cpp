/*
 * Walks a search tree over boards depth first and writes full boards as text answers. A string or
 * work grid becomes the root frame. Each step call works on the top frame, which first has its
 * naked singles placed, may then have the completions below it counted, and is finally expanded
 * into one child at a time. The stage is kept in the frame's flags, so a count cut off by the
 * budget resumes in the next call. All frames share one counter, which works because the counting
 * frame stays on top until its count is done.
 */
#include "core/SolverSearch.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

std::unique_ptr<SolverSearch> SolverSearch::create(const std::string& puzzle, int mode,
                                                   int maxAnswers) {
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const int count = shape.getCellCount();
    if (!shape.isValid() || puzzle.size() != static_cast<size_t>(count)) {
        return nullptr;
    }
    std::array<int, SudokuShape::MAX_CELLS> grid;
    std::fill_n(grid.begin(), count, shape.getFullMask());
    for (int i = 0; i < count; ++i) {
        const int k = SudokuUtils::convertSudokuCharToNum(puzzle[static_cast<size_t>(i)]);
        if (k >= 1 && k <= SudokuShape::MAX_SIDE) {
            SudokuSolver::setSudokuNum(grid.data(), shape.getSide(), i, k, shape.getGroupWidth(),
                                       shape.getGroupHeight());
        }
    }
    if (SudokuSolver::checkSudokuState(grid.data(), shape.getSide(), shape.getGroupWidth(),
                                       shape.getGroupHeight()) < 0) {
        // Clashing givens: a search that has nothing to do.
        maxAnswers = 0;
    }
    return std::make_unique<SolverSearch>(shape, grid.data(), maxAnswers);
}

SolverSearch::SolverSearch(const SudokuShape& shape, const int* grid, int maxAnswers)
    : shape_(shape), maxAnswers_(maxAnswers), counter_(shape) {
    // The stack stays empty, so the search is finished at once without answers; a root that
    // initBoard refuses ends the same way.
    if (maxAnswers <= 0) {
        return;
    }
    // A node per open cell at most, plus the root: references into the stack stay valid.
    stack_.reserve(static_cast<size_t>(shape.getCellCount()) + 1);
    Frame root;
    if (counter_.initBoard(root.board, grid)) {
        stack_.push_back(std::move(root));
    }
}

void SolverSearch::record(const Board& board) {
    std::string text;
    text.reserve(static_cast<size_t>(shape_.getCellCount()));
    for (int i = 0; i < shape_.getCellCount(); ++i) {
        // Filled cells hold negated numbers: -10 gives k = 10, written as A.
        const int k = -board.cells[i];
        if (k <= SudokuShape::MAX_SIDE) {
            text.push_back("0123456789ABC"[k]);
        }
    }
    answers_.push_back(std::move(text));
}

bool SolverSearch::step(std::int64_t maxNodes) {
    std::int64_t budget = maxNodes;
    const int cellCount = shape_.getCellCount();
    while (budget > 0 && !isFinished()) {
        Frame& frame = stack_.back();
        if (!frame.expanded) {
            const int wanted = maxAnswers_ - static_cast<int>(answers_.size());
            if (!frame.counting) {
                --budget;
                ++nodes_;
                if (!counter_.placeNakedSingles(frame.board)) {
                    stack_.pop_back();
                    continue;
                }
                if (frame.board.filled == cellCount) {
                    record(frame.board);
                    stack_.pop_back();
                    continue;
                }
                // With 2 wanted the count may go up to 3: two or fewer found are then all there
                // are, while three prove there are more than wanted. A frame already handed more
                // than wanted needs no count.
                if (!frame.complete && static_cast<int>(frame.known.size()) <= wanted) {
                    counter_.start(frame.board, wanted + 1);
                    frame.counting = true;
                }
            }
            if (frame.counting) {
                const std::int64_t before = counter_.getNodeCount();
                const bool done = counter_.run(budget);
                nodes_ += counter_.getNodeCount() - before;
                if (!done) {
                    continue;
                }
                frame.counting = false;
                // The count covers the handed-down completions again, so the old indices are
                // dropped. found_ only grows, which keeps the indices held by other frames valid.
                frame.known.clear();
                for (const Board& completion : counter_.getFound()) {
                    frame.known.push_back(static_cast<int>(found_.size()));
                    found_.push_back(completion);
                }
                frame.complete = static_cast<int>(frame.known.size()) <= wanted;
            }
            // One completion needs no ordering and is recorded directly; two or more are told
            // apart by branching further.
            if (frame.complete && frame.known.size() <= 1) {
                if (!frame.known.empty()) {
                    record(found_[static_cast<size_t>(frame.known[0])]);
                }
                stack_.pop_back();
                continue;
            }
            frame.branch = counter_.fewestCandidates(frame.board);
            frame.untried = frame.board.cells[frame.branch];
            frame.expanded = true;
        }
        if (frame.untried == 0) {
            stack_.pop_back();
            continue;
        }
        // Takes the lowest bit, so numbers ascend: a mask of 20 gives bit 4, number 3, and leaves
        // 16, number 5.
        const int bit = frame.untried & -frame.untried;
        frame.untried &= frame.untried - 1;
        const int number = std::countr_zero(static_cast<unsigned>(bit)) + 1;
        Frame child;
        child.complete = frame.complete;
        for (int index : frame.known) {
            if (found_[static_cast<size_t>(index)].cells[frame.branch] == -number) {
                child.known.push_back(index);
            }
        }
        // All completions are known and none has this number here, so the child is dropped before
        // its board is copied.
        if (child.complete && child.known.empty()) {
            continue;
        }
        child.board = frame.board;
        if (counter_.place(child.board, frame.branch, bit)) {
            stack_.push_back(std::move(child));
        }
    }
    return isFinished();
}

void SolverSearch::finish() {
    while (!step(std::int64_t{1} << 20)) {
    }
}
