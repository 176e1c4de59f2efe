// Plays a position to the end by hints alone: wrong numbers erased first (judged against the
// puzzle's one answer), then the step finder's steps until the board is full, a revealed
// answer where no technique applies. Every step is checked against the answer.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/HintWording.h"
#include "core/PuzzleTypes.h"

struct HintWalkStep {
    std::string technique;                   // a StepFinder technique id, "wrong-entry" or "reveal"
    std::vector<std::pair<int, int>> place;  // (cell, number)
    std::vector<std::pair<int, int>> eliminate;  // (cell, number)
    std::vector<int> erase;
    std::vector<int> cells;
    std::vector<int> units;
    std::string reason;  // a wrong entry's: "clash", "chain", "search" or "" (none found)
    // When worded: the first rung, then the second (if any), one text a press where a long
    // chain is told link by link.
    std::vector<std::string> text;
};

struct HintWalkResult {
    std::string error;  // why the line could not be walked; empty when it was
    bool solved = false;
    std::string board;  // grid-only, as the walk left it
    int steps = 0;
    int wrongEntries = 0;
    int reveals = 0;
    int untrue = 0;  // steps that disagreed with the answer (the walk stops at the first)
    std::array<int, PUZZLE_TECHNIQUE_COUNT> counts{};
    int hardest = -1;                    // highest PuzzleTechnique used
    std::vector<HintWalkStep> stepList;  // when asked for
};

class HintWalk {
public:
    HintWalk() = delete;

    // From `board` (grid-only, may hold wrong numbers; empty: the puzzle itself), on the
    // puzzle's board of `mode`. With a wording, each kept step carries its texts.
    static HintWalkResult run(const std::string& puzzle, const std::string& board, int mode,
                              bool keepSteps, const HintWording* wording = nullptr);
};
