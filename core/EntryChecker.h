// Checks a player's board against the answer before any hint reasons from it: a wrong number
// comes first (with, where a few placements show it, why it cannot stand), then notes that
// leave out a cell's true number.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/PuzzleGrader.h"
#include "core/SudokuShape.h"

struct EntryProblem {
    int cell = -1;
    // The wrong number in the cell, a note of a number its units hold, or the true number
    // its notes leave out.
    int number = 0;
    bool isNote = false;
    // A wrong number, or a note, that another cell of a unit already holds: that cell and
    // the unit.
    int clashCell = -1;
    int clashUnit = -1;
    // Or the placements that follow from it, (cell, number), the wrong number first...
    std::vector<std::pair<int, int>> chain;
    // ...with, per placement, the unit of a hidden single (-1 for a naked one)...
    std::vector<int> chainUnits;
    // ...and the index in `chain` of the placement that forced it (-1 for the first; empty:
    // the one before)...
    std::vector<int> chainCauses;
    // ...until a cell has no number left, or a unit no place for a number.
    int emptyCell = -1;
    int emptyUnit = -1;
    int emptyNumber = 0;

    // How the wrong number is shown wrong: a clash, a short chain of singles, or a longer
    // search told as the chain it found; NONE for notes or where nothing shows it.
    enum class Reason { NONE, CLASH, CHAIN, SEARCH };
    Reason reason = Reason::NONE;

    [[nodiscard]] bool hasReason() const { return clashCell >= 0 || !chain.empty(); }
};

class EntryChecker {
public:
    EntryChecker() = delete;

    // Placements a reason may take, the wrong number included.
    static constexpr int MAX_REASON_STEPS = 4;

    // The cells whose number is not the answer's, ascending. Board and answer are grid-only
    // strings of one length; anything else gives none.
    static std::vector<int> findWrongEntries(const std::string& board, const std::string& answer);

    // The first problem of the board: the wrong number with the shortest proof (the cell
    // `prefer` among equals, else the lowest), else a note (`notes[cell]`, bit k-1 for k; may
    // be empty) of a number the cell's units hold, else an open cell whose notes are not empty
    // and leave out its answer. Nothing when all is right or the input does not fit the mode.
    static std::optional<EntryProblem> check(const std::string& board, const std::string& answer,
                                             int mode, const std::vector<int>& notes = {},
                                             int prefer = -1);

private:
    // Why the number in the cell is wrong, on the board without the wrong numbers.
    static EntryProblem explain(const SudokuShape& shape, const std::string& right,
                                const PuzzleGrader& base, bool loaded, int cell, int number);
};
