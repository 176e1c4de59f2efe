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

// Cheapest first, one row each in TechniqueTable (in this order).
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
    SKYSCRAPER,
    TWO_STRING_KITE,
    FINNED_X_WING,
    UNIQUE_RECTANGLE,
    UNIQUE_RECTANGLE_2,
    UNIQUE_RECTANGLE_4,
    W_WING,
    NAKED_QUAD,
    HIDDEN_QUAD,
    UNIQUE_RECTANGLE_3,
    HIDDEN_RECTANGLE,
    FINNED_SWORDFISH,
    JELLYFISH,
    FINNED_JELLYFISH,
    SIMPLE_COLOURING,
    SUE_DE_COQ,
    X_CHAIN,
    XY_CHAIN,
    GROUPED_X_CHAIN,
    ALS_XZ,
    AIC,
    ALS_XY_WING,
    BUG_PLUS_ONE,
    FORCING_CHAIN,
    FORCING_NET,
};
constexpr int PUZZLE_TECHNIQUE_COUNT = 37;

// One logical step. Singles place `number` in `cells[0]` and eliminate nothing; every
// other technique only eliminates, except a forcing chain, which may place (`placement`).
//   singles:          units = {the unit} for a hidden single, {} for a naked one
//   pointing:         units = {group, row or line}; claiming: {row or line, group}
//   subsets:          units = {the unit}; cells = the subset's cells; number = 0
//   fish:             units = base units then cover units; number = the fish's number
//   XY/XYZ-wing:      cells = {pivot, pincer, pincer}; number = the eliminated number
//   W-wing:           cells = {end, end, link, link}; units = {the link's unit};
//                     number = the eliminated number
//   skyscraper, kite: cells = {end, link, link, end}; units = the two lines (row and column
//                     for a kite), then the shared line or box; number = the number
//   finned fish:      as fish; keys = the fish's places, links = the fin
//   simple colouring: cells = the cluster; keys one colour, links the other; holeCell = a
//                     place of the colour that clashes with itself, -1 when a place sees both
//   BUG+1:            cells = {the cell with three numbers}; `placement` = its answer
//   unique rectangle: cells = the four corners, the one left open last; number = 0
//   unique rectangles 2-4: cells = the floor's two corners, then the roof's (then, type 3,
//                     the subset's other cells); keys = the pair in the corners; links = the
//                     roof's other numbers (and the subset's); units = {the roof's unit};
//                     number = z (type 2), x, the number locked in the roof (type 4), else 0
//   hidden rectangle: cells = {the corner with the pair, the two beside it, the opposite
//                     one}; units = the opposite corner's row and column; number = x
//   Sue de Coq:       nodes = the crossing's cells, the line's set, the box's set; cells =
//                     all of them; units = {line, box}; keys = the crossing's numbers, links
//                     the sets'
//   X-chain:          cells = the chain; number = the chain's number
//   XY-chain:         cells = the chain; number = the eliminated number
//   grouped X-chain, AIC: `nodes` = the chain; cells = its cells; number = the ends' number
//                     when they share one, else 0
//   ALS-XZ, ALS-XY-wing: `nodes` = the sets (A, B, then C), each with the number that ties it
//                     (x for A, y for B); units = each set's unit; number = z, the one taken
//   forcing chain:    cells = the cell tried first; `chain` = what follows from each try
//   forcing net:      cells = {the cell tried}; number = its number; `chain` = what the try
//                     places, then each try of the two a cell or unit is left with (their
//                     first candidates); `holes` = where each of those runs out, or
//                     (-1, -1, n) for a try that fails by a split of its own: the n tries
//                     of that split follow it in `chain` and `holes`
// One node of an alternating chain: a number in one cell, or in a group of cells of one box
// and one row or column (any one of them holds it).
struct ChainNode {
    std::vector<int> cells;
    int number = 0;
    bool operator==(const ChainNode&) const = default;
};

struct PuzzleFinding {
    PuzzleTechnique technique = PuzzleTechnique::HIDDEN_SINGLE;
    std::vector<int> units;
    std::vector<int> cells;
    int number = 0;
    std::vector<std::pair<int, int>> eliminations;  // (cell, number)
    // The candidates that make the pattern, (cell, number), drawn in a first colour...
    std::vector<std::pair<int, int>> keys;
    // ...and those drawn in a second (the other colour of a chain, the pattern's other end).
    std::vector<std::pair<int, int>> links;
    // Chains: the candidates in order; a forcing chain's branches are separated by (-1, 0).
    std::vector<std::pair<int, int>> chain;
    // Forcing chains and nets: per entry of `chain`, the index in `chain` of the placement
    // that forced it (the latest of those that took its cell's other numbers, or the
    // number's other places in the unit); -1 for a branch's first and for separators. Empty
    // when not known: each placement then follows the one before it.
    std::vector<int> causes;
    // Alternating chains: the nodes in order, from a node supposed false; the link from an
    // even node to the next is strong (one of the two is true), from an odd one weak (not both).
    std::vector<ChainNode> nodes;
    // A forcing chain's placement, (cell, number), or (-1, 0).
    std::pair<int, int> placement{-1, 0};
    // Where a forcing chain's assumption runs into a contradiction: a cell left with no
    // number, or a unit left with no place for holeNumber; -1 when it does not.
    int holeCell = -1;
    int holeUnit = -1;
    int holeNumber = 0;
    // A forcing net's contradictions, one per branch: (cell, unit, number) as above.
    std::vector<std::array<int, 3>> holes;

    // The placement of a single or a forcing chain, (-1, 0) for an elimination.
    [[nodiscard]] std::pair<int, int> getPlacement() const {
        if (technique == PuzzleTechnique::HIDDEN_SINGLE ||
            technique == PuzzleTechnique::NAKED_SINGLE) {
            return cells.empty() ? std::pair<int, int>{-1, 0} : std::pair{cells[0], number};
        }
        return placement;
    }
};

struct PuzzleGrade {
    bool valid = false;   // right length, no clash, no contradiction met
    bool solved = false;  // logic alone filled the board
    int givens = 0;
    std::array<int, PUZZLE_TECHNIQUE_COUNT> counts{};  // steps per technique
    int hardest = -1;                                  // highest PuzzleTechnique used, -1 when none
    int tier = -1;     // 0 singles, 1 locked candidates, 2 subsets, 3 fish and wings,
                       // 4 chains, 5 forcing chains
    int score = 0;     // weighted sum of the steps (hidden singles weigh nothing)
    int advanced = 0;  // steps of tier 2 and above
    std::string grid;  // the board as far as logic got, grid-only form

    // Filled in by the generator's rating only.
    int steps = 0;        // every step, singles included
    int openSingles = 0;  // cells a single could fill before each step, summed over the steps
    int lineSingles = 0;  // hidden singles found in a row or line rather than a group

    [[nodiscard]] int count(PuzzleTechnique t) const { return counts[static_cast<int>(t)]; }
};

// A generated level: the puzzle (grid-only), its one solution and its grade.
struct PuzzleLevel {
    std::string puzzle;
    std::string solution;
    PuzzleGrade grade;
};
