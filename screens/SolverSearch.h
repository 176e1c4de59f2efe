// The solver screen's search, done in slices so that a hard board never holds up a frame.
// It walks the same tree as SudokuSolver::solveSudokuPuzzle (naked singles placed until
// none is left, then branching on the open cell with the fewest candidates, lowest index
// on ties, candidates ascending), so its answers come in the same order; it stops at two,
// which is all the screen needs. A node is pruned when naked and hidden singles on a copy
// of it end in a contradiction, and answered directly when they fill the board; now and
// then a node's answers are also counted (up to two) by a stronger search within a node
// budget, and a node with none or one is settled at once. None of this changes which
// answers are found first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SudokuShape.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class SolverSearch : public cw::Ref {
public:
    static constexpr int MAX_ANSWERS = 2;

    // A search of a grid-only string of the board size; empty for a wrong length or mode.
    // Clashing givens give a finished search without answers.
    static cw::RefPtr<SolverSearch> create(const std::string& puzzle, int mode);
    bool initSearch(const std::string& puzzle, int mode);

    // Expands up to `maxNodes` nodes; true once the search is finished.
    bool step(int maxNodes);
    // Runs to the end.
    void finish();
    [[nodiscard]] bool isFinished() const {
        return stack_.empty() || answers_.size() >= MAX_ANSWERS;
    }
    // At most two, in the order solveSudokuPuzzle gives them.
    [[nodiscard]] const std::vector<std::string>& getAnswers() const { return answers_; }
    [[nodiscard]] int64_t getNodeCount() const { return nodes_; }

    SolverSearch() = default;

private:
    struct Node {
        // >0 an open cell's candidate mask, -k a cell holding k.
        std::array<int16_t, SudokuShape::MAX_CELLS> cells;
        std::array<uint16_t, 3 * SudokuShape::MAX_SIDE> used;
        int filled = 0;
        int branch = -1;
        int untried = 0;  // candidates of the branch cell not yet tried
        bool expanded = false;
    };

    bool place(Node& node, int cell, int bit) const;
    bool nakedSingles(Node& node) const;
    // Naked and hidden singles until neither is left; false on a contradiction.
    bool propagate(Node& node) const;
    [[nodiscard]] int fewestCandidates(const Node& node) const;
    // A number with exactly two open places in some unit: its bit and the places; 0 if none.
    int numberWithTwoPlaces(const Node& node, int places[2]) const;
    // Counts the answers below the node up to two, keeping the first; false when the budget
    // ran out first (the count then says nothing).
    bool countAnswers(Node& node, int& budget, int& found, Node& first) const;
    void record(const Node& node);
    // Prepares the node on top of the stack; false when it was answered or dropped.
    bool expand();

    const SudokuShape* shape_ = nullptr;
    int count_ = 0;
    int full_ = 0;
    std::vector<Node> stack_;
    std::vector<std::string> answers_;
    int64_t nodes_ = 0;
    // Nodes spent by the last count, charged to the step that made it.
    int countNodes_ = 0;
    // Counts are made every countInterval_ nodes (longer while they find several answers,
    // short again once one settles a node) with a budget that grows when one runs out.
    static constexpr int FIRST_COUNT_INTERVAL = 8;
    static constexpr int MAX_COUNT_INTERVAL = 1 << 12;
    static constexpr int FIRST_COUNT_BUDGET = 64;
    static constexpr int MAX_COUNT_BUDGET = 1 << 11;
    int countInterval_ = FIRST_COUNT_INTERVAL;
    int sinceCount_ = FIRST_COUNT_INTERVAL;
    int countBudget_ = FIRST_COUNT_BUDGET;
};
