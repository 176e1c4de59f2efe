// An unfinished game as the player store keeps it: seven fields joined by "-",
// mode-difficulty-level-seconds-mistakes-realMistakes-board ("0-1-7-75-1-1-<board text>"),
// and an eighth when the board has marks (eliminations and the hint's notes,
// UnfinishedGameExtras::formatMarks), which readers of seven fields pass over.
#pragma once

#include <optional>
#include <string>

#include "core/SudokuDefines.h"

struct SavedGame {
    static constexpr int FIELDS = 7;
    static constexpr const char* SEPARATOR = "-";

    int mode = MODE_4X4;  // as written; a screen compares it with its own board size
    SUDOKU_DIFFICULTY difficulty = DIFFICULTY_EASY;
    int level = 0;
    int costTime = 0;  // seconds
    int errorCount = 0;
    int realErrCount = 0;
    std::string board;  // the board's data string
    std::string marks;  // the eighth field; empty when there is none

    // Empty when the text has fewer than seven fields, one of the six numbers is not a
    // whole number or the board field is empty. A difficulty out of range reads as easy (logged);
    // fields after the eighth are ignored.
    [[nodiscard]] static std::optional<SavedGame> parse(const std::string& text);
    // Negative numbers are written as 0: the text has no room for a minus sign.
    [[nodiscard]] std::string format() const;

    // True when the board text reads as a board of `mode` with the player's entries.
    [[nodiscard]] bool hasReadableBoard() const;

    bool operator==(const SavedGame&) const = default;
};
