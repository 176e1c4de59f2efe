// What an unfinished game keeps beside its seven-field text: the pencil notes of every cell
// and the undo history. Each is its own text in the store, so a damaged one is dropped alone
// and the board survives.
//
//   notes    "index:mask,index:mask,..."  cells with at least one note, mask bit k-1 = note k
//   history  "type.cell.num.old,..."      oldest first, the fields of ActionRecordData
//
// Numbers are decimal. An empty text is an empty list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ActionRecordData.h"

class UnfinishedGameExtras {
public:
    using Records = std::vector<cw::RefPtr<ActionRecordData>>;

    // masks[i]: the notes of cell i.
    [[nodiscard]] static std::string formatNotes(const std::vector<uint32_t>& masks);
    // False (and `masks` untouched) when the text is not notes of `cellCount` cells with
    // numbers 1 to `side`.
    static bool parseNotes(const std::string& text, int cellCount, int side,
                           std::vector<uint32_t>& masks);

    [[nodiscard]] static std::string formatHistory(const Records& records);
    // False (and `records` untouched) when a record is damaged: an unknown type, a cell
    // outside the board, or a number outside 0 to `side`.
    static bool parseHistory(const std::string& text, int cellCount, int side, Records& records);
};
