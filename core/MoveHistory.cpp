/*
 * Converts moves to their stored text and back. Going out, format walks the moves, lets record
 * write each change and marks every change after a move's first as joined. Coming in, parse cuts
 * the text at its separators, checks the fields against the board and regroups the changes by that
 * same mark, so record and parse must agree on field order. No state is kept between calls, and
 * the caller's list is replaced only once the whole text has been read.
 */
#include "core/MoveHistory.h"

#include <charconv>

#include "engine/base/Log.h"

namespace {

using Change = BoardState::Change;
using Kind = Change::Kind;

// Takes only text that is a number from end to end: "12x" fails because from_chars stops before
// the end, and a value too large for long long fails on the error code. A minus sign is accepted,
// so the caller has to check lower bounds.
bool readInt(const std::string& text, long long& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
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

constexpr int kPlayer = static_cast<int>(BoardState::Mark::Player);
constexpr int kHint = static_cast<int>(BoardState::Mark::Hint);

std::string record(const Change& c) {
    const std::string head = std::to_string(c.cell) + '.';
    switch (c.kind) {
        case Kind::Number:
            return "1." + head + std::to_string(c.after) + '.' + std::to_string(c.before);
        case Kind::Note:
            if (c.before != kHint && c.after != kHint) {
                return "2." + head + std::to_string(c.number) + (c.after == kPlayer ? ".1" : ".0");
            }
            return "3." + head + std::to_string(c.number) + '.' + std::to_string(c.before) + '.' +
                   std::to_string(c.after);
        case Kind::Elimination:
            return "4." + head + std::to_string(c.number) + '.' + std::to_string(c.before) + '.' +
                   std::to_string(c.after);
    }
    return {};
}

}  // namespace

std::string MoveHistory::format(const Moves& moves) {
    std::string text;
    for (const BoardState::Move& move : moves) {
        bool first = true;
        for (const Change& change : move.changes) {
            if (!text.empty()) {
                text += ',';
            }
            text += record(change);
            // Only records after the first carry the suffix, so a bare record starts a new move. A
            // move without changes writes nothing and does not come back.
            if (!first) {
                text += ".1";
            }
            first = false;
        }
    }
    return text;
}

bool MoveHistory::parse(const std::string& text, const BoardState& board, Moves& moves) {
    Moves read;
    if (text.empty()) {
        moves.clear();
        return true;
    }
    const int cells = board.getCellCount();
    const int side = board.getSide();
    bool moveOpen = false;  // the last record read started or joined read.back()
    int dropped = 0;
    for (const std::string& entry : split(text, ',')) {
        const std::vector<std::string> parts = split(entry, '.');
        long long type = 0;
        if (parts.empty() || !readInt(parts[0], type) || type < 1 || type > 4) {
            return false;
        }
        const size_t fields = type <= 2 ? 4 : 5;
        // The count includes the type, so one field too many, equal to "1", is the join mark.
        // "2.5.3.1.1" has five parts against four and is joined; "3.5.3.2.1" has exactly its five,
        // so its last 1 is a mark.
        const bool joined = parts.size() == fields + 1 && parts[fields] == "1";
        if (parts.size() != fields && !joined) {
            return false;
        }
        long long f[5] = {};
        for (size_t i = 1; i < fields; ++i) {
            if (!readInt(parts[i], f[i])) {
                return false;
            }
        }
        const long long cell = f[1];
        if (cell < 0 || cell >= cells) {
            return false;
        }
        Change change;
        change.cell = static_cast<int>(cell);
        bool ok = false;
        if (type == 1) {
            ok = f[2] >= 0 && f[2] <= side && f[3] >= 0 && f[3] <= side;
            // The text has the new number before the old one, while Change takes before and then
            // after, hence the swapped indices.
            change = {Kind::Number, change.cell, 0, static_cast<int>(f[3]), static_cast<int>(f[2])};
        } else {
            ok = f[2] >= 1 && f[2] <= side;
            change.kind = type == 4 ? Kind::Elimination : Kind::Note;
            change.number = static_cast<int>(f[2]);
            if (type == 2) {
                ok = ok && (f[3] == 0 || f[3] == 1);
                change.before = f[3] == 1 ? 0 : kPlayer;
                change.after = f[3] == 1 ? kPlayer : 0;
            } else {
                ok = ok && f[3] >= 0 && f[3] <= kHint && f[4] >= 0 && f[4] <= kHint;
                change.before = static_cast<int>(f[3]);
                change.after = static_cast<int>(f[4]);
            }
        }
        if (!ok) {
            return false;
        }
        if (board.isGiven(change.cell)) {
            ++dropped;
            // The rest of its move stays a move of its own.
            if (!joined) {
                // Without this, joined records that follow a dropped first one would be added to
                // the preceding move. A dropped joined record leaves the flag alone, so later
                // records still reach their own move.
                moveOpen = false;
            }
            continue;
        }
        if (!joined || !moveOpen) {
            read.emplace_back();
        }
        read.back().changes.push_back(change);
        moveOpen = true;
    }
    if (dropped > 0) {
        cw::log("MoveHistory: %d record(s) on givens dropped", dropped);
    }
    moves = std::move(read);
    return true;
}
