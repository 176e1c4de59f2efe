// build-levels: the two stages of the level file builder, and the comparison log.
#include <cstdio>

#include "core/TestUtils.h"
#include "tools/Commands.h"
#include "tools/LevelLists.h"

namespace tools {

// The option is taken out first, so the argument counts tested below cover just the stage name and
// its numbers.
int runBuildLevels(const Args& argsIn) {
    Args args = argsIn;
    const std::string root = takeOption(args, "--root", ".");
    if (args.size() == 5 && args[0] == "stage1") {
        long long v[4];
        for (int i = 0; i < 4; ++i) {
            // Number i sits one place further on, after the stage name. The bounds keep each value
            // well inside int, so the casts below lose nothing.
            if (!parseInt(args[i + 1], v[i]) || v[i] < -1000000 || v[i] > 1000000) {
                std::fprintf(stderr,
                             "build-levels stage1: MODE DIFFICULTY FILES FIRST are numbers\n");
                return 2;
            }
        }
        TestUtils::checkAndInit(root);
        TestUtils::convertSudokuFileData(static_cast<int>(v[0]), static_cast<int>(v[1]),
                                         static_cast<int>(v[2]), static_cast<int>(v[3]), root);
        return 0;
    }
    if (args.size() == 1 && args[0] == "stage2") {
        TestUtils::convertLevelFile(root);
        return 0;
    }
    if (args.size() == 4 && args[0] == "compare") {
        long long v[3];
        for (int i = 0; i < 3; ++i) {
            // A value outside 0..64 ends the command with code 2 before the comparison runs.
            if (!parseInt(args[i + 1], v[i]) || v[i] < 0 || v[i] > 64) {
                return 2;
            }
        }
        TestUtils::testCompareNum(static_cast<int>(v[0]), static_cast<int>(v[1]),
                                  static_cast<int>(v[2]));
        return 0;
    }
    // Also reached when a known stage has the wrong number of arguments: "stage1 2 0 4" is four
    // words, not five.
    std::fprintf(stderr,
                 "build-levels [--root DIR] stage1 MODE DIFFICULTY FILES FIRST | stage2 | "
                 "compare SIDE GROUP_WIDTH GROUP_HEIGHT\n");
    return 2;
}

}  // namespace tools
