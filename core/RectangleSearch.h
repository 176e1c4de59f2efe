// Unique rectangles beyond the first type, and hidden rectangles. All rest on the board having
// one solution: four open cells in two rows, two columns and two boxes that could all end up
// holding only the same two numbers x and y would let them swap, giving a second solution.
//
// The "floor" is two corners on one side with only x and y; the "roof" the other two.
// Type 2: both roof corners hold one more number z and nothing else, so one of them is z: a
// cell that sees both is not z. Type 3: the roof's extra numbers E act as one more cell of a
// unit both roof corners are in, and with other cells of that unit make a naked subset.
// Type 4: x has no place in a unit of the roof but the roof corners, so one of them is x and
// neither can be y. Hidden rectangle: one corner holds only x and y, and x has only two places
// in both the row and the column of the opposite corner, both in the rectangle: that corner
// is not y.
#pragma once

#include <optional>

#include "core/PuzzleGrader.h"
#include "core/PuzzleTypes.h"

class RectangleSearch {
public:
    RectangleSearch() = delete;

    // `type` 2, 3 or 4; nothing unless `unique`.
    static std::optional<PuzzleFinding> findUniqueRectangle(const PuzzleGrader& board, int type,
                                                            bool unique);
    static std::optional<PuzzleFinding> findHiddenRectangle(const PuzzleGrader& board, bool unique);
};
