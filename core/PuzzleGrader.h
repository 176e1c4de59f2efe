// A human-style logical solver that grades a puzzle by the techniques it needs.
//
// Each technique is one function that looks at the candidates and returns the first step
// it finds (or nothing); `findNextStep` tries them cheapest first, and `solve` applies
// steps until the board is full or no technique applies. Nothing here guesses. The
// solver knows units only as lists of cells, so the four board shapes share all code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/PuzzleTypes.h"
#include "core/SudokuShape.h"

class PuzzleGrader {
public:
    // A board of the `SUDOKU_MODE`; any other mode gives a grader that loads nothing.
    explicit PuzzleGrader(int mode);

    // Loads a grid-only string. False (and an empty board) for a wrong length, a number
    // outside 1..n or two equal numbers in one unit.
    bool setPuzzle(const std::string& puzzle);

    // Narrows an open cell's candidates to `mask` (within the board's numbers), to set up a
    // position part-way through a solve.
    void setCandidateMask(int cell, int mask);

    [[nodiscard]] std::optional<PuzzleFinding> findHiddenSingle() const;
    [[nodiscard]] std::optional<PuzzleFinding> findNakedSingle() const;
    [[nodiscard]] std::optional<PuzzleFinding> findPointing() const;
    [[nodiscard]] std::optional<PuzzleFinding> findClaiming() const;
    // Sizes 2 to 4: pair, triple, quad; X-wing, swordfish, jellyfish.
    [[nodiscard]] std::optional<PuzzleFinding> findNakedSubset(int size) const;
    [[nodiscard]] std::optional<PuzzleFinding> findHiddenSubset(int size) const;
    [[nodiscard]] std::optional<PuzzleFinding> findFish(int size) const;
    [[nodiscard]] std::optional<PuzzleFinding> findXYWing() const;
    [[nodiscard]] std::optional<PuzzleFinding> findXYZWing() const;

    // The cheapest step of the grader's own techniques (TechniqueUse::GRADER).
    [[nodiscard]] std::optional<PuzzleFinding> findNextStep() const;
    void applyFinding(const PuzzleFinding& finding);

    // Applies steps until the board is full, stuck or contradictory.
    PuzzleGrade solve();

    // Convenience: load and solve. An unloadable puzzle gives a grade with valid = false.
    static PuzzleGrade grade(const std::string& puzzle, int mode);

    [[nodiscard]] const SudokuShape& getShape() const { return shape_; }
    [[nodiscard]] int getValue(int cell) const { return values_[cell]; }
    // Bit k-1 set when k is still possible; 0 for a filled cell.
    [[nodiscard]] int getCandidates(int cell) const { return cands_[cell]; }
    [[nodiscard]] std::string getGridStr() const;
    [[nodiscard]] bool isFull() const;
    // False when an open cell has no candidate or a unit has no place left for a number.
    [[nodiscard]] bool isConsistent() const;
    // Whether two cells share a row, line or group.
    [[nodiscard]] bool sees(int a, int b) const { return peer_[a * cells_ + b] != 0; }

    // A grade's tally of one step: its technique's count, the hardest, score and advanced.
    static void countStep(PuzzleGrade& grade, PuzzleTechnique technique);
    // A grade's end: solved, tier and the board as far as logic got.
    static void finishGrade(PuzzleGrade& grade, const PuzzleGrader& board);

private:
    void place(int cell, int number);
    [[nodiscard]] std::optional<PuzzleFinding> findFishIn(int size, bool rowsAsBase) const;

    [[nodiscard]] std::span<const std::uint8_t> unit(int u) const { return shape_.getUnitCells(u); }
    [[nodiscard]] int unitOf(int cell, int kind) const {
        return shape_.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind));
    }

    const SudokuShape& shape_;  // one of the static shapes of SudokuShape::forMode
    int side_ = 0;
    int cells_ = 0;
    std::uint16_t full_ = 0;
    int unitCount_ = 0;
    const char* peer_ = nullptr;  // cells_ x cells_, a static table
    std::vector<int> values_;     // 0 open, else the number
    std::vector<std::uint16_t> cands_;
};
