// cellwright-tools: developer subcommands over the Sudoku core and the game's data.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/Commands.h"

namespace {

// A subcommand as main() sees it: name must equal argv[1] exactly, usage is the text printed after
// the program name, and the value run returns becomes the exit status.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>& args);
};

// One row per subcommand.
const std::vector<Command>& commands() {
    // Built on the first call and kept for the whole run. Row order is the order of the help
    // listing.
    static const std::vector<Command> table = {
        {"solve", "solve MODE < puzzles  (MODE 0 4x4, 1 6x6, 2 9x9, 3 12x12)", tools::runSolve},
        {"hint", "hint MODE < boards", tools::runHint},
        {"hint-walk",
         "hint-walk MODE [--steps] [--lang CODE] < positions  (PUZZLE or PUZZLE BOARD a line)",
         tools::runHintWalk},
        {"pack-sheet", "pack-sheet OUT.plist IN_DIR...", tools::runPackSheet},
        {"import-translations", "import-translations [--language CODE] [--out DIR] FILE",
         tools::runImportTranslations},
        {"generate", "generate [--root DIR] [--seed N] [--threads N] [MODE DIFFICULTY]",
         tools::runGenerate},
        {"build-levels", "build-levels [--root DIR] stage1 MODE DIFFICULTY FILES FIRST | stage2",
         tools::runBuildLevels},
        {"grade-report", "grade-report [--levels DIR]", tools::runGradeReport},
        {"verify-levels", "verify-levels [--levels DIR]", tools::runVerifyLevels},
        {"print",
         "print [--size A4|letter] [--per-page 1|2|4|6] [-o FILE] MODE DIFFICULTY FIRST[-LAST] | "
         "PUZZLE...",
         tools::runPrint},
    };
    return table;
}

#ifndef CW_VERSION
// Used when the build defines no CW_VERSION; the macro has to be a string, since --version prints
// it with %s.
#define CW_VERSION "unknown"
#endif

void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: cellwright-tools COMMAND [ARGS...]\n");
    for (const Command& c : commands()) {
        std::fprintf(out, "  cellwright-tools %s\n", c.usage);
    }
    std::fprintf(out, "  cellwright-tools --help | --version\n");
}

// Returns 2, the status solve and hint also give for a bad MODE, so main() can return this call
// directly.
int usage() {
    printUsage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come first: without a subcommand argv[1] is null and strcmp must not read it.
    if (argc < 2) {
        return usage();
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("cellwright-tools %s\n", CW_VERSION);
        return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        printUsage(stdout);
        return 0;
    }
    // Drops the program and subcommand names: "solve 2" has argc 3 and leaves one argument, "2".
    // With argc 2 both ends are equal and the list is empty.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : commands()) {
        if (std::strcmp(argv[1], c.name) == 0) {
            return c.run(args);
        }
    }
    return usage();
}
