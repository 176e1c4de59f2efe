// Almost locked sets: N open cells of one unit that can hold only N + 1 numbers between them.
//
// ALS-XZ: two sets share a number x whose places in one all see its places in the other, so
// x is in at most one of them, and the other is then locked; for any other shared number z,
// one of the two sets holds z, and a cell that sees every z of both cannot be z.
// ALS-XY-wing: sets A and B each tied to a third set C, by different numbers x and y; then
// A or B holds their shared number z, with the same elimination.
// Sue de Coq: two or three cells where a line crosses a box, with a set of the line's other
// cells and one of the box's, the two sets sharing no number and all of them holding as many
// numbers as cells: each number is placed once among them, so the rest of the line loses the
// line set's numbers and those of the crossing the box set lacks, and the box likewise.
#pragma once

#include <optional>

#include "core/PuzzleGrader.h"
#include "core/PuzzleTypes.h"

class AlsSearch {
public:
    AlsSearch() = delete;

    // The largest set looked for, in cells.
    static constexpr int MAX_CELLS = 4;

    static std::optional<PuzzleFinding> findAlsXz(const PuzzleGrader& board);
    static std::optional<PuzzleFinding> findAlsXyWing(const PuzzleGrader& board);
    static std::optional<PuzzleFinding> findSueDeCoq(const PuzzleGrader& board);
};
