// The undo and redo lists of a board as stored text: one record per change, oldest first,
// joined by ",". A record's fields are joined by ".":
//
//   1.cell.number.old        a number written (0 erases) over `old`
//   2.cell.number.state      a note of the player shown (1) or taken away (0)
//   3.cell.number.from.to    a note, its mark from and to (0 none, 1 the player's, 2 a hint's)
//   4.cell.number.from.to    an elimination, marked the same way
//
// A record that ends in ".1" belongs to the move of the record before it.
#pragma once

#include <string>
#include <vector>

#include "core/BoardState.h"

class MoveHistory {
public:
    using Moves = std::vector<BoardState::Move>;

    [[nodiscard]] static std::string format(const Moves& moves);
    // False (and `moves` untouched) when a record is damaged: an unknown type, a cell outside
    // the board, a number outside 0 to the side, a mark outside 0 to 2. A record on a given of
    // `board` is dropped (logged); a move left without records goes.
    static bool parse(const std::string& text, const BoardState& board, Moves& moves);
};
