// The links of a step that is a chain, as the board draws them and the hint tells them one
// by one: each link joins two nodes (a number in one cell or in a group of cells). A strong
// link says one of its two nodes is true, a weak one that they are not both true, and a link
// of a trial what follows from the one before it: the walk tells a trial's placements in
// order, while each is drawn from the placement that forced it.
#pragma once

#include <vector>

#include "core/EntryChecker.h"
#include "core/PuzzleTypes.h"
#include "core/SudokuShape.h"

class HintChain {
public:
    enum class Kind { STRONG, WEAK, THEN };

    struct Link {
        ChainNode from;
        ChainNode to;
        Kind kind = Kind::STRONG;
        // A trial's link: the placement that forced `to`, drawn to it; no cells when that is
        // `from`.
        ChainNode cause;
        bool operator==(const Link&) const = default;

        // Where the line to `to` is drawn from.
        [[nodiscard]] const ChainNode& drawnFrom() const {
            return cause.cells.empty() ? from : cause;
        }
    };

    HintChain() = delete;

    // The links in the order they are told, the start first; none for a step that is no
    // chain. A trial's branches follow one another, each from its own premise.
    static std::vector<Link> links(const PuzzleFinding& step, const SudokuShape& shape);
    // The placements that follow from a wrong number, from the number on.
    static std::vector<Link> links(const EntryProblem& problem);
};
