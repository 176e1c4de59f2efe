// Single-number patterns and near-patterns on the candidates: skyscrapers, 2-string kites,
// finned and sashimi fish, and the one-extra-candidate "BUG+1".
//
// Skyscraper: two rows (or columns) with only two places for a number, one place of each in
// a common column: one of the two other ends holds it. Kite: a row and a column with two
// places each, one of each in a common box: again one of the far ends holds it. Finned fish:
// a fish whose base lines have extra places (the fin) in one box; either the fish holds, or
// the fin does, so a cover cell in the fin's box loses the number. BUG+1: every open cell but
// one has two numbers; on a board with one solution the third number of that cell that is
// in it three times in each of its units is the answer.
#pragma once

#include <optional>

#include "core/PuzzleGrader.h"
#include "core/PuzzleTypes.h"

class PatternSearch {
public:
    PatternSearch() = delete;

    static std::optional<PuzzleFinding> findSkyscraper(const PuzzleGrader& board);
    static std::optional<PuzzleFinding> findTwoStringKite(const PuzzleGrader& board);
    // Sizes 2 to 4: finned X-wing, swordfish, jellyfish (sashimi ones included).
    static std::optional<PuzzleFinding> findFinnedFish(const PuzzleGrader& board, int size);
    static std::optional<PuzzleFinding> findBugPlusOne(const PuzzleGrader& board, bool unique);
    // Simple colouring: the places of a number linked by units with two places, in two
    // colours. Two places of one colour in a unit: that colour is false. A place seeing both
    // colours: it is false.
    static std::optional<PuzzleFinding> findSimpleColouring(const PuzzleGrader& board);
};
