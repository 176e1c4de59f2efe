// Follows one assumption on a board through the naked and hidden singles it forces,
// remembering which placement took away each candidate, so that a contradiction (or any
// later placement) can be told as the few placements it really needs.
#pragma once

#include <cstdint>
#include <vector>

#include "core/PuzzleGrader.h"

class SinglesChain {
public:
    struct Step {
        int cell = -1;
        int number = 0;
        int unit = -1;  // the unit of a hidden single; -1 for a naked single or the assumption
        // The latest placement this one follows from, as an index into the same list (the
        // steps made, or an explanation); -1 for the assumption.
        int cause = -1;
    };

    // Works on a copy of the board's numbers and candidates.
    explicit SinglesChain(const PuzzleGrader& board);

    // Starts again from the board, places `number` in `cell` and follows, at most `maxSteps`
    // placements, the singles that depend on it (nearest first). True when it ends in a
    // contradiction.
    bool follow(int cell, int number, int maxSteps);

    // Every placement made, the assumption first.
    [[nodiscard]] const std::vector<Step>& getSteps() const { return steps_; }
    // The placements the contradiction needs, in the order made, the assumption first.
    [[nodiscard]] std::vector<Step> explainContradiction() const;
    // The placements that step `index` needs, itself last.
    [[nodiscard]] std::vector<Step> explainStep(int index) const;
    // The index of the step that placed a number in the cell, -1 when none did.
    [[nodiscard]] int getStepAt(int cell) const { return stepAt_[cell]; }
    // The index of the step that took the candidate away, -1 when none did.
    [[nodiscard]] int getStepRemoving(int cell, int number) const { return elimBy(cell, number); }

    // The contradiction: an open cell left with no number, or a unit left with no place for
    // a number. -1 when there is none.
    [[nodiscard]] int getEmptyCell() const { return emptyCell_; }
    [[nodiscard]] int getEmptyUnit() const { return emptyUnit_; }
    [[nodiscard]] int getEmptyNumber() const { return emptyNumber_; }

private:
    struct Pending {
        int depth;
        int order;
        int cell;
        int number;
        int unit;
    };
    // Heap order: nearest (then first found) on top.
    static bool later(const Pending& a, const Pending& b);

    void place(int cell, int number, int unit, const std::vector<int>& deps);
    void eliminate(int cell, int number, int step);
    // A unit's count of places for a number went down: note a hidden single or a hole.
    void checkUnit(int unit, int number, int depth);
    void queue(int cell, int number, int unit, int depth);
    // The deps of a naked single in the cell, or of a hidden single of the number in the unit
    // at the cell; false when none is a chain step (the single does not follow from the chain).
    bool nakedDeps(int cell, int number, std::vector<int>& deps) const;
    bool hiddenDeps(int unit, int cell, int number, std::vector<int>& deps) const;
    [[nodiscard]] std::vector<Step> explain(std::vector<int> roots) const;
    [[nodiscard]] int& elimBy(int cell, int number) { return elimBy_[cell * 13 + number]; }
    [[nodiscard]] int elimBy(int cell, int number) const { return elimBy_[cell * 13 + number]; }

    const PuzzleGrader& board_;
    const SudokuShape& shape_;
    int side_ = 0;
    int cells_ = 0;
    // Per (unit, number): open cells that may hold it, and whether it is placed; the board's.
    std::vector<int> baseCount_;
    std::vector<char> basePlaced_;
    std::vector<int> count_;
    std::vector<char> placed_;
    std::vector<int> values_;
    std::vector<std::uint16_t> cands_;
    std::vector<int> elimBy_;  // per (cell, number): the step that took the candidate, or -1
    std::vector<int> stepAt_;  // per cell: the step that filled it, or -1
    std::vector<Step> steps_;
    std::vector<int> deps_;     // the steps each step follows from, step after step...
    std::vector<int> depsEnd_;  // ...each step's ending at depsEnd_[step]
    std::vector<int> depth_;
    std::vector<Pending> pending_;  // a heap, nearest first
    int order_ = 0;
    std::vector<int> emptyDeps_;
    int emptyCell_ = -1;
    int emptyUnit_ = -1;
    int emptyNumber_ = 0;
};
