// print: a PDF of puzzles (a shipped level range or typed grids) with their names, several to a
// page, and small answer pages after them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "data/PuzzleSheet.h"
#include "tools/Commands.h"
#include "tools/LevelLists.h"
#include "tools/StringTable.h"

namespace tools {
namespace {

int printCommandUsage() {
    std::fprintf(
        stderr,
        "usage: cellwright-tools print [--size A4|letter] [--per-page 1|2|4|6] [--lang CODE] "
        "[-o FILE] MODE DIFFICULTY FIRST[-LAST] | PUZZLE...\n");
    return 2;
}

// The board size of a grid-only string from its length; -1 when none fits.
int modeOfPuzzle(const std::string& puzzle) {
    // Only the length is compared, not the characters: 81 characters match the mode whose side is
    // 9.
    for (int mode = 0; mode < 4; ++mode) {
        const int n = SudokuShape::forMode(mode).getSide();
        if (puzzle.size() == static_cast<size_t>(n * n)) {
            return mode;
        }
    }
    return -1;
}

// The texts of the game's string table for `language` ("" for a key it lacks).
PuzzleSheet::Text tableOf(const std::string& language) {
    // The returned function shares ownership of the table, so the table outlives this call and
    // copies of the function use the same map.
    auto table =
        std::make_shared<const std::map<std::string, std::string>>(readStringTable(language));
    return [table](const std::string& key) {
        const auto it = table->find(key);
        return it != table->end() ? it->second : std::string();
    };
}

// FIRST or FIRST-LAST, level numbers from 1.
bool parseRange(const std::string& text, long long& first, long long& last) {
    // "5" gives 5 to 5 and "3-7" gives 3 to 7. "-5" fails because the part before the dash is
    // empty. Order and bounds are left to collectLevels, which turns down "7-3" and also "3--7",
    // read here as 3 to -7.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        // The comma expression copies first into last and yields true, so the value of the number
        // does not affect the result.
        return parseInt(text, first) && (last = first, true);
    }
    return parseInt(text.substr(0, dash), first) && parseInt(text.substr(dash + 1), last);
}

// Adds the levels of MODE DIFFICULTY RANGE to the sheet. On false the sheet may already hold the
// levels before the missing one, so the caller must not write it.
bool collectLevels(const Args& args, const PuzzleSheet::Text& words, PuzzleSheet& sheet) {
    long long mode = 0;
    long long difficulty = 0;
    long long first = 0;
    long long last = 0;
    if (args.size() != 3 || !parseInt(args[0], mode) || !parseInt(args[1], difficulty) ||
        !parseRange(args[2], first, last)) {
        return false;
    }
    const LevelList* list = nullptr;
    for (const LevelList& l : getLevelLists()) {
        if (l.mode == mode && l.difficulty == difficulty) {
            list = &l;
        }
    }
    // A level number is valid from 1 to the count of its list; this also keeps the index i - 1
    // below from going negative.
    if (list == nullptr || first < 1 || last < first || last > list->count) {
        return false;
    }
    int files = 0;
    const std::vector<ShippedLevel> levels =
        readShippedList(getDefaultLevelFolder(), list->mode, list->difficulty, files);
    for (long long i = first; i <= last; ++i) {
        // The files may hold fewer levels than the list promises, and a level with fewer than
        // three fields has no puzzle or answer text to print.
        if (i > static_cast<long long>(levels.size()) ||
            levels[static_cast<size_t>(i - 1)].fields < 3) {
            std::fprintf(stderr, "level %lld is missing from the level files\n", i);
            return false;
        }
        const ShippedLevel& level = levels[static_cast<size_t>(i - 1)];
        sheet.add({PuzzleSheet::levelName(words, list->mode, list->difficulty, static_cast<int>(i)),
                   list->mode, level.puzzle, level.answer});
    }
    return true;
}

// Adds typed grids, each of which must have exactly one answer, since that answer is what the
// answer pages show. The first bad grid ends the run; messages and names count the grids from 1.
bool collectPuzzles(const Args& args, const PuzzleSheet::Text& words, PuzzleSheet& sheet) {
    for (size_t i = 0; i < args.size(); ++i) {
        const int mode = modeOfPuzzle(args[i]);
        if (mode < 0) {
            std::fprintf(stderr, "puzzle %zu is not a whole grid\n", i + 1);
            return false;
        }
        const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(args[i], mode);
        if (answers.size() != 1) {
            std::fprintf(stderr, "puzzle %zu has %s\n", i + 1,
                         answers.empty() ? "no answer" : "more than one answer");
            return false;
        }
        sheet.add({PuzzleSheet::puzzleName(words, mode, static_cast<int>(i + 1)), mode, args[i],
                   answers[0]});
    }
    return !sheet.getPuzzles().empty();
}

}  // namespace

int runPrint(const Args& argsIn) {
    // takeOption removes what it finds, so it works on a copy. What remains afterwards is either
    // MODE DIFFICULTY RANGE or the puzzles.
    Args args = argsIn;
    const std::string size = takeOption(args, "--size", "A4");
    const std::string perPageText = takeOption(args, "--per-page", "6");
    const std::string out = takeOption(args, "-o", "puzzles.pdf");
    const std::string language = takeOption(args, "--lang", "en");
    static const char* const kLanguages[] = {"en", "zh", "fr", "de", "ru", "ko", "ja", "it"};
    if (std::find(std::begin(kLanguages), std::end(kLanguages), language) == std::end(kLanguages)) {
        std::fprintf(stderr, "print: --lang takes en, zh, fr, de, ru, ko, ja or it\n");
        return 2;
    }
    // Read only after the language check, because the code becomes part of the choice of table.
    const PuzzleSheet::Text words = tableOf(language);
    if ((size != "A4" && size != "letter") ||
        (perPageText != "1" && perPageText != "2" && perPageText != "4" && perPageText != "6")) {
        return printCommandUsage();
    }
    if (args.empty()) {
        return printCommandUsage();
    }
    // The check above allows only single digits here, so subtracting '0' gives the number: "6"
    // becomes 6.
    PuzzleSheet sheet(size == "A4" ? PuzzleSheet::Paper::A4 : PuzzleSheet::Paper::Letter,
                      perPageText[0] - '0');
    // An empty text means the table lacks the key; the sheet then keeps the title it already has.
    if (const std::string title = words("str_print_answers"); !title.empty()) {
        sheet.setAnswersTitle(title);
    }
    // One character can only be a MODE, as even the smallest grid is longer. The first argument
    // alone decides how all of them are read.
    const bool isList = args[0].size() == 1;
    if (!(isList ? collectLevels(args, words, sheet) : collectPuzzles(args, words, sheet))) {
        // A failed list request ends with the usage text and code 2. A failed puzzle has already
        // printed its own message, so only code 1 is returned.
        return isList ? printCommandUsage() : 1;
    }
    std::string error;
    // The font is picked by language and looked up below the asset root, so printing needs the
    // assets even for typed puzzles.
    if (!sheet.writeTo(out, assetRoot() + "/" + PuzzleSheet::fontFor(language), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu puzzles\n", out.c_str(), sheet.getPuzzles().size());
    return 0;
}

}  // namespace tools
