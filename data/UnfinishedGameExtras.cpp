/*
 * Converts pencil notes and undo records to compact text and back. The two format functions skip
 * whatever holds nothing, a cell without notes or a null record. The two parse functions are
 * strict: they split the text, check each field against the board's size and refuse the whole text
 * at the first bad entry. Both fill a local list and move it to the caller's only at the end,
 * which is what leaves the caller's data untouched on failure.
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
    // A leading minus is accepted here, so callers have to rule out negative values themselves.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Every piece, empty ones too (a trailing separator is damage, not an end).
std::vector<std::string> split(const std::string& text, char separator) {
    // Starts with one piece, so "a," gives "a" and "", and an empty text gives a single empty
    // piece.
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
        if (masks[i] == 0) {
            continue;
        }
        // Skipped cells mean that i cannot tell whether a comma is due, so the text itself is
        // asked. Masks {0, 5, 0, 2} give "1:5,3:2".
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(i) + ':' + std::to_string(masks[i]);
    }
    return text;
}

bool UnfinishedGameExtras::parseNotes(const std::string& text, int cellCount, int side,
                                      std::vector<uint32_t>& masks) {
    // A side of up to 31 keeps every accepted mask within the 32 bits of uint32_t.
    if (cellCount < 0 || side < 1 || side > 31) {
        return false;
    }
    std::vector<uint32_t> read(static_cast<size_t>(cellCount), 0);
    // split would turn an empty text into one empty entry, which counts as damage, so no notes at
    // all is handled apart.
    if (!text.empty()) {
        // For side 9 this is 511, bits 0 to 8; a mask of 512 would be note 10 and is refused.
        const long long allNotes = (1LL << side) - 1;
        for (const std::string& entry : split(text, ',')) {
            const std::vector<std::string> parts = split(entry, ':');
            long long index = 0;
            long long mask = 0;
            if (parts.size() != 2 || !readLong(parts[0], index) || !readLong(parts[1], mask) ||
                index < 0 || index >= cellCount || mask < 1 || (mask & ~allNotes) != 0) {
                return false;
            }
            // If a cell is listed twice, the later mask replaces the earlier one.
            read[static_cast<size_t>(index)] = static_cast<uint32_t>(mask);
        }
    }
    masks = std::move(read);
    return true;
}

std::string UnfinishedGameExtras::formatHistory(const Records& records) {
    std::string text;
    for (const auto& r : records) {
        if (!r) {
            continue;
        }
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(r->getActionType()) + '.' + std::to_string(r->getActionGridIndex()) +
                '.' + std::to_string(r->getActionNum()) + '.' + std::to_string(r->getOldNum());
        if (r->getIsJoined()) {
            text += ".1";  // undone with the record before it
        }
    }
    return text;
}

bool UnfinishedGameExtras::parseHistory(const std::string& text, int cellCount, int side,
                                        Records& records) {
    Records read;
    if (!text.empty()) {
        for (const std::string& entry : split(text, ',')) {
            const std::vector<std::string> parts = split(entry, '.');
            long long f[5] = {};
            // The fifth field may only be "1", and not on the first record, which has none before
            // it to be undone with.
            bool ok = parts.size() == 4 || (parts.size() == 5 && parts[4] == "1" && !read.empty());
            for (size_t i = 0; ok && i < 4; ++i) {
                ok = readLong(parts[i], f[i]);
            }
            const bool number = ok && f[0] == ACTION_TYPE_NUM;
            const bool note = ok && f[0] == ACTION_TYPE_NOTE;
            // A number record holds two numbers of 0 to side; a note record a note of 1 to
            // side and its new state, 0 or 1.
            ok = (number || note) && f[1] >= 0 && f[1] < cellCount && f[2] >= (note ? 1 : 0) &&
                 f[2] <= side && (number ? f[3] >= 0 && f[3] <= side : f[3] == 0 || f[3] == 1);
            if (!ok) {
                return false;
            }
            cw::RefPtr<ActionRecordData> record = ActionRecordData::create();
            record->setActionData(static_cast<int>(f[0]), static_cast<int>(f[1]),
                                  static_cast<int>(f[2]), static_cast<int>(f[3]));
            record->setIsJoined(parts.size() == 5);
            read.push_back(record);
        }
    }
    records = std::move(read);
    return true;
}
