// Alternating inference chains over the candidates of a board, with grouped nodes (two or
// more places of a number in one box and one row or column).
//
// Strong links: the only two places of a number in a unit (either may be a group), and the
// two numbers of a two-number cell. Weak links: two nodes of one number in one unit, and two
// numbers of one cell. A chain starts from a node supposed false and alternates strong and
// weak links to a node that must then be true, so one of its two ends is true; a candidate
// that sees both ends is false. The shortest chain with an elimination wins.
#pragma once

#include <optional>

#include "core/PuzzleGrader.h"
#include "core/PuzzleTypes.h"

class ChainSearch {
public:
    ChainSearch() = delete;

    // One number's links only (an X-chain through groups); at least one grouped node.
    static std::optional<PuzzleFinding> findGroupedXChain(const PuzzleGrader& board);
    // Every link: numbers, cells and groups.
    static std::optional<PuzzleFinding> findAic(const PuzzleGrader& board);

    // The longest chain looked for, in nodes.
    static constexpr int MAX_NODES = 14;
};
