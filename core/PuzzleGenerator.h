// Makes puzzles with exactly one solution for every board size and picks those that
// suit a level list.
//
// All randomness comes from the generator passed in (or from a seed), so the same seed
// always gives the same puzzles. A puzzle starts as a random complete board; givens are
// then taken away one at a time (in half-turn pairs on 9x9) as long as the puzzle stays
// uniquely solvable, or, for the gentler lists, as long as singles alone still solve it.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/BoardSize.h"
#include "core/PuzzleTypes.h"
#include "core/SudokuShape.h"

class PuzzleGenerator {
public:
    // What must survive each removal of a given.
    // KEEP_TIER: solvable by the grader's techniques up to a tier (which keeps it unique).
    enum Keep { KEEP_UNIQUE = 0, KEEP_SINGLES = 1, KEEP_TIER = 2 };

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

    // True when the grader's techniques of tier `maxTier` and below (singles 0, locked
    // candidates 1, subsets 2, fish and wings 3) fill the board.
    [[nodiscard]] bool isSolvableUpTo(const std::string& puzzle, int maxTier) const;

    // Empties cells of a board (solved, or a puzzle to thin further) in random order, keeping
    // each removal only when the puzzle still satisfies `keep` (KEEP_TIER: up to `maxTier`);
    // stops once no more than `minGivens` givens are left. With `symmetric` the cells go in
    // pairs that a half turn swaps.
    [[nodiscard]] std::string removeGivens(const std::string& solution, std::mt19937_64& rng,
                                           Keep keep, bool symmetric, int minGivens,
                                           int maxTier = 0) const;

    // One text for all the puzzles that differ by moves that keep a board valid: rows within
    // a band, lines within a stack, whole bands, whole stacks, renaming the numbers, and a
    // mirror across the diagonal where groups are square. It is the smallest image (rows in
    // order, numbers renamed by first appearance), read across lines on boards whose line
    // moves outnumber row moves.
    [[nodiscard]] std::string getCanonicalForm(const std::string& puzzle) const;

    // Rates a puzzle with the game's step finder (the hints' techniques, unique rectangles
    // included): hardest step, advanced steps, and the singles open before each step.
    [[nodiscard]] PuzzleGrade rate(const std::string& puzzle) const;
    // One number per puzzle, higher for harder: the weighted steps, line singles, how few
    // singles are open at a time, and the share of cells left open.
    static double getDifficultyScore(const PuzzleGrade& grade);

    // A list is made of bands that follow each other, each with its own hardest kind of
    // step: the 12x12 list rises from singles to locked candidates, subsets, fish and wings,
    // then chains; 9x9 evil from fish and wings to chains, then forcing chains in its last
    // tenth. Other lists have one band.
    [[nodiscard]] int getBandCount(int difficulty) const;
    // The first level of `band` in a list of `count` levels (band == getBandCount: count).
    [[nodiscard]] int getBandStart(int difficulty, int band, int count) const;
    [[nodiscard]] int getBandOf(int difficulty, int index, int count) const;

    // One candidate for a band of the list of the given difficulty, made from `seed` alone.
    [[nodiscard]] PuzzleLevel makeCandidate(int difficulty, std::uint64_t seed) const {
        return makeCandidate(difficulty, 0, seed);
    }
    [[nodiscard]] PuzzleLevel makeCandidate(int difficulty, int band, std::uint64_t seed) const;
    // Whether a candidate's grade belongs in that band, or in any band of the list.
    [[nodiscard]] bool isFitForBand(const PuzzleLevel& level, int difficulty, int band) const;
    [[nodiscard]] bool isFitForList(const PuzzleLevel& level, int difficulty) const;
    // Order within a band: gentle levels first.
    [[nodiscard]] bool isEasierThan(const PuzzleLevel& a, const PuzzleLevel& b,
                                    int difficulty) const;

    // `count` levels for one list: per band, candidates made from seeds derived from `seed`,
    // the band and their index, those that fit kept unless their canonical form is in `seen`
    // (or was made earlier), each band sorted gently. Single-threaded; the tool runs the
    // same steps on many threads. Gives up (returning fewer) after MAX_CANDIDATES_PER_LEVEL
    // candidates per level asked for.
    [[nodiscard]] std::vector<PuzzleLevel> makeLevels(
        int difficulty, int count, std::uint64_t seed,
        std::unordered_set<std::string>* seen = nullptr) const;
    // The seed stream of a band: the difficulty for band 0, apart for the others.
    static int getStream(int difficulty, int band) { return difficulty + 16 * band; }

    // The seed of candidate `index` of a list.
    static std::uint64_t getCandidateSeed(std::uint64_t seed, int mode, int difficulty,
                                          std::uint64_t index);

    [[nodiscard]] int getMode() const { return mode_; }
    [[nodiscard]] const SudokuShape& getShape() const { return shape_; }

private:
    // removeGivens, with `stuck` marking the cells (taken alone) whose removal leaves a
    // second solution, read and added to over passes that thin the same puzzle further.
    std::string thin(const std::string& solution, std::mt19937_64& rng, Keep keep, bool symmetric,
                     int minGivens, int maxTier, std::vector<char>& stuck) const;

    struct Search;
    int search(Search& s, int limit, std::mt19937_64* rng, std::int64_t& budget) const;
    // countSolutions with a bound on the search; -1 when the bound was reached first.
    int countBounded(const std::string& puzzle, int limit, std::int64_t budget) const;
    int countWithBudget(const std::string& puzzle, int limit, std::string* first,
                        std::int64_t budget) const;

    // Band starts of a list, in hundredths, ending with 100.
    [[nodiscard]] std::span<const int> getBands(int difficulty) const;

    int mode_ = -1;
    const BoardSize::Generator* settings_ = nullptr;  // the size's row, or none for no size
    const SudokuShape& shape_;                        // a static shape of SudokuShape::forMode
};
