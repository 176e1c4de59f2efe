// verify-levels: checks every shipped level list in full: counts and file layout, serials,
// answers, givens, exactly one solution (with the game's solver), a hint at every step where
// the list promises it, the grade the level's band asks for, and no puzzle repeated on one
// board size up to the moves that keep a board valid.
#include <cstdio>
#include <unordered_set>

#include "core/PuzzleGenerator.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"
#include "core/TestUtils.h"
#include "tools/Commands.h"
#include "tools/LevelLists.h"

namespace tools {

// Reads each shipped list from the level folder and runs its levels through a chain of checks,
// from the record itself to the solver, the generator's rating and a search for repeats. A broken
// record, answer or set of givens ends the checks for that level, because the later ones build on
// them. Other failures are counted and the run goes on, so one pass reports problems from all
// lists. The result is 0 only when nothing failed.
int runVerifyLevels(const Args& argsIn) {
    Args args = argsIn;
    const std::string folder = takeOption(args, "--levels", getDefaultLevelFolder());
    if (!args.empty()) {
        std::fprintf(stderr, "verify-levels [--levels DIR]\n");
        return 2;
    }
    int failures = 0;
    auto fail = [&](int mode, int difficulty, size_t level, const char* what) {
        // Every failure counts towards the total and the exit code, but only the first 50 are
        // printed.
        if (++failures <= 50) {
            std::fprintf(stderr, "mode %d difficulty %d level %zu: %s\n", mode, difficulty, level,
                         what);
        }
    };
    // One set per mode, kept across the lists, so a puzzle repeated under another difficulty of
    // the same board size is found too.
    std::vector<std::unordered_set<std::string>> seen(SUDOKU_MODE_COUNT);
    for (const LevelList& list : getLevelLists()) {
        const SudokuShape& shape = SudokuShape::forMode(list.mode);
        const PuzzleGenerator gen(list.mode);
        const int n = shape.getSide();
        int files = 0;
        const std::vector<ShippedLevel> levels =
            readShippedList(folder, list.mode, list.difficulty, files);
        // Division rounded up, so a last, partly filled file counts: 250 levels at 100 a file
        // would need 3 files.
        const int wantFiles =
            (list.count + TestUtils::LEVELS_PER_FILE - 1) / TestUtils::LEVELS_PER_FILE;
        if (static_cast<int>(levels.size()) != list.count || files != wantFiles) {
            fail(list.mode, list.difficulty, levels.size(), "wrong number of levels or files");
        }
        for (size_t i = 0; i < levels.size(); ++i) {
            const ShippedLevel& lv = levels[i];
            // Serials count from 0 within a list and must match as text, so "07" does not pass for
            // 7.
            if (lv.fields != 3 || lv.serial != std::to_string(i)) {
                fail(list.mode, list.difficulty, i, "bad record or serial");
                continue;
            }
            if (!SudokuUtils::isRightSudokuAnswer(lv.answer, n, shape.getGroupWidth(),
                                                  shape.getGroupHeight())) {
                fail(list.mode, list.difficulty, i, "answer fails the answer check");
                continue;
            }
            // Equal lengths are required first, which keeps the loop from reading past the answer.
            // A '0' is an empty cell and agrees with anything; the loop stops at the first
            // mismatch.
            bool agree = lv.puzzle.size() == lv.answer.size();
            for (size_t c = 0; agree && c < lv.puzzle.size(); ++c) {
                agree = lv.puzzle[c] == '0' || lv.puzzle[c] == lv.answer[c];
            }
            if (!agree) {
                fail(list.mode, list.difficulty, i, "givens disagree with the answer");
                continue;
            }
            const std::vector<std::string> answers =
                SudokuSolver::solveSudokuPuzzle(lv.puzzle, list.mode);
            // No `continue` here: the grade and repeat checks still run, so one level can report
            // several problems.
            if (answers.size() != 1 || answers[0] != lv.answer) {
                fail(list.mode, list.difficulty, i, "not exactly one solution");
            }
            PuzzleLevel level;
            level.puzzle = lv.puzzle;
            level.solution = lv.answer;
            level.grade = gen.rate(lv.puzzle);
            // The band depends on the level's place in its list as well as on the difficulty, so
            // moving a level can change the grade it needs.
            const int band = gen.getBandOf(list.difficulty, static_cast<int>(i), list.count);
            if (!gen.isFitForBand(level, list.difficulty, band)) {
                fail(list.mode, list.difficulty, i, "grade or hints do not fit the list");
            }
            // insert() reports false when the canonical form is already in the set, which marks
            // this level, not the earlier one, as the repeat.
            if (!seen[list.mode].insert(gen.getCanonicalForm(lv.puzzle)).second) {
                fail(list.mode, list.difficulty, i, "repeats an earlier level of its size");
            }
        }
        std::printf("%dx%d difficulty %d: %zu levels in %d files checked\n", n, n, list.difficulty,
                    levels.size(), files);
    }
    // The first text has no placeholder; printf ignores the extra argument.
    std::printf(failures == 0 ? "all levels verified\n" : "%d problems\n", failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace tools
