// Value types shared by the grader and the generator: the logical techniques, one step
// found by a technique, and the grade of a whole puzzle.
//
// Units are numbered 0..n-1 for rows, n..2n-1 for lines and 2n..3n-1 for groups; cells
// and numbers as on the board (cell = y * n + x, numbers 1..n).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

// In the order the grader tries them: cheapest first.
enum class PuzzleTechnique : int {
    HIDDEN_SINGLE = 0,
    NAKED_SINGLE,
    POINTING,
    CLAIMING,
    NAKED_PAIR,
    HIDDEN_PAIR,
    NAKED_TRIPLE,
    HIDDEN_TRIPLE,
    X_WING,
    XY_WING,
    SWORDFISH,
    XYZ_WING,
};
constexpr int PUZZLE_TECHNIQUE_COUNT = 12;

// One logical step. Singles place `number` in `cells[0]` and eliminate nothing; every
// other technique only eliminates.
//   singles:          units = {the unit} for a hidden single, {} for a naked one
//   pointing:         units = {group, row or line}; claiming: {row or line, group}
//   subsets:          units = {the unit}; cells = the subset's cells; number = 0
//   X-wing/swordfish: units = base units then cover units; number = the fish's number
//   XY/XYZ-wing:      cells = {pivot, pincer, pincer}; number = the eliminated number
struct PuzzleFinding {
    PuzzleTechnique technique = PuzzleTechnique::HIDDEN_SINGLE;
    std::vector<int> units;
    std::vector<int> cells;
    int number = 0;
    std::vector<std::pair<int, int>> eliminations;  // (cell, number)
};

struct PuzzleGrade {
    bool valid = false;   // right length, no clash, no contradiction met
    bool solved = false;  // logic alone filled the board
    int givens = 0;
    std::array<int, PUZZLE_TECHNIQUE_COUNT> counts{};  // steps per technique
    int hardest = -1;                                  // highest PuzzleTechnique used, -1 when none
    int tier = -1;     // 0 singles, 1 locked candidates, 2 subsets, 3 fish and wings
    int score = 0;     // weighted sum of the steps (hidden singles weigh nothing)
    std::string grid;  // the board as far as logic got, grid-only form

    [[nodiscard]] int count(PuzzleTechnique t) const { return counts[static_cast<int>(t)]; }
};

// A generated level: the puzzle (grid-only), its one solution and its grade.
struct PuzzleLevel {
    std::string puzzle;
    std::string solution;
    PuzzleGrade grade;
};
