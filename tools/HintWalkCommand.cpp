// hint-walk MODE [--steps] [--lang CODE]: plays each position read from standard input
// ("PUZZLE" or "PUZZLE BOARD", grid-only) to the end by hints, one JSON object a line; with a
// language, each step carries the texts the game shows for it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "core/HintWalk.h"
#include "core/TechniqueTable.h"
#include "tools/Commands.h"
#include "tools/StringTable.h"

namespace tools {
namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative. Without
        // the cast they would pass the test below 0x20 and be escaped as control characters.
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            // The longest result is a backslash, the u, four digits and the closing zero: 7 bytes.
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", u);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Pairs become nested arrays: (3, 5) and (4, 1) give [[3, 5], [4, 1]], and an empty list gives [].
std::string jsonPairs(const std::vector<std::pair<int, int>>& pairs) {
    std::string out = "[";
    for (size_t i = 0; i < pairs.size(); ++i) {
        out += (i > 0 ? ", [" : "[") + std::to_string(pairs[i].first) + ", " +
               std::to_string(pairs[i].second) + "]";
    }
    return out + "]";
}

std::string jsonInts(const std::vector<int>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i > 0 ? ", " : "") + std::to_string(values[i]);
    }
    return out + "]";
}

std::string jsonStrings(const std::vector<std::string>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i > 0 ? ", " : "") + jsonString(values[i]);
    }
    return out + "]";
}

// The first six keys are present in each step, with [] for an empty list. A reason is written only
// for a wrong-entry step and text only when the step carries some, so a reader of the output must
// treat both as optional.
std::string jsonStep(const HintWalkStep& s) {
    return "{\"technique\": " + jsonString(s.technique) + ", \"place\": " + jsonPairs(s.place) +
           ", \"eliminate\": " + jsonPairs(s.eliminate) + ", \"erase\": " + jsonInts(s.erase) +
           ", \"cells\": " + jsonInts(s.cells) + ", \"units\": " + jsonInts(s.units) +
           (s.technique == "wrong-entry" ? ", \"reason\": " + jsonString(s.reason) : "") +
           (s.text.empty() ? "" : ", \"text\": " + jsonStrings(s.text)) + "}";
}

// The hardest help is chosen by rank: one reveal outranks any technique, and a technique outranks
// wrong entries. With reveals 1 and hardest 5 the result is "reveal"; when none of the three
// occurred it stays an unquoted null.
std::string jsonResult(const HintWalkResult& r) {
    std::string hardest = "null";
    if (r.reveals > 0) {
        hardest = "\"reveal\"";
    } else if (r.hardest >= 0) {
        hardest = jsonString(TechniqueTable::row(static_cast<PuzzleTechnique>(r.hardest)).id);
    } else if (r.wrongEntries > 0) {
        hardest = "\"wrong-entry\"";
    }
    std::string counts;
    // Zero counts are left out. The comma depends on whether anything has been written yet, not on
    // a position, so a skipped first entry leaves no stray comma.
    auto add = [&](const std::string& id, int count) {
        if (count > 0) {
            counts += (counts.empty() ? "" : ", ") + jsonString(id) + ": " + std::to_string(count);
        }
    };
    add("wrong-entry", r.wrongEntries);
    // Techniques come out in table order, between wrong-entry and reveal. The counts are indexed
    // by the numeric value of the technique, not by the row's position, so r.counts needs a slot
    // for each technique in the table.
    for (const TechniqueRow& row : TechniqueTable::rows()) {
        add(row.id, r.counts[static_cast<int>(row.technique)]);
    }
    add("reveal", r.reveals);
    return std::string("{\"solved\": ") + (r.solved ? "true" : "false") +
           ", \"board\": " + jsonString(r.board) + ", \"steps\": " + std::to_string(r.steps) +
           ", \"hardest\": " + hardest + ", \"counts\": {" + counts + "}}";
}

}  // namespace

// Exit codes: 2 for a usage error, 1 when the string table of the language is missing, 0 once the
// input has been read to its end.
int runHintWalk(const Args& args) {
    // Stays negative until an argument of one digit from 0 to 3 sets it, so a call without MODE
    // ends in the usage text.
    int mode = -1;
    bool steps = false;
    std::string language;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--steps") {
            steps = true;
        } else if (a == "--lang" && i + 1 < args.size() && language.empty()) {
            // Steps over the code as well, so the loop does not look at it again as a possible
            // MODE.
            language = args[++i];
            static const char* const known[] = {"en", "zh", "fr", "de", "ru", "ko", "ja", "it"};
            if (std::find(std::begin(known), std::end(known), language) == std::end(known)) {
                mode = -2;
            }
        } else if (mode < 0 && a.size() == 1 && a[0] >= '0' && a[0] <= '3') {
            mode = a[0] - '0';
        } else {
            mode = -2;
        }
    }
    if (mode < 0) {
        std::fprintf(stderr,
                     "usage: cellwright-tools hint-walk MODE [--steps] [--lang CODE] < positions  "
                     "(MODE 0 4x4, 1 6x6, 2 9x9, 3 12x12; CODE en, zh, fr, de, ru, ko, ja or it; "
                     "a line: PUZZLE or PUZZLE BOARD)\n");
        return 2;
    }
    // Must be declared before the wording below, whose lookup holds a reference to it for as long
    // as positions are played.
    const std::map<std::string, std::string> table =
        language.empty() ? std::map<std::string, std::string>() : readStringTable(language);
    // Checked before any input is read, so a missing table gives one message instead of steps
    // filled with bare keys.
    if (!language.empty() && table.empty()) {
        std::fprintf(stderr, "hint-walk: no string table for %s (set CELLWRIGHT_ASSETS)\n",
                     language.c_str());
        return 1;
    }
    // A key the table lacks is returned as its own text, which keeps the gap visible in the
    // output.
    const HintWording wording(mode, [&table](const std::string& key) {
        const auto it = table.find(key);
        return it == table.end() ? key : it->second;
    });
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream fields(line);
        std::string puzzle;
        std::string board;
        std::string extra;
        // The third field exists only to catch surplus words. A line with one word leaves board
        // empty, and it is handed on that way; a blank line leaves puzzle empty and is answered
        // with an error object.
        fields >> puzzle >> board >> extra;
        HintWalkResult result;
        if (puzzle.empty() || !extra.empty()) {
            result.error = "want PUZZLE or PUZZLE BOARD";
        } else {
            // Without a language the walk gets a null wording instead of one that would answer
            // with keys.
            result =
                HintWalk::run(puzzle, board, mode, steps, language.empty() ? nullptr : &wording);
        }
        // A bad line costs only itself: its error object takes the place of the result and the
        // loop goes on, so answers stay in input order.
        if (!result.error.empty()) {
            std::printf("{\"error\": %s}\n", jsonString(result.error).c_str());
            continue;
        }
        // Steps are printed before the result, so the object with "solved" closes the output of a
        // position.
        for (const HintWalkStep& s : result.stepList) {
            std::printf("%s\n", jsonStep(s).c_str());
        }
        std::printf("%s\n", jsonResult(result).c_str());
    }
    return 0;
}

}  // namespace tools
