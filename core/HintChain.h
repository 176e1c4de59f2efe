// The links of a step that is a chain, as the board draws them and the hint tells them one
// by one: each link joins two nodes (a number in one cell or in a group of cells). A strong
// link says one of its two nodes is true, a weak one that they are not both true, and a link
// of a trial what follows from the one before it.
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
        bool operator==(const Link&) const = default;
    };

    HintChain() = delete;

    // The links in the order they are told, the start first; none for a step that is no
    // chain. A trial's branches follow one another, each from its own premise.
    static std::vector<Link> links(const PuzzleFinding& step, const SudokuShape& shape);
    // The placements that follow from a wrong number, from the number on.
    static std::vector<Link> links(const EntryProblem& problem);
};
