/*
 * Holds the fixed list of solving techniques and runs it as a search: the rows are tried from the
 * top, and the first finder that returns a step ends the search. Each row binds a technique to its
 * texts, its scores and a small lambda that gives finders from several classes one common
 * signature. Callers either walk the rows themselves, look one up by technique, or let findStep do
 * the trying. Lookup is plain indexing, so the row order has to match the PuzzleTechnique values,
 * which is checked while compiling. The table is constant, so searches share no changing state.
 */
#include "core/TechniqueTable.h"

#include <array>
#include <iterator>

#include "core/AlsSearch.h"
#include "core/ChainSearch.h"
#include "core/PatternSearch.h"
#include "core/PuzzleGrader.h"
#include "core/RectangleSearch.h"
#include "core/StepFinder.h"

namespace {

using T = PuzzleTechnique;
using U = TechniqueUse;
using Found = std::optional<PuzzleFinding>;

// The order here is the order of trial and is not a sort by weight: xyz-wing (50) is tried before
// skyscraper (42), and bug-plus-one (66) comes after als-xy-wing (100). Moving a row therefore
// changes which step is found first, and needs the same move in PuzzleTechnique. The two numbers
// in a row are tier and weight, in that order. Rows may share text keys, as pointing and claiming
// do with "hint_why_locked", and may share a finder that takes a size: findFish gets 2, 3 and 4
// for x-wing, swordfish and jellyfish. The lambdas capture nothing, which is what lets them
// convert to the plain function pointer in TechniqueRow.
constexpr TechniqueRow ROWS[] = {
    {T::HIDDEN_SINGLE, "hidden-single", "hidden_single", "hint_look_hidden_single",
     "hint_why_hidden_single", "hidden single", 0, 0, U::GRADER,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findHiddenSingle(); }},
    {T::NAKED_SINGLE, "naked-single", "naked_single", "hint_look_naked_single",
     "hint_why_naked_single", "naked single", 0, 1, U::GRADER,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findNakedSingle(); }},
    {T::POINTING, "pointing", "pointing", "hint_look_pointing", "hint_why_locked", "pointing", 1, 8,
     U::GRADER, [](const PuzzleGrader& b, bool, U) -> Found { return b.findPointing(); }},
    {T::CLAIMING, "claiming", "claiming", "hint_look_claiming", "hint_why_locked", "claiming", 1, 8,
     U::GRADER, [](const PuzzleGrader& b, bool, U) -> Found { return b.findClaiming(); }},
    {T::NAKED_PAIR, "naked-pair", "naked_pair", "hint_look_naked_pair", "hint_why_naked_set",
     "naked pair", 2, 15, U::GRADER,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findNakedSubset(2); }},
    {T::HIDDEN_PAIR, "hidden-pair", "hidden_pair", "hint_look_hidden_pair", "hint_why_hidden_set",
     "hidden pair", 2, 18, U::GRADER,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findHiddenSubset(2); }},
    {T::NAKED_TRIPLE, "naked-triple", "naked_triple", "hint_look_naked_triple",
     "hint_why_naked_set", "naked triple", 2, 22, U::GRADER,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findNakedSubset(3); }},
    {T::HIDDEN_TRIPLE, "hidden-triple", "hidden_triple", "hint_look_hidden_triple",
     "hint_why_hidden_set", "hidden triple", 2, 26, U::GRADER,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findHiddenSubset(3); }},
    {T::X_WING, "x-wing", "x_wing", "hint_look_x_wing", "hint_why_fish", "x-wing", 3, 35, U::GRADER,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findFish(2); }},
    {T::XY_WING, "xy-wing", "xy_wing", "hint_look_xy_wing", "hint_why_xy_wing", "xy-wing", 3, 40,
     U::GRADER, [](const PuzzleGrader& b, bool, U) -> Found { return b.findXYWing(); }},
    {T::SWORDFISH, "swordfish", "swordfish", "hint_look_swordfish", "hint_why_fish", "swordfish", 3,
     45, U::GRADER, [](const PuzzleGrader& b, bool, U) -> Found { return b.findFish(3); }},
    {T::XYZ_WING, "xyz-wing", "xyz_wing", "hint_look_xyz_wing", "hint_why_xyz_wing", "xyz-wing", 3,
     50, U::GRADER, [](const PuzzleGrader& b, bool, U) -> Found { return b.findXYZWing(); }},
    {T::SKYSCRAPER, "skyscraper", "skyscraper", "hint_look_skyscraper", "hint_why_skyscraper",
     "skyscraper", 3, 42, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return PatternSearch::findSkyscraper(b); }},
    {T::TWO_STRING_KITE, "two-string-kite", "two_string_kite", "hint_look_two_string_kite",
     "hint_why_two_string_kite", "2-string kite", 3, 44, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return PatternSearch::findTwoStringKite(b); }},
    {T::FINNED_X_WING, "finned-x-wing", "finned_x_wing", "hint_look_finned_x_wing",
     "hint_why_finned_fish", "finned x-wing", 3, 46, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return PatternSearch::findFinnedFish(b, 2); }},
    {T::UNIQUE_RECTANGLE, "unique-rectangle", "unique_rectangle", "hint_look_unique_rectangle",
     "hint_why_unique_rectangle", "unique rectangle", 3, 45, U::RATING,
     [](const PuzzleGrader& b, bool unique, U) -> Found {
         // A unique rectangle argues that two numbers in four cells could be swapped to give a
         // second solution, which proves nothing unless the board is known to have just one.
         // findStep does not test this itself, so the flag has to be passed on to the finder.
         return StepFinder::findUniqueRectangle(b, unique);
     }},
    {T::UNIQUE_RECTANGLE_2, "unique-rectangle-2", "unique_rectangle_2",
     "hint_look_unique_rectangle", "hint_why_unique_rectangle_2", "unique rectangle type 2", 3, 46,
     U::HINT,
     [](const PuzzleGrader& b, bool unique, U) -> Found {
         // The second argument picks the rectangle type and must agree with the row's id. Types 2,
         // 3 and 4 share this finder, but type 4 (weight 47) is tried well before type 3 (weight
         // 56).
         return RectangleSearch::findUniqueRectangle(b, 2, unique);
     }},
    {T::UNIQUE_RECTANGLE_4, "unique-rectangle-4", "unique_rectangle_4",
     "hint_look_unique_rectangle", "hint_why_unique_rectangle_4", "unique rectangle type 4", 3, 47,
     U::HINT,
     [](const PuzzleGrader& b, bool unique, U) -> Found {
         return RectangleSearch::findUniqueRectangle(b, 4, unique);
     }},
    {T::W_WING, "w-wing", "w_wing", "hint_look_w_wing", "hint_why_w_wing", "w-wing", 3, 55,
     U::RATING, [](const PuzzleGrader& b, bool, U) -> Found { return StepFinder::findWWing(b); }},
    {T::NAKED_QUAD, "naked-quad", "naked_quad", "hint_look_naked_quad", "hint_why_naked_set",
     "naked quad", 2, 50, U::RATING,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findNakedSubset(4); }},
    {T::HIDDEN_QUAD, "hidden-quad", "hidden_quad", "hint_look_hidden_quad", "hint_why_hidden_set",
     "hidden quad", 2, 55, U::RATING,
     [](const PuzzleGrader& b, bool, U) -> Found { return b.findHiddenSubset(4); }},
    {T::UNIQUE_RECTANGLE_3, "unique-rectangle-3", "unique_rectangle_3",
     "hint_look_unique_rectangle", "hint_why_unique_rectangle_3", "unique rectangle type 3", 3, 56,
     U::HINT,
     [](const PuzzleGrader& b, bool unique,
        U) -> Found { return RectangleSearch::findUniqueRectangle(b, 3, unique); }},
    {T::HIDDEN_RECTANGLE, "hidden-rectangle", "hidden_rectangle", "hint_look_unique_rectangle",
     "hint_why_hidden_rectangle", "hidden rectangle", 3, 57, U::HINT,
     [](const PuzzleGrader& b, bool unique, U) -> Found {
         return RectangleSearch::findHiddenRectangle(b, unique);
     }},
    {T::FINNED_SWORDFISH, "finned-swordfish", "finned_swordfish", "hint_look_finned_swordfish",
     "hint_why_finned_fish", "finned swordfish", 3, 58, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return PatternSearch::findFinnedFish(b, 3); }},
    {T::JELLYFISH, "jellyfish", "jellyfish", "hint_look_jellyfish", "hint_why_fish", "jellyfish", 3,
     60, U::RATING, [](const PuzzleGrader& b, bool, U) -> Found { return b.findFish(4); }},
    {T::FINNED_JELLYFISH, "finned-jellyfish", "finned_jellyfish", "hint_look_finned_jellyfish",
     "hint_why_finned_fish", "finned jellyfish", 3, 65, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return PatternSearch::findFinnedFish(b, 4); }},
    {T::SIMPLE_COLOURING, "simple-colouring", "simple_colouring", "hint_look_simple_colouring",
     "hint_why_simple_colouring", "simple colouring", 3, 68, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return PatternSearch::findSimpleColouring(b); }},
    {T::SUE_DE_COQ, "sue-de-coq", "sue_de_coq", "hint_look_sue_de_coq", "hint_why_sue_de_coq",
     "sue de coq", 3, 69, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return AlsSearch::findSueDeCoq(b); }},
    {T::X_CHAIN, "x-chain", "x_chain", "hint_look_x_chain", "hint_why_x_chain", "x-chain", 4, 70,
     U::RATING, [](const PuzzleGrader& b, bool, U) -> Found { return StepFinder::findXChain(b); }},
    {T::XY_CHAIN, "xy-chain", "xy_chain", "hint_look_xy_chain", "hint_why_xy_chain", "xy-chain", 4,
     80, U::RATING,
     [](const PuzzleGrader& b, bool, U) -> Found { return StepFinder::findXYChain(b); }},
    {T::GROUPED_X_CHAIN, "grouped-x-chain", "grouped_x_chain", "hint_look_grouped_x_chain",
     "hint_why_aic", "grouped x-chain", 4, 85, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return ChainSearch::findGroupedXChain(b); }},
    {T::ALS_XZ, "als-xz", "als_xz", "hint_look_als_xz", "hint_why_als_xz", "als-xz", 4, 90, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return AlsSearch::findAlsXz(b); }},
    {T::AIC, "aic", "aic", "hint_look_aic", "hint_why_aic", "alternating inference chain", 4, 95,
     U::HINT, [](const PuzzleGrader& b, bool, U) -> Found { return ChainSearch::findAic(b); }},
    {T::ALS_XY_WING, "als-xy-wing", "als_xy_wing", "hint_look_als_xy_wing", "hint_why_als_xy_wing",
     "als-xy-wing", 4, 100, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return AlsSearch::findAlsXyWing(b); }},
    {T::BUG_PLUS_ONE, "bug-plus-one", "bug_plus_one", "hint_look_bug_plus_one",
     "hint_why_bug_plus_one", "bug+1", 3, 66, U::HINT,
     [](const PuzzleGrader& b, bool unique, U) -> Found {
         // The argument of this pattern also rests on the board having a single solution, hence
         // the flag.
         return PatternSearch::findBugPlusOne(b, unique);
     }},
    {T::FORCING_CHAIN, "forcing-chain", "forcing_chain", "hint_look_forcing_cell",
     "hint_why_forcing_cell", "forcing chain", 5, 120, U::RATING,
     [](const PuzzleGrader& b, bool, U use) -> Found {
         // The one row that looks at `use`: hints and the rating run different finders under the
         // same technique, so a change to one does not reach the other. A GRADER search in
         // findStep skips this row.
         return use == U::HINT ? StepFinder::findForcingStep(b) : StepFinder::findForcingChain(b);
     }},
    {T::FORCING_NET, "forcing-net", "forcing_net", "hint_look_forcing_suppose", "hint_net_cell",
     "forcing net", 5, 130, U::HINT,
     [](const PuzzleGrader& b, bool, U) -> Found { return StepFinder::findForcingNet(b); }},
};

// The array takes its length from its rows, so without this check a forgotten technique would
// compile and row() would answer for it with row 0.
static_assert(std::size(ROWS) == PUZZLE_TECHNIQUE_COUNT, "one row per technique");

constexpr bool rowsInOrder() {
    for (size_t i = 0; i < std::size(ROWS); ++i) {
        // A row whose last field is left out still compiles, with a null finder, and findStep
        // calls each finder it tries without testing it.
        if (static_cast<size_t>(ROWS[i].technique) != i || ROWS[i].find == nullptr) {
            return false;
        }
    }
    return true;
}
// Swapping the x-wing and xy-wing rows, for example, puts the technique with value 9 at index 8
// and stops the build here.
static_assert(rowsInOrder(), "rows in PuzzleTechnique order, each with a finder");

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const TechniqueRow> TechniqueTable::rows() { return ROWS; }

const TechniqueRow& TechniqueTable::row(PuzzleTechnique technique) {
    // A negative value becomes a huge unsigned one, so the single upper bound below covers both
    // ends. The fallback is the hidden single row, which a caller cannot tell from a real lookup
    // of that technique.
    const auto t = static_cast<size_t>(technique);
    return t < std::size(ROWS) ? ROWS[t] : ROWS[0];
}

std::optional<PuzzleFinding> TechniqueTable::findStep(const PuzzleGrader& board, TechniqueUse use,
                                                      bool unique) {
    // Each call begins at row 0 again and remembers nothing, so once a step has been applied to
    // the board, a single it opened is found before any harder technique.
    for (const TechniqueRow& r : ROWS) {
        // Relies on the enum values growing from GRADER to HINT. If a board offers just a
        // skyscraper (HINT) and a unique rectangle (RATING), a hint returns the skyscraper, while
        // the rating passes over that row and returns the rectangle.
        if (r.use <= use) {
            if (std::optional<PuzzleFinding> f = r.find(board, unique, use)) {
                return f;
            }
        }
    }
    // Means that no row open to this search found a step; a wider `use` may still find one on the
    // same board.
    return std::nullopt;
}
