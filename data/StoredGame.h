// A game on a board as the store keeps it: the saved game's fields, and the board's state
// with its undo and redo lists. Reading checks every part against the board: damaged notes,
// marks or lists are dropped alone (logged) and the board survives; records on givens go.
#pragma once

#include <optional>
#include <string>

#include "core/BoardState.h"
#include "core/MoveHistory.h"
#include "data/SavedGame.h"

class StoredGame {
public:
    // The four texts of a stored game.
    struct Texts {
        std::string text;  // the saved-game text
        std::string notes;
        std::string history;
        std::string redo;
    };

    SavedGame game;  // counters; its board and marks fields are written from `state`
    BoardState state;
    MoveHistory::Moves undo;
    MoveHistory::Moves redo;

    // Empty when the text is no saved game of `mode` or its board cannot be read.
    [[nodiscard]] static std::optional<StoredGame> read(int mode, const Texts& texts);
    [[nodiscard]] Texts write() const;
};
