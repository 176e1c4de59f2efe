/*
 * Gives the level subcommands their shared groundwork: which level lists exist, how options and
 * numbers are taken from the arguments, and how level files are decoded. The lists are derived
 * from the board sizes, and the same size records supply the file name prefix when a list is read.
 * Nothing is printed here; failures show in return values, empty results and the field count of a
 * level.
 */
#include "tools/LevelLists.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/BoardSize.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"

namespace tools {

// Built on the first call and kept until the program ends, so callers may hold pointers to its
// entries.
const std::vector<LevelList>& getLevelLists() {
    static const std::vector<LevelList> lists = [] {
        std::vector<LevelList> out;
        for (const BoardSize& size : BoardSize::all()) {
            for (int d = 0; d < size.getDifficultyCount(); ++d) {
                out.push_back({size.mode, d, size.getLevelCount(d)});
            }
        }
        return out;
    }();
    return lists;
}

// Takes the first match only. A name that is the last argument has no value and stays in args for
// the caller to deal with. From {"-o", "x", "2"} the value is "x" and {"2"} remains.
std::string takeOption(std::vector<std::string>& args, const std::string& name,
                       const std::string& fallback) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            std::string value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i) + 2);
            return value;
        }
    }
    return fallback;
}

bool parseInt(const std::string& text, long long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

std::vector<ShippedLevel> readShippedList(const std::string& folder, int mode, int difficulty,
                                          int& files) {
    std::vector<ShippedLevel> levels;
    files = 0;
    const BoardSize* size = BoardSize::find(mode);
    // The file count doubles as the number of the next file, so the first one that cannot be
    // opened ends the list. An unknown mode skips the loop and gives an empty list.
    while (size != nullptr) {
        char name[128];
        std::snprintf(name, sizeof(name), "/%s%d_%d.kqdat", size->levelPrefix, difficulty, files);
        std::ifstream in(folder + name, std::ios::binary);
        if (!in) {
            break;
        }
        std::ostringstream text;
        text << in.rdbuf();
        ++files;
        for (const std::string& piece : ZnTools::znSplit(text.str(), "-")) {
            const std::vector<std::string> fields =
                ZnTools::znSplit(SudokuUtils::encodeString(piece), "#");
            ShippedLevel level;
            level.fields = static_cast<int>(fields.size());
            if (fields.size() >= 3) {
                level.serial = fields[0];
                level.puzzle = fields[1];
                level.answer = fields[2];
            }
            // A piece with fewer than three fields is still added, with empty texts, so that level
            // n stays at index n - 1. Callers must check fields before using it.
            levels.push_back(std::move(level));
        }
    }
    return levels;
}

// An unset and an empty variable are treated alike; the fallback is relative to the working
// folder.
std::string getDefaultLevelFolder() {
    const char* assets = std::getenv("CELLWRIGHT_ASSETS");
    if (assets != nullptr && *assets != '\0') {
        return std::string(assets) + "/levels";
    }
    return "assets/levels";
}

}  // namespace tools
