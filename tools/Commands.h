// Entry points of the cellwright-tools subcommands; each returns the process exit code
// (0 done, 1 failed, 2 bad arguments).
#pragma once

#include <string>
#include <vector>

namespace tools {

using Args = std::vector<std::string>;

int runSolve(const Args& args);     // solve MODE < puzzles
int runHint(const Args& args);      // hint MODE < boards
int runHintWalk(const Args& args);  // hint-walk MODE [--steps] < positions

int runPackSheet(const Args& args);  // pack-sheet OUT.plist IN_DIR...
int runImportTranslations(
    const Args& args);  // import-translations [--language CODE] [--out DIR] FILE

int runGenerate(const Args& args);  // generate [--root DIR] [--seed N] [--threads N] [MODE DIFF]
int runBuildLevels(
    const Args& args);  // build-levels [--root DIR] stage1 MODE DIFF FILES FIRST | stage2
int runGradeReport(const Args& args);   // grade-report [--levels DIR]
int runVerifyLevels(const Args& args);  // verify-levels [--levels DIR]
int runPrint(const Args& args);         // print [options] MODE DIFFICULTY RANGE | PUZZLE...

}  // namespace tools
