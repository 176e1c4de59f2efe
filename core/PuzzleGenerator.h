// Makes puzzles with exactly one solution for the four board shapes and picks those that
// suit a level list.
//
// All randomness comes from the generator passed in (or from a seed), so the same seed
// always gives the same puzzles. A puzzle starts as a random complete board; givens are
// then taken away one at a time (in half-turn pairs on 9x9) as long as the puzzle stays
// uniquely solvable, or, for the gentler lists, as long as singles alone still solve it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/PuzzleTypes.h"
#include "core/SudokuShape.h"

class PuzzleGenerator {
public:
    // What must survive each removal of a given.
    enum Keep { KEEP_UNIQUE = 0, KEEP_SINGLES = 1 };

    static constexpr int MAX_CANDIDATES_PER_LEVEL = 5000;

    // A board of the `SUDOKU_MODE`; any other mode makes nothing.
    explicit PuzzleGenerator(int mode);

    // A uniformly shuffled search for a complete valid board.
    [[nodiscard]] std::string makeSolution(std::mt19937_64& rng) const;

    // Solutions of a grid-only puzzle, counted up to `limit`; the first one found goes to
    // `first` when given. 0 for a wrong length or clashing givens.
    int countSolutions(const std::string& puzzle, int limit, std::string* first = nullptr) const;

    // True when naked and hidden singles over the numbers on the board, applied again and
    // again, fill it (the steps the game's hint finder offers).
    [[nodiscard]] bool isSolvableBySingles(const std::string& puzzle) const;

    // True when the game's hint finder, asked again and again with each hint written in,
    // fills the board with the given solution.
    [[nodiscard]] bool isSolvableByHints(const std::string& puzzle,
                                         const std::string& solution) const;
    // Whether the list of that difficulty promises a hint at every step.
    [[nodiscard]] bool isHintedList(int difficulty) const;

    // Empties cells of a solved board in random order, keeping each removal only when the
    // puzzle still satisfies `keep`; stops once no more than `minGivens` givens are left.
    // With `symmetric` the cells go in pairs that a half turn swaps.
    [[nodiscard]] std::string removeGivens(const std::string& solution, std::mt19937_64& rng,
                                           Keep keep, bool symmetric, int minGivens) const;

    // The smallest text among the puzzle's images under the turns and reflections that keep
    // the group shape, each with its numbers renamed by first appearance: equal for two
    // puzzles that differ only by such a change.
    [[nodiscard]] std::string getCanonicalForm(const std::string& puzzle) const;

    // One candidate for the list of the given difficulty, made from `seed` alone.
    [[nodiscard]] PuzzleLevel makeCandidate(int difficulty, std::uint64_t seed) const;
    // Whether a candidate's grade belongs in the list of that difficulty.
    [[nodiscard]] bool isFitForList(const PuzzleLevel& level, int difficulty) const;
    // Order within a list: gentle levels first.
    [[nodiscard]] bool isEasierThan(const PuzzleLevel& a, const PuzzleLevel& b,
                                    int difficulty) const;

    // `count` levels for one list: candidates made from seeds derived from `seed` and their
    // index, those that fit kept unless their canonical form was seen, then sorted
    // gently. Single-threaded; the tool runs the same steps on many threads. Gives up
    // (returning fewer) after MAX_CANDIDATES_PER_LEVEL candidates per level asked for.
    [[nodiscard]] std::vector<PuzzleLevel> makeLevels(int difficulty, int count,
                                                      std::uint64_t seed) const;

    // The seed of candidate `index` of a list.
    static std::uint64_t getCandidateSeed(std::uint64_t seed, int mode, int difficulty,
                                          std::uint64_t index);

    [[nodiscard]] int getMode() const { return mode_; }
    [[nodiscard]] const SudokuShape& getShape() const { return shape_; }

private:
    struct Search;
    int search(Search& s, int limit, std::mt19937_64* rng, long& budget) const;

    int mode_ = -1;
    const SudokuShape& shape_;  // a static shape of SudokuShape::forMode
};
