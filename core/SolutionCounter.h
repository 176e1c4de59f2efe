// Completions of a partly filled board, found by a depth-first search that at every node
// places naked and hidden singles and takes out numbers locked into a crossing unit, then
// branches on whichever has the fewest choices: the open cell with the fewest candidates, or a
// number with the fewest places left in a unit. It finds up to a limit of completions, in no
// particular order, and runs in slices of nodes so that a caller can spread it over frames.
//
// It also holds the board rules that SolverSearch walks its own tree with (placing a number,
// naked singles, the branch cell), so both searches agree on what a board allows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/SudokuShape.h"

class SolutionCounter {
public:
    // One search node. cells: -k a cell holding k, a positive value an open cell's candidate
    // mask (bit k-1 for k), 0 an open cell without candidates. used: per unit, the numbers
    // placed in it, so that a clash is seen at the moment of placing.
    struct Board {
        std::array<int, SudokuShape::MAX_CELLS> cells;
        std::array<std::uint16_t, 3 * SudokuShape::MAX_SIDE> used;
        int filled = 0;
        // Units changed since hidden singles last looked at them (bit per unit).
        std::uint64_t dirty = 0;
        // Units changed since numbers locked into a crossing unit were last looked for.
        std::uint64_t changed = 0;
        // Open cells whose mask went down to one bit, waiting to be placed.
        std::array<std::uint8_t, SudokuShape::MAX_CELLS> pending;
        int pendingCount = 0;
    };

    // The shape must outlive the counter.
    explicit SolutionCounter(const SudokuShape& shape);

    // A board of a work grid (-k filled, else a candidate mask). Candidates outside the
    // board's numbers are dropped; false when an open cell is left with none. Numbers above
    // the side are kept as they are, and the units holding one are marked loose: there not
    // every number needs a place, so hidden singles are not used in them.
    bool initBoard(Board& board, const int* grid);

    // Places the number of `bit` in the cell; false on a contradiction (the number already in
    // one of the cell's units, or a peer left without candidates). New singles are queued.
    bool place(Board& board, int cell, int bit) const;
    // Places queued naked singles until none is left; false on a contradiction.
    bool placeNakedSingles(Board& board) const;
    // The open cell with the fewest candidates, the lowest index among equals; -1 if none.
    [[nodiscard]] int fewestCandidates(const Board& board) const;

    // Starts looking for up to `limit` completions of the board.
    void start(const Board& board, int limit);
    // Expands at most `budget` nodes, taking what it used off `budget`; true once finished.
    bool run(std::int64_t& budget);
    // The completions found so far (every completion once the search finished below the
    // limit).
    [[nodiscard]] const std::vector<Board>& getFound() const { return found_; }
    [[nodiscard]] std::int64_t getNodeCount() const { return nodes_; }

    // Whether each of `count` left sides can be paired with its own right side; masks[i]
    // holds the right sides (bits) the left side i may take.
    [[nodiscard]] static bool hasMatching(const int* masks, int count);

private:
    struct Frame {
        Board board;
        bool expanded = false;
        // Alternatives not yet tried: candidate bits of `cell`, or places of `bit`.
        int cell = -1;
        int untried = 0;
        int bit = 0;
        std::array<std::uint8_t, SudokuShape::MAX_SIDE> places;
        int placeCount = 0;
        int placesLeft = 0;
    };

    // Whether the open cells of the unit can all take different numbers it is missing.
    [[nodiscard]] bool canMatch(const Board& board, int unit) const;
    // Takes the number out of an open cell's candidates; false when none is left.
    bool eliminate(Board& board, int cell, int bit) const;
    // A number whose places in a strict unit all lie in one crossing unit (a group's row or
    // line, a row's or line's group) is taken out of the rest of that crossing unit.
    bool lockCandidates(Board& board) const;
    // Naked and hidden singles, and with `locked` also locked numbers and unit matchings,
    // until none is left; false on a contradiction, including a strict unit in which some
    // number has no place left.
    bool propagate(Board& board, bool locked) const;
    // The number with the fewest open places (fewer than `fewerThan`) in some strict unit: its
    // bit, its places and their count; 0 when there is none.
    int findNumberWithFewestPlaces(const Board& board, int fewerThan, std::uint8_t* places,
                                   int& placeCount) const;

    // The counter's branch cell: the fewest candidates for the weight of its units.
    [[nodiscard]] int pickCell(const Board& board) const;
    // Counts a contradiction against the units.
    void blame(std::uint64_t units) const;

    const SudokuShape& shape_;
    const int cellCount_;
    const int fullMask_;
    std::array<std::uint64_t, SudokuShape::MAX_CELLS> unitBits_;
    std::uint64_t allUnits_;
    std::uint64_t strictUnits_;
    // Per unit: contradictions it took part in, over every count of this counter.
    mutable std::array<std::uint64_t, 3 * SudokuShape::MAX_SIDE> weight_;
    std::vector<Frame> stack_;
    std::vector<Board> found_;
    int limit_ = 0;
    // Nodes of the running count; past SINGLES_ONLY_NODES the stronger rules are used.
    static constexpr std::int64_t SINGLES_ONLY_NODES = 64;
    std::int64_t countNodes_ = 0;
    std::int64_t nodes_ = 0;
};
