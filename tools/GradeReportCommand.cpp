// grade-report: per shipped level list and per tenth of it, the givens, the shares of the
// hardest kind of step, the advanced steps and the singles open at each step, rated with the
// step finder the hints use; then the levels using each technique.
#include <algorithm>
#include <cstdio>

#include "core/BoardSize.h"
#include "core/PuzzleGenerator.h"
#include "core/PuzzleGrader.h"
#include "core/StepFinder.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "tools/Commands.h"
#include "tools/LevelLists.h"

namespace tools {

namespace {

// Levels of one stretch of a list, summed.
struct Tally {
    int levels = 0;
    long givens = 0;
    std::array<int, 7> tiers{};  // singles .. forcing chains, then not solved by hints
    long advanced = 0;
    long steps = 0;
    long openSingles = 0;
    double difficulty = 0;

    void add(const PuzzleGrade& g) {
        ++levels;
        givens += g.givens;
        // Unsolved levels go to slot 6 whatever their tier; the clamp keeps solved ones in slots
        // 0..5.
        ++tiers[g.solved ? std::clamp(g.tier, 0, 5) : 6];
        advanced += g.advanced;
        steps += g.steps;
        openSingles += g.openSingles;
        difficulty += PuzzleGenerator::getDifficultyScore(g);
    }
};

}  // namespace

int runGradeReport(const Args& argsIn) {
    Args args = argsIn;
    const std::string folder = takeOption(args, "--levels", getDefaultLevelFolder());
    if (!args.empty()) {
        std::fprintf(stderr, "grade-report [--levels DIR]\n");
        return 2;
    }
    static const char* const diffNames[4] = {"easy", "medium", "hard", "evil"};
    std::printf(
        "Hardest step per level: singles, locked candidates, subsets, fish/wings/unique "
        "rectangles, chains, forcing chains, none (not solved by hints).\n\n"
        "| list | levels | givens | singles | locked | subsets | fish/wings | chains | forcing "
        "| none | advanced steps | open singles per step | score |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::string techniqueRows;
    bool ok = true;
    for (const LevelList& list : getLevelLists()) {
        int files = 0;
        const std::vector<ShippedLevel> levels =
            readShippedList(folder, list.mode, list.difficulty, files);
        const PuzzleGenerator gen(list.mode);
        const BoardSize& size = *BoardSize::find(list.mode);
        std::string name = size.name;
        // The difficulty is named only where the board has several; it indexes diffNames and so
        // must be 0..3.
        if (size.getDifficultyCount() > 1) {
            name = name + " " + diffNames[list.difficulty];
        }
        // A list without levels gets a row of dashes and turns the exit code to 1, but the other
        // lists are still reported.
        if (levels.empty()) {
            ok = false;
            std::printf("| %s | 0 | - | - | - | - | - | - | - | - | - | - | - |\n", name.c_str());
            continue;
        }
        std::array<Tally, 10> tenths{};
        std::array<int, PUZZLE_TECHNIQUE_COUNT> uses{};
        std::array<long, PUZZLE_TECHNIQUE_COUNT> steps{};
        for (size_t i = 0; i < levels.size(); ++i) {
            const PuzzleGrade g = gen.rate(levels[i].puzzle);
            // Multiplying before dividing spreads the levels evenly: of 25 levels, indices 0..2
            // fall in the first tenth and 3..4 in the second. With fewer than ten levels some
            // tenths stay empty.
            tenths[i * 10 / levels.size()].add(g);
            for (int t = 0; t < PUZZLE_TECHNIQUE_COUNT; ++t) {
                // uses counts levels and steps counts steps: a level that needs a technique three
                // times adds 1 and 3.
                uses[t] += g.counts[t] > 0 ? 1 : 0;
                steps[t] += g.counts[t];
            }
        }
        // Each tenth is an unbroken run of levels, so its range follows from the counts alone: for
        // 25 levels 1-3, then 4-5. first is zero-based, hence the + 1 when printed.
        size_t first = 0;
        for (int k = 0; k < 10; ++k) {
            const Tally& t = tenths[k];
            const size_t last = first + static_cast<size_t>(t.levels);
            // Skipped to avoid dividing by zero; first needs no change, as the tenth holds
            // nothing.
            if (t.levels == 0) {
                continue;
            }
            const double count = t.levels;
            std::printf("| %s %zu-%zu | %d | %.1f |", name.c_str(), first + 1, last, t.levels,
                        static_cast<double>(t.givens) / count);
            // The seven slots fill the columns from singles to none, in the order of the table's
            // heading.
            for (int tier : t.tiers) {
                std::printf(" %.0f%% |", 100.0 * tier / count);
            }
            // Open singles are divided by the steps of the whole tenth, so a level with many steps
            // weighs more than one with few; the other two figures are averages per level.
            std::printf(" %.2f | %.2f | %.1f |\n", static_cast<double>(t.advanced) / count,
                        t.steps > 0 ? static_cast<double>(t.openSingles) / t.steps : 0.0,
                        t.difficulty / count);
            first = last;
        }
        const double count = static_cast<double>(levels.size());
        char row[256];
        // The rows of the second table are collected here and printed after the first, so each
        // level is rated only once.
        std::snprintf(row, sizeof(row), "| %s |", name.c_str());
        techniqueRows += row;
        for (int t = 0; t < PUZZLE_TECHNIQUE_COUNT; ++t) {
            // Both figures are over all levels of the list, also those without the technique: 20
            // of 100 levels with 30 steps together give 20.0% (0.30).
            std::snprintf(row, sizeof(row), " %.1f%% (%.2f) |", 100.0 * uses[t] / count,
                          static_cast<double>(steps[t]) / count);
            techniqueRows += row;
        }
        techniqueRows += "\n";
    }
    std::printf("\nLevels using each technique (average steps per level):\n\n| list |");
    // The headings run through the techniques by the same index as the collected rows, which keeps
    // the columns matched.
    for (int t = 0; t < PUZZLE_TECHNIQUE_COUNT; ++t) {
        std::printf(" %s |", TechniqueTable::row(static_cast<PuzzleTechnique>(t)).id);
    }
    std::printf("\n|---|");
    for (int t = 0; t < PUZZLE_TECHNIQUE_COUNT; ++t) {
        std::printf("---|");
    }
    std::printf("\n%s", techniqueRows.c_str());
    return ok ? 0 : 1;
}

}  // namespace tools
