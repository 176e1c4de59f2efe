// Every logical technique in one row, cheapest first: its id, text keys, tier, weight, the
// searches that use it and its finder. The grader, the rating, the hints and their wording
// all loop over this table, so adding a technique is its row, its finder and its texts.
#pragma once

#include <optional>
#include <span>

#include "core/PuzzleTypes.h"

class PuzzleGrader;

// The searches that try a row. Each search tries its own rows and those of the narrower
// ones: the grader's own solve, the rating of puzzles (levels, difficulty, the generator),
// and hints, which try every row.
enum class TechniqueUse : int { GRADER = 0, RATING = 1, HINT = 2 };

struct TechniqueRow {
    PuzzleTechnique technique;
    const char* id;    // "x-wing": the id in tool output
    const char* key;   // "x_wing": its name is the text "tech_KEY"
    const char* look;  // the text key of the first rung
    const char* why;   // the text key of the second rung
    const char* name;  // "x-wing": the English name in reports
    // 0 singles, 1 locked candidates, 2 subsets, 3 fish, wings and patterns, 4 chains,
    // 5 forcing chains.
    int tier;
    int weight;  // a step's share of a puzzle's score
    TechniqueUse use;
    // The first step of this kind on the board, nothing when there is none. `unique`: the
    // position is known to have one solution (for the techniques that rest on it); `use`: the
    // search asking (hints may look further than the rating).
    std::optional<PuzzleFinding> (*find)(const PuzzleGrader& board, bool unique, TechniqueUse use);
};

class TechniqueTable {
public:
    TechniqueTable() = delete;

    static std::span<const TechniqueRow> rows();
    // The row of a technique; the first row for a value outside the table.
    static const TechniqueRow& row(PuzzleTechnique technique);

    // The cheapest step of the rows the search `use` tries.
    static std::optional<PuzzleFinding> findStep(const PuzzleGrader& board, TechniqueUse use,
                                                 bool unique);
};
