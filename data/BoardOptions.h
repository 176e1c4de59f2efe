// The player's on/off options as the board screens use them, handed to the board as a value.
// All off by default (a board that only shows); the player's first-start values are the
// settings table's.
#pragma once

struct BoardOptions {
    bool shake = false;            // the device shakes on a wrong number
    bool animation = false;        // a finished row, line or box flashes
    bool showCandidates = false;   // an empty cell without notes shows the numbers still possible
    bool checkAnswer = false;      // a wrong number turns red
    bool hideUsedNumbers = false;  // a number placed on every unit leaves the number pad
    bool markArea = false;         // the selected cell's row, line and box are shaded
    bool markSameNumber = false;   // cells holding the selected number are marked
    bool markConflicts = false;    // a given in conflict is marked too (entries always are)
    bool removeNotes = false;      // a number placed takes its notes out of its units

    bool operator==(const BoardOptions&) const = default;
};
