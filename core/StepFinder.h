// The next logical step on a board, from hidden singles to a bounded forcing chain.
//
// Builds on PuzzleGrader's board and techniques and adds the rest, one function each:
// unique rectangles, W-wings, quads, jellyfish, X-chains, XY-chains and forcing chains.
// `findNextStep` tries them cheapest first (the rows of TechniqueTable) and fills in the
// candidates each step is made of (`keys`, `links`), so that a screen can draw it. Units come
// from SudokuShape, so every board shape takes the same code.
#pragma once

#include <optional>
#include <string>

#include "core/PuzzleGrader.h"
#include "core/PuzzleTypes.h"
#include "core/TechniqueTable.h"

class StepFinder {
public:
    // Placements a forcing chain follows from each assumption (at least; a third of the
    // cells on big boards).
    static constexpr int FORCING_CHAIN_STEPS = 24;

    // `use`: the techniques tried; hints try them all, the rating of levels its own rows.
    explicit StepFinder(int mode, TechniqueUse use = TechniqueUse::HINT);

    // Loads the numbers of a grid-only string; candidates follow from them alone. False for
    // a wrong length, a number outside 1..n or a clash.
    bool setBoard(const std::string& board);
    // Takes a candidate away (an elimination known from an earlier step).
    void removeCandidate(int cell, int number);
    // Unique rectangles rest on the position having one solution; off by default.
    void setAssumeUnique(bool unique) { assumeUnique_ = unique; }

    // The finders of the techniques the grader lacks, on any board. Unique rectangles need
    // `unique`: the position has one solution.
    static std::optional<PuzzleFinding> findUniqueRectangle(const PuzzleGrader& board, bool unique);
    static std::optional<PuzzleFinding> findWWing(const PuzzleGrader& board);
    static std::optional<PuzzleFinding> findXChain(const PuzzleGrader& board);
    static std::optional<PuzzleFinding> findXYChain(const PuzzleGrader& board);
    static std::optional<PuzzleFinding> findForcingChain(const PuzzleGrader& board);
    // The hints' forcing chain: of every try that fails and every conclusion all the tries of
    // a cell or a unit agree on, the one after which the most placements follow by singles
    // (then the shortest).
    static std::optional<PuzzleFinding> findForcingStep(const PuzzleGrader& board);
    // A try whose singles leave a cell with two or three numbers (or a number with two or
    // three places in a unit) that all run into a contradiction: the try is false. Where no
    // try does, one of those may fail by a split of its own instead (a net two levels deep).
    static std::optional<PuzzleFinding> findForcingNet(const PuzzleGrader& board);

    // The cheapest step of the techniques the finder's search tries, nothing when none applies.
    [[nodiscard]] std::optional<PuzzleFinding> findNextStep() const;
    void applyStep(const PuzzleFinding& step) { board_.applyFinding(step); }

    [[nodiscard]] const PuzzleGrader& getBoard() const { return board_; }
    [[nodiscard]] bool isFull() const { return board_.isFull(); }

    // Rates a puzzle by solving it with the rating's techniques: `hardest` and `tier` give its
    // hardest step, `advanced` the steps of tier 2 and above, `counts` the steps per
    // technique, `score` their weighted sum. Unique rectangles are used when the puzzle has
    // one solution. valid is false for an unloadable puzzle.
    static PuzzleGrade rate(const std::string& puzzle, int mode);

private:
    void addKeys(PuzzleFinding& step) const;
    // A forcing chain whose tries follow at most `steps` placements.
    static std::optional<PuzzleFinding> findForcingChainWithin(const PuzzleGrader& board,
                                                               int steps);

    PuzzleGrader board_;
    TechniqueUse use_;
    bool assumeUnique_ = false;
};
