/*
 * Tests how PuzzleGenerator counts solutions, makes candidates and level lists, thins givens and
 * recognises equivalent puzzles on the 4x4, 6x6, 9x9 and 12x12 shapes. Randomness comes from a
 * seed or from an engine handed in, so equal seeds must give equal puzzles; the pinned hashes and
 * the comparison of two thinning methods depend on that. Results are checked by other means where
 * possible: a separate solver, a plain solve-again version of thinning, and boards moved or
 * renamed by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/PuzzleGenerator.h"
#include "core/PuzzleGrader.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

TEST(PuzzleGeneratorTest, CountsSolutions) {
    struct Case {
        int mode;
        std::string puzzle;
        int limit;
        int count;
    };
    // Bad input counts as zero solutions and is not an error: two 4s in row 1, or 15 characters
    // for 16 cells. A limit of 0 gives 0 even for an empty board, which has many.
    const std::vector<Case> cases = {
        {MODE_4X4, std::string(16, '0'), 1000, 288},  // every 4x4 board
        {MODE_4X4, "4030030024030124", 10, 1},
        {MODE_6X6, std::string(36, '0'), 10, 10},  // stops at the limit
        {MODE_4X4, "4400000000000000", 10, 0},     // clash
        {MODE_4X4, "403003002403012", 10, 0},      // wrong length
        {MODE_9X9, std::string(81, '0'), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        EXPECT_EQ(PuzzleGenerator(c.mode).countSolutions(c.puzzle, c.limit), c.count);
    }
    std::string first;
    // The optional third argument receives a solution. A limit of 2 is enough to tell a unique
    // puzzle from an ambiguous one without counting further.
    EXPECT_EQ(PuzzleGenerator(MODE_4X4).countSolutions("4030030024030124", 2, &first), 1);
    EXPECT_EQ(first, "4231134224133124");
}

// Every candidate of every list, for each shape: a valid board, givens taken from it, one
// solution (by the game's own solver too), the singles check equal to the game's hint
// finder, and half-turn symmetric givens on 9x9.
TEST(PuzzleGeneratorTest, CandidatesAreUniqueAndConsistent) {
    for (int mode = MODE_4X4; mode <= MODE_12X12; ++mode) {
        const PuzzleGenerator gen(mode);
        const SudokuShape& shape = SudokuShape::forMode(mode);
        // On 12x12 just the first difficulty is tried; the other shapes go through all four.
        const int lastDifficulty = mode == MODE_12X12 ? DIFFICULTY_EASY : DIFFICULTY_EVIL;
        for (int difficulty = DIFFICULTY_EASY; difficulty <= lastDifficulty; ++difficulty) {
            for (std::uint64_t seed = 1; seed <= 6; ++seed) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " difficulty " << difficulty
                                                << " seed " << seed);
                const PuzzleLevel level = gen.makeCandidate(difficulty, seed);
                ASSERT_TRUE(SudokuUtils::isRightSudokuAnswer(level.solution, shape.getSide(),
                                                             shape.getGroupWidth(),
                                                             shape.getGroupHeight()));
                ASSERT_EQ(level.puzzle.size(), level.solution.size());
                for (size_t c = 0; c < level.puzzle.size(); ++c) {
                    ASSERT_TRUE(level.puzzle[c] == '0' || level.puzzle[c] == level.solution[c]);
                    if (mode == MODE_9X9) {
                        // A half turn takes cell c to 80 - c, so R1C1 pairs with R9C9 and both are
                        // given or both empty. The middle cell, 40, is its own partner.
                        ASSERT_EQ(level.puzzle[c] == '0', level.puzzle[80 - c] == '0');
                    }
                }
                const std::vector<std::string> answers =
                    SudokuSolver::solveSudokuPuzzle(level.puzzle, mode);
                ASSERT_EQ(answers.size(), 1u);
                EXPECT_EQ(answers[0], level.solution);
                // The two checks must agree on harder candidates too, where both may say no. Easy
                // and medium ones must in addition be solvable by singles.
                EXPECT_EQ(gen.isSolvableBySingles(level.puzzle),
                          gen.isSolvableByHints(level.puzzle, level.solution));
                if (difficulty <= DIFFICULTY_MEDIUM) {
                    EXPECT_TRUE(gen.isSolvableBySingles(level.puzzle));
                }
            }
        }
    }
}

TEST(PuzzleGeneratorTest, LevelsFitTheirListInGentleOrderWithoutRepeats) {
    struct List {
        int mode;
        int difficulty;
        int count;
    };
    const std::vector<List> lists = {
        {MODE_4X4, DIFFICULTY_EASY, 40}, {MODE_6X6, DIFFICULTY_MEDIUM, 12},
        {MODE_6X6, DIFFICULTY_EVIL, 3},  {MODE_9X9, DIFFICULTY_EASY, 6},
        {MODE_9X9, DIFFICULTY_HARD, 4},  {MODE_9X9, DIFFICULTY_EVIL, 4},
        {MODE_12X12, DIFFICULTY_EASY, 3}};
    for (const List& list : lists) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << list.mode << " difficulty " << list.difficulty);
        const PuzzleGenerator gen(list.mode);
        const std::vector<PuzzleLevel> levels = gen.makeLevels(list.difficulty, list.count, 42);
        ASSERT_EQ(static_cast<int>(levels.size()), list.count);
        // Holds canonical forms and not the puzzles, so a level that is merely a moved or
        // renumbered copy of an earlier one counts as a repeat.
        std::set<std::string> forms;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_TRUE(gen.isFitForList(levels[i], list.difficulty));
            EXPECT_TRUE(forms.insert(gen.getCanonicalForm(levels[i].puzzle)).second);
            if (i > 0) {
                // Neighbours may be equally hard; what is ruled out is a level easier than the one
                // before it.
                EXPECT_FALSE(gen.isEasierThan(levels[i], levels[i - 1], list.difficulty));
            }
            const PuzzleGrade& g = levels[i].grade;
            // The band follows from the position in the list and its length, so the expected tier
            // can change partway through a list.
            const int band = gen.getBandOf(list.difficulty, static_cast<int>(i), list.count);
            EXPECT_TRUE(gen.isFitForBand(levels[i], list.difficulty, band));
            if (list.mode == MODE_12X12) {
                // On 12x12 the tier equals the band, so this one list climbs through the
                // techniques.
                EXPECT_EQ(g.tier, band);
            } else if (list.difficulty <= DIFFICULTY_MEDIUM) {
                EXPECT_EQ(g.tier, 0);
            } else if (list.difficulty == DIFFICULTY_HARD) {
                EXPECT_TRUE(g.tier == 1 || g.tier == 2);
            } else {
                // Evil begins at tier 3: band 0 must be rated 3 and band 1 rated 4.
                EXPECT_EQ(g.tier, 3 + band);
            }
        }
    }
}

TEST(PuzzleGeneratorTest, SameSeedSameLevels) {
    const PuzzleGenerator gen(MODE_9X9);
    const auto a = gen.makeLevels(DIFFICULTY_MEDIUM, 4, 7);
    const auto b = gen.makeLevels(DIFFICULTY_MEDIUM, 4, 7);
    const auto c = gen.makeLevels(DIFFICULTY_MEDIUM, 4, 8);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(c.size(), 4u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].puzzle, b[i].puzzle);
        EXPECT_EQ(a[i].solution, b[i].solution);
    }
    // Two puzzles are joined on each side, so a chance match of a single one would not fail the
    // test.
    EXPECT_NE(a[0].puzzle + a[1].puzzle, c[0].puzzle + c[1].puzzle);

    // Two engines with equal seeds stand at the same state, and the two generators are separate
    // objects, so the board has to depend on the engine alone.
    std::mt19937_64 r1(5);
    std::mt19937_64 r2(5);
    EXPECT_EQ(PuzzleGenerator(MODE_12X12).makeSolution(r1),
              PuzzleGenerator(MODE_12X12).makeSolution(r2));
}

namespace {

// Mixes in one byte at a time, XOR first and then the multiplication, which wraps at 64 bits. The
// added line break marks where a puzzle ends. Reading the bytes as unsigned keeps the result the
// same whether or not char is signed. Changing the order of these steps would invalidate the
// pinned values.
std::uint64_t addToHash(std::uint64_t hash, const std::string& text) {
    for (const unsigned char ch : text + "\n") {
        hash = (hash ^ ch) * 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

// The puzzles made from seeds 1000 on, hashed per list band. Changing how givens are checked
// must not change what is made; a change to the techniques the rating uses may change the
// 12x12 chain band, which is then pinned again from the new output.
TEST(PuzzleGeneratorTest, SeededCandidatesKeepTheirPuzzles) {
    struct Row {
        int mode;
        int difficulty;
        int band;
        int count;
        std::uint64_t hash;
    };
    // Equal hashes are intended: 6x6 medium, hard and evil make the same candidates from the same
    // seeds, and so do 9x9 hard and evil in band 0. The difference between those lists therefore
    // has to come from choosing among candidates.
    const Row rows[] = {
        {MODE_4X4, DIFFICULTY_EASY, 0, 16, 0x696651adec918513ULL},
        {MODE_4X4, DIFFICULTY_HARD, 0, 16, 0x52409ecdb70e2c8bULL},
        {MODE_6X6, DIFFICULTY_EASY, 0, 12, 0xccc0e4fd7e37624dULL},
        {MODE_6X6, DIFFICULTY_MEDIUM, 0, 12, 0xece0565b3a186fb3ULL},
        {MODE_6X6, DIFFICULTY_HARD, 0, 12, 0xece0565b3a186fb3ULL},
        {MODE_6X6, DIFFICULTY_EVIL, 0, 12, 0xece0565b3a186fb3ULL},
        {MODE_9X9, DIFFICULTY_EASY, 0, 8, 0x63f41950a063296bULL},
        {MODE_9X9, DIFFICULTY_MEDIUM, 0, 8, 0x53a0b1d2ff83b3ffULL},
        {MODE_9X9, DIFFICULTY_HARD, 0, 8, 0x280b5f7639a48539ULL},
        {MODE_9X9, DIFFICULTY_EVIL, 0, 8, 0x280b5f7639a48539ULL},
        {MODE_9X9, DIFFICULTY_EVIL, 1, 4, 0x9b606145b24d01c6ULL},
        {MODE_12X12, DIFFICULTY_EASY, 0, 6, 0xc2cfd79de94ac594ULL},
        {MODE_12X12, DIFFICULTY_EASY, 1, 6, 0x4db8ca737893afb6ULL},
        {MODE_12X12, DIFFICULTY_EASY, 2, 24, 0x4a6f6d3f69526342ULL},
        {MODE_12X12, DIFFICULTY_EASY, 3, 24, 0xf1c663e16dfb77d3ULL},
        {MODE_12X12, DIFFICULTY_EASY, 4, 24, 0xa4ac3ef604699c6cULL},
        {MODE_12X12, DIFFICULTY_MEDIUM, 0, 4, 0xb6cd2b0d4b1dffd4ULL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " difficulty " << row.difficulty
                                        << " band " << row.band);
        const PuzzleGenerator gen(row.mode);
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (int i = 0; i < row.count; ++i) {
            // The hash is carried from puzzle to puzzle, so their order counts too. A count of 16
            // covers seeds 1000 to 1015.
            hash = addToHash(hash, gen.makeCandidate(row.difficulty, row.band, 1000 + i).puzzle);
        }
        // On a mismatch the new value is printed in hex, in the form the table needs.
        EXPECT_EQ(hash, row.hash) << std::hex << "0x" << hash;
    }
}

namespace {

// Thinning as the plain definition has it: cells in the generator's shuffled order, each
// removal kept when a whole solve by the techniques up to `maxTier` still fills the board.
std::string thinBySolvingEachTime(const PuzzleGenerator& gen, const std::string& start,
                                  std::mt19937_64& rng, bool symmetric, int minGivens,
                                  int maxTier) {
    const int cells = static_cast<int>(start.size());
    // For symmetric thinning one cell stands for its pair: of 81 cells, 0 to 40 are listed, and 40
    // is its own twin.
    std::vector<int> order;
    for (int c = 0; c < cells; ++c) {
        if (!symmetric || c <= cells - 1 - c) {
            order.push_back(c);
        }
    }
    // Shuffles from the back with one draw per position. The list, the direction and the number of
    // draws must match the generator's own shuffle; otherwise the cells are tried in another order
    // and the results differ although both are valid.
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i) {
        std::swap(order[i], order[rng() % static_cast<std::uint64_t>(i + 1)]);
    }
    std::string puzzle = start;
    int givens = cells - static_cast<int>(std::count(puzzle.begin(), puzzle.end(), '0'));
    for (int c : order) {
        const int twin = symmetric ? cells - 1 - c : c;
        // Tested before a removal, not after it. A pair taken at one above the floor ends one
        // below: with a floor of 60, 61 givens become 59.
        if (givens <= minGivens) {
            break;
        }
        // A pair goes as a whole or not at all, so it is passed over when either cell is already
        // empty.
        if (puzzle[c] == '0' || puzzle[twin] == '0') {
            continue;
        }
        puzzle[c] = '0';
        puzzle[twin] = '0';
        if (gen.isSolvableUpTo(puzzle, maxTier)) {
            // The middle cell is its own twin and counts once.
            givens -= twin == c ? 1 : 2;
        } else {
            // Putting back the start values is right because both cells were still givens a moment
            // ago.
            puzzle[c] = start[c];
            puzzle[twin] = start[twin];
        }
    }
    return puzzle;
}

}  // namespace

// Thinning by techniques takes away exactly the givens that solving again after each
// removal would: from a full board and from a singles puzzle, in pairs and one by one, down to
// a floor, and with a start that has two solutions (nothing can go).
TEST(PuzzleGeneratorTest, ThinningByTechniquesMatchesSolvingAfterEachRemoval) {
    struct Case {
        int mode;
        bool fromSingles;  // start from a singles puzzle, else from the full board
        bool symmetric;
        int minGivens;
        int maxTier;
        int seeds;
    };
    // A floor of 0 lets thinning run until no removal holds; 30 and 60 make it stop early. The
    // last number is how many seeds are tried.
    const Case cases[] = {
        {MODE_6X6, false, false, 0, 1, 8},  {MODE_6X6, true, true, 0, 4, 8},
        {MODE_9X9, false, true, 0, 2, 4},   {MODE_9X9, true, false, 0, 3, 4},
        {MODE_9X9, true, false, 0, 4, 4},   {MODE_9X9, false, false, 30, 3, 2},
        {MODE_12X12, true, false, 0, 2, 2}, {MODE_12X12, true, false, 0, 3, 3},
        {MODE_12X12, true, false, 0, 4, 3}, {MODE_12X12, false, true, 60, 1, 1},
    };
    for (const Case& c : cases) {
        const PuzzleGenerator gen(c.mode);
        for (int seed = 1; seed <= c.seeds; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << c.mode << " tier " << c.maxTier << " seed " << seed);
            std::mt19937_64 rng(static_cast<std::uint64_t>(seed));
            const std::string solution = gen.makeSolution(rng);
            const std::string start =
                c.fromSingles
                    ? gen.removeGivens(solution, rng, PuzzleGenerator::KEEP_SINGLES, false, 0)
                    : solution;
            // Copied after the solution and the start have been made, so both methods begin from
            // the same state and draw the same shuffle.
            std::mt19937_64 a = rng;
            std::mt19937_64 b = rng;
            EXPECT_EQ(gen.removeGivens(start, a, PuzzleGenerator::KEEP_TIER, c.symmetric,
                                       c.minGivens, c.maxTier),
                      thinBySolvingEachTime(gen, start, b, c.symmetric, c.minGivens, c.maxTier));
        }
    }
    // Only the top two rows given: the bottom two rows can swap, so it has two solutions.
    const PuzzleGenerator four(MODE_4X4);
    const std::string open = "1234341200000000";
    // Confirms the premise. Taking a given away can only add solutions, so no removal can make
    // this board solvable.
    ASSERT_GT(four.countSolutions(open, 2), 1);
    std::mt19937_64 rng(3);
    EXPECT_EQ(four.removeGivens(open, rng, PuzzleGenerator::KEEP_TIER, false, 0, 4), open);
}

namespace {

// The puzzle with its rows, then its lines, taken in the given orders.
std::string moved(const std::string& p, int n, const std::vector<int>& rows,
                  const std::vector<int>& lines) {
    std::string out(p.size(), '0');
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The orders say where to read from: with rows {1, 0, 3, 2} and lines {2, 3, 1, 0} on
            // 4x4, the first cell takes p[1 * 4 + 2], which is p[6].
            out[y * n + x] = p[rows[y] * n + lines[x]];
        }
    }
    return out;
}

std::string transposed(const std::string& p, int n) {
    std::string out(p.size(), '0');
    for (int c = 0; c < n * n; ++c) {
        // Row and column change places: on 9x9, cell 1 (R1C2) goes to index 9 (R2C1).
        out[(c % n) * n + c / n] = p[c];
    }
    return out;
}

}  // namespace

TEST(PuzzleGeneratorTest, CanonicalFormIgnoresMovesThatKeepTheBoard) {
    struct Case {
        int mode;
        std::vector<int> rows;   // rows within bands and whole bands
        std::vector<int> lines;  // lines within stacks and whole stacks
    };
    // The orders must keep bands and stacks whole, or the moved grid would no longer be an
    // equivalent puzzle. On 6x6 the rows move in twos, {5, 4}, {0, 1}, {3, 2}, and the lines in
    // threes; on 12x12 the rows move in threes and the lines in fours.
    const std::vector<Case> cases = {
        {MODE_4X4, {1, 0, 3, 2}, {2, 3, 1, 0}},
        {MODE_6X6, {5, 4, 0, 1, 3, 2}, {4, 3, 5, 2, 0, 1}},
        {MODE_9X9, {7, 6, 8, 1, 2, 0, 3, 5, 4}, {5, 3, 4, 8, 7, 6, 0, 2, 1}},
        {MODE_12X12,
         {4, 5, 3, 11, 9, 10, 0, 2, 1, 6, 8, 7},
         {9, 8, 11, 10, 2, 0, 1, 3, 6, 4, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        const PuzzleGenerator gen(c.mode);
        const int n = gen.getShape().getSide();
        const std::string p = gen.makeCandidate(DIFFICULTY_HARD, 3).puzzle;
        const std::string q = gen.makeCandidate(DIFFICULTY_HARD, 4).puzzle;
        std::string renamed = moved(p, n, c.rows, c.lines);
        for (char& ch : renamed) {
            // Both renamings happen in one pass. Two replacements one after the other would turn
            // the new 2s back into 1s.
            ch = ch == '1' ? '2' : ch == '2' ? '1' : ch;  // numbers 1 and 2 swapped
        }
        const std::string form = gen.getCanonicalForm(p);
        EXPECT_EQ(gen.getCanonicalForm(renamed), form);
        // An unrelated puzzle must get another form; without this check a constant result would
        // pass.
        EXPECT_NE(gen.getCanonicalForm(q), form);
        // The mirror across the diagonal keeps square groups only.
        const bool square = gen.getShape().getGroupWidth() == gen.getShape().getGroupHeight();
        // Checks both directions: on 4x4 and 9x9 the mirrored puzzle must share the form, on 6x6
        // and 12x12 it must not.
        EXPECT_EQ(gen.getCanonicalForm(transposed(renamed, n)) == form, square);
    }
}

TEST(PuzzleGeneratorTest, CanonicalFormIgnoresTurnsReflectionsAndRenaming) {
    const PuzzleGenerator gen(MODE_9X9);
    const std::string p = gen.makeCandidate(DIFFICULTY_HARD, 3).puzzle;
    const std::string q = gen.makeCandidate(DIFFICULTY_HARD, 4).puzzle;
    // Half turn, then 1 <-> 2 swapped; and the mirror image across the main diagonal.
    std::string turned(81, '0');
    std::string mirrored(81, '0');
    for (int c = 0; c < 81; ++c) {
        char ch = p[c];
        ch = ch == '1' ? '2' : ch == '2' ? '1' : ch;
        // Writing to 80 - c reverses the grid, which is a half turn. The mirrored copy takes p[c]
        // and not the renamed digit, so the two moves are tested apart.
        turned[80 - c] = ch;
        mirrored[(c % 9) * 9 + c / 9] = p[c];
    }
    EXPECT_EQ(gen.getCanonicalForm(turned), gen.getCanonicalForm(p));
    EXPECT_EQ(gen.getCanonicalForm(mirrored), gen.getCanonicalForm(p));
    EXPECT_NE(gen.getCanonicalForm(q), gen.getCanonicalForm(p));

    // 6x6 boxes are 3 wide and 2 tall: a left-right mirror keeps the shape.
    const PuzzleGenerator six(MODE_6X6);
    const std::string s = six.makeCandidate(DIFFICULTY_HARD, 9).puzzle;
    std::string flipped(36, '0');
    for (int c = 0; c < 36; ++c) {
        // The column c % 6 becomes 5 - c % 6, so cell 0 goes to 5. Columns 0 to 2 land on 5 to 3,
        // which keeps each box together.
        flipped[(c / 6) * 6 + 5 - c % 6] = s[c];
    }
    EXPECT_EQ(six.getCanonicalForm(flipped), six.getCanonicalForm(s));
}
