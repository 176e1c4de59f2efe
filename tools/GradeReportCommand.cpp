// grade-report: per shipped level list, the givens and the techniques the grader needs.
#include <algorithm>
#include <cstdio>

#include "core/PuzzleGrader.h"
#include "core/SudokuShape.h"
#include "tools/Commands.h"
#include "tools/LevelLists.h"

namespace tools {

int runGradeReport(const Args& argsIn) {
    Args args = argsIn;
    const std::string folder = takeOption(args, "--levels", getDefaultLevelFolder());
    if (!args.empty()) {
        std::fprintf(stderr, "grade-report [--levels DIR]\n");
        return 2;
    }
    static const char* const diffNames[4] = {"easy", "medium", "hard", "evil"};
    std::printf(
        "| list | levels | givens min/p10/median/p90/max | givens first/last tenth | singles only "
        "| "
        "locked | subsets | fish/wings | not by logic | score first/last tenth |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    std::string techniqueRows;
    bool ok = true;
    for (const LevelList& list : getLevelLists()) {
        int files = 0;
        const std::vector<ShippedLevel> levels =
            readShippedList(folder, list.mode, list.difficulty, files);
        const int n = SudokuShape::forMode(list.mode).getSide();
        std::vector<int> givens;
        long givensHead = 0;
        long givensTail = 0;
        int tiers[5] = {0, 0, 0, 0, 0};  // singles, locked, subsets, fish/wings, unsolved
        long scoreHead = 0;
        long scoreTail = 0;
        const size_t tenth = std::max<size_t>(1, levels.size() / 10);
        std::array<int, PUZZLE_TECHNIQUE_COUNT> uses{};
        std::array<long, PUZZLE_TECHNIQUE_COUNT> steps{};
        for (size_t i = 0; i < levels.size(); ++i) {
            const PuzzleGrade g = PuzzleGrader::grade(levels[i].puzzle, list.mode);
            givens.push_back(g.givens);
            givensHead += i < tenth ? g.givens : 0;
            givensTail += i + tenth >= levels.size() ? g.givens : 0;
            ++tiers[g.solved ? std::max(0, g.tier) : 4];
            scoreHead += i < tenth ? g.score : 0;
            scoreTail += i + tenth >= levels.size() ? g.score : 0;
            for (int t = 0; t < PUZZLE_TECHNIQUE_COUNT; ++t) {
                uses[t] += g.counts[t] > 0 ? 1 : 0;
                steps[t] += g.counts[t];
            }
        }
        if (levels.empty()) {
            ok = false;
            std::printf("| %dx%d %s | 0 | - | - | - | - | - | - | - | - |\n", n, n,
                        diffNames[list.difficulty]);
            continue;
        }
        const double count = static_cast<double>(levels.size());
        auto pct = [&](int v) { return 100.0 * v / count; };
        std::sort(givens.begin(), givens.end());
        auto rank = [&](double q) { return givens[static_cast<size_t>(q * (givens.size() - 1))]; };
        const double tenths = static_cast<double>(tenth);
        std::printf(
            "| %dx%d %s | %zu | %d / %d / %d / %d / %d | %.1f / %.1f | %.1f%% | %.1f%% | %.1f%% | "
            "%.1f%% | %.1f%% | %.1f / %.1f |\n",
            n, n, diffNames[list.difficulty], levels.size(), givens.front(), rank(0.1), rank(0.5),
            rank(0.9), givens.back(), static_cast<double>(givensHead) / tenths,
            static_cast<double>(givensTail) / tenths, pct(tiers[0]), pct(tiers[1]), pct(tiers[2]),
            pct(tiers[3]), pct(tiers[4]),
            static_cast<double>(scoreHead) / static_cast<double>(tenth),
            static_cast<double>(scoreTail) / static_cast<double>(tenth));
        char row[256];
        std::snprintf(row, sizeof(row), "| %dx%d %s |", n, n, diffNames[list.difficulty]);
        techniqueRows += row;
        for (int t = 0; t < PUZZLE_GRADER_TECHNIQUE_COUNT; ++t) {
            std::snprintf(row, sizeof(row), " %.1f%% (%.1f) |", pct(uses[t]),
                          static_cast<double>(steps[t]) / count);
            techniqueRows += row;
        }
        techniqueRows += "\n";
    }
    std::printf("\nLevels using each technique (average steps per level):\n\n| list |");
    for (int t = 0; t < PUZZLE_GRADER_TECHNIQUE_COUNT; ++t) {
        std::printf(" %s |", PuzzleGrader::getTechniqueName(static_cast<PuzzleTechnique>(t)));
    }
    std::printf("\n|---|");
    for (int t = 0; t < PUZZLE_GRADER_TECHNIQUE_COUNT; ++t) {
        std::printf("---|");
    }
    std::printf("\n%s", techniqueRows.c_str());
    return ok ? 0 : 1;
}

}  // namespace tools
