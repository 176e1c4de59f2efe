// A game as a short text to copy and paste: "<n>x<n> <grid>[ <moves>]". The grid holds the
// givens row by row (1 to 9, A to C; 0 or . for an empty cell), the moves are the numbers
// the player has written, "cell.number" joined by ",", in the order they are replayed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BoardState.h"
#include "core/SudokuDefines.h"

struct GameCode {
    SUDOKU_MODE mode = MODE_9X9;
    std::vector<int> givens;                 // side*side numbers, 0 for an empty cell
    std::vector<std::pair<int, int>> moves;  // (cell, number), on cells without a given

    // Empty when the text is not a code: an unknown size, a grid of the wrong length or with
    // a number above the side, a move outside the board, on a given, or above the side, or
    // more moves than the board has cells. Of moves on one cell the last counts (at the
    // place of the first).
    // Whitespace around and between the parts may be any run of spaces and line breaks.
    [[nodiscard]] static std::optional<GameCode> parse(const std::string& text);
    // The text as a code, else its first line that is one (a code shared with a link).
    [[nodiscard]] static std::optional<GameCode> findIn(const std::string& text);
    [[nodiscard]] std::string format() const;
    // The code of a board: its givens, and the player's numbers in cell order.
    [[nodiscard]] static GameCode of(const BoardState& state);
    // The givens as the solver screen's grid text ("0" for an empty cell).
    [[nodiscard]] std::string gridText() const;

    [[nodiscard]] static int sideOf(SUDOKU_MODE mode);

    bool operator==(const GameCode&) const = default;
};
