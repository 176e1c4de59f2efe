// The play screen's game in the player's store: which game a board size opens with (the
// saved one when it fits, else the level's puzzle; for a typed puzzle its own saved game),
// and writing it back or removing it.
#pragma once

#include <string>

#include "core/SudokuDefines.h"
#include "data/StoredGame.h"

class GameStore {
public:
    GameStore() = delete;

    // The saved game of `mode` when it is readable and of a level in its list; else the
    // puzzle of the store's list and level (or of the saved game's, when only its board is
    // lost), with counters at 0. The list and level it opens become the store's.
    [[nodiscard]] static StoredGame readLevelGame(SUDOKU_MODE mode);
    // The saved game of the typed puzzle ("0#grid#answer") when it holds the same givens;
    // with the moves of a pasted code ("cell.number,...") instead, the puzzle with those
    // written as undoable entries. Counters at 0 but for a saved game.
    [[nodiscard]] static StoredGame readOwnGame(SUDOKU_MODE mode, const std::string& puzzle,
                                                const std::string& moves);
    // Whether the saved typed puzzle of `mode` has other givens than `puzzle`.
    [[nodiscard]] static bool ownGameDiffers(SUDOKU_MODE mode, const std::string& puzzle);
    // Writes the game, or with null removes what the store keeps for it.
    static void write(SUDOKU_MODE mode, bool own, const StoredGame* game);
    // The level a typed puzzle is graded as, from its hardest step's tier.
    [[nodiscard]] static SUDOKU_DIFFICULTY difficultyOf(const std::string& puzzle,
                                                        SUDOKU_MODE mode);
};
