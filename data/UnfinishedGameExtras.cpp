/*
 * Turns per-cell bit masks into sparse text and back. parseMarks cuts its text at '/' and hands
 * each piece to parseNotes, which cuts at ',' and ':' and reads the numbers through readLong, so
 * the three separators must stay distinct. Both parsers collect into locals and write to the
 * caller's object only after the entire text has passed.
 */
#include "data/UnfinishedGameExtras.h"

#include <charconv>

namespace {

// A whole decimal number and nothing else.
bool readLong(const std::string& text, long long& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    // "12x" stops at the x, so ptr falls short of end; an overflowing number sets ec. A minus sign
    // is accepted, which leaves range checks to the caller.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Every piece, empty ones too (a trailing separator is damage, not an end).
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

}  // namespace

std::string UnfinishedGameExtras::formatNotes(const std::vector<uint32_t>& masks) {
    std::string text;
    for (size_t i = 0; i < masks.size(); ++i) {
        // Skipped cells are implied by the indexes that remain: {0, 5, 0, 3} becomes "1:5,3:3".
        if (masks[i] == 0) {
            continue;
        }
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(i) + ':' + std::to_string(masks[i]);
    }
    return text;
}

bool UnfinishedGameExtras::parseNotes(const std::string& text, int cellCount, int side,
                                      std::vector<uint32_t>& masks) {
    // Up to 31 numbers, a mask fits the uint32_t it is stored in.
    if (cellCount < 0 || side < 1 || side > 31) {
        return false;
    }
    std::vector<uint32_t> read(static_cast<size_t>(cellCount), 0);
    if (!text.empty()) {
        // For side 9 this is 511, bits 0 to 8; a mask with a higher bit is refused.
        const long long allNotes = (1LL << side) - 1;
        for (const std::string& entry : split(text, ',')) {
            const std::vector<std::string> parts = split(entry, ':');
            long long index = 0;
            long long mask = 0;
            // The size test has to come first, since parts[1] exists only when a ':' was found. A
            // zero mask is refused too, as formatNotes never writes one.
            if (parts.size() != 2 || !readLong(parts[0], index) || !readLong(parts[1], mask) ||
                index < 0 || index >= cellCount || mask < 1 || (mask & ~allNotes) != 0) {
                return false;
            }
            // If an index is repeated, the last entry wins.
            read[static_cast<size_t>(index)] = static_cast<uint32_t>(mask);
        }
    }
    masks = std::move(read);
    return true;
}

std::string UnfinishedGameExtras::formatMarks(const BoardState& state) {
    const size_t cells = static_cast<size_t>(state.getCellCount());
    std::vector<uint32_t> hint(cells), player(cells), hintNotes(cells);
    bool any = false;
    for (size_t i = 0; i < cells; ++i) {
        const int cell = static_cast<int>(i);
        hint[i] = state.getHintEliminated(cell);
        // Hint bits are taken out so that no candidate is in both lists: eliminated 0110 with hint
        // 0010 leaves 0100 for the player.
        player[i] = state.getEliminated(cell) & ~state.getHintEliminated(cell);
        hintNotes[i] = state.getHintNotes(cell);
        any = any || hint[i] != 0 || player[i] != 0 || hintNotes[i] != 0;
    }
    if (!any) {
        return {};
    }
    return formatNotes(hint) + '/' + formatNotes(player) + '/' + formatNotes(hintNotes);
}

bool UnfinishedGameExtras::parseMarks(const std::string& text, BoardState& state) {
    if (text.empty()) {
        return true;
    }
    const std::vector<std::string> parts = split(text, '/');
    std::vector<uint32_t> lists[3];
    if (parts.size() != 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!parseNotes(parts[i], state.getCellCount(), state.getSide(), lists[i])) {
            return false;
        }
    }
    // The board's notes must be in place before this runs, because hint notes are masked with
    // them. All three lists have parsed by now, so a bad third list cannot leave the board half
    // changed.
    for (int cell = 0; cell < state.getCellCount(); ++cell) {
        const size_t i = static_cast<size_t>(cell);
        state.setEliminated(cell, lists[1][i], BoardState::Mark::Player);
        state.setEliminated(cell, lists[0][i], BoardState::Mark::Hint);
        state.setNotes(cell, lists[2][i] & state.getNotes(cell), BoardState::Mark::Hint);
    }
    return true;
}
