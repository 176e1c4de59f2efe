// The answers of a board in the order of one fixed search tree: naked singles placed until
// none is left, then branching on the open cell with the fewest candidates (lowest index on
// ties), candidates ascending. That tree decides which answers come first; the work is done in
// slices of nodes so that a screen can spread a hard board over frames.
//
// The tree itself is not walked blindly: at a node, the completions below it are looked for
// (up to one more than still wanted) by SolutionCounter. A node without completions is
// dropped, and a node with no more than are wanted is settled from the completions found,
// which are put in the tree's order by following the branch cells. Only nodes with more
// completions than wanted are walked further, and completions found there are handed down to
// the children they belong to, so a count is rarely repeated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SolutionCounter.h"
#include "core/SudokuShape.h"

class SolverSearch {
public:
    // What the solver screen needs: one answer, and whether there is a second.
    static constexpr int MAX_ANSWERS = 2;

    // A search of a grid-only string of the board size (cells 1 to 12 hold numbers, any other
    // character is empty); empty for a wrong length or mode. Clashing givens give a finished
    // search without answers.
    static std::unique_ptr<SolverSearch> create(const std::string& puzzle, int mode,
                                                int maxAnswers = MAX_ANSWERS);

    // A search of a work grid (-k a cell holding k, else a candidate mask) on a shape that must
    // outlive the search. The grid must have no clash among its numbers.
    SolverSearch(const SudokuShape& shape, const int* grid, int maxAnswers);

    // Expands up to `maxNodes` nodes (those of the counts included); true once finished.
    bool step(std::int64_t maxNodes);
    // Runs to the end.
    void finish();
    [[nodiscard]] bool isFinished() const {
        return stack_.empty() || static_cast<int>(answers_.size()) >= maxAnswers_;
    }
    // At most maxAnswers, in the tree's order. A number above 12 in the grid is left out of
    // an answer's text.
    [[nodiscard]] const std::vector<std::string>& getAnswers() const { return answers_; }
    [[nodiscard]] std::int64_t getNodeCount() const { return nodes_; }

private:
    using Board = SolutionCounter::Board;

    struct Frame {
        Board board;
        // Completions known to lie below the node (indices into found_).
        std::vector<int> known;
        // `known` holds every completion below the node.
        bool complete = false;
        bool counting = false;
        bool expanded = false;
        int branch = -1;
        int untried = 0;  // candidates of the branch cell not yet tried
    };

    void record(const Board& board);

    const SudokuShape& shape_;
    const int maxAnswers_;
    SolutionCounter counter_;
    std::vector<Frame> stack_;
    std::vector<Board> found_;
    std::vector<std::string> answers_;
    std::int64_t nodes_ = 0;
};
