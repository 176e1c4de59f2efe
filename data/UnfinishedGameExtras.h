// What an unfinished game keeps beside its board text: the pencil notes of every cell, and
// the marks (the candidates taken away, and which notes a hint wrote). Each is its own
// text, so a damaged one is dropped alone and the board survives. (The undo lists are
// MoveHistory's.)
//
//   notes    "index:mask,index:mask,..."  cells with at least one note, mask bit k-1 = note k
//   marks    "hint/player/hintNotes"      three lists in the notes' form: the eliminations
//                                         hints made, those the player made, the notes a
//                                         hint wrote
//
// Numbers are decimal. An empty text is an empty list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/BoardState.h"

class UnfinishedGameExtras {
public:
    // masks[i]: the notes of cell i.
    [[nodiscard]] static std::string formatNotes(const std::vector<uint32_t>& masks);
    // False (and `masks` untouched) when the text is not notes of `cellCount` cells with
    // numbers 1 to `side`.
    static bool parseNotes(const std::string& text, int cellCount, int side,
                           std::vector<uint32_t>& masks);

    // Empty when the board has no eliminations and no notes of a hint.
    [[nodiscard]] static std::string formatMarks(const BoardState& state);
    // Puts the marks on `state` (a hint's notes only where the note is there); false (and
    // `state` untouched) when the text is damaged.
    static bool parseMarks(const std::string& text, BoardState& state);
};
