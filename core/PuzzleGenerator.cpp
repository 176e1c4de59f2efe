/*
 * Makes sudoku levels from a seed, rates them and sorts them by difficulty. makeLevels drives the
 * work band by band: it derives a seed for each candidate, and makeCandidate fills an empty board,
 * thins out the givens under a chosen rule and rates the result; candidates that fit the band and
 * are new up to symmetry are kept. Random choices within a candidate come from one generator
 * passed by reference, so a change in the number or order of draws changes the levels a seed
 * gives. Searches carry a budget, and running out of it is a result of its own, distinct from
 * finding nothing. Boards travel as strings with one character per cell, '0' for open, while masks
 * hold number d in bit d - 1.
 */
#include "core/PuzzleGenerator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <unordered_set>

#include "core/BoardSize.h"
#include "core/PuzzleGrader.h"
#include "core/SolutionCounter.h"
#include "core/StepFinder.h"
#include "core/SudokuDefines.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

namespace {

// A number in 0..bound-1 from the generator; the same sequence on every platform.
int below(std::mt19937_64& rng, int bound) {
    // A bound of 1 or less returns 0 without drawing, so such a call leaves the generator's state
    // as it was.
    return bound <= 1 ? 0 : static_cast<int>(rng() % static_cast<std::uint64_t>(bound));
}

// Fisher-Yates from the back: each item swaps with one at or before its own place. The order
// depends only on the generator and the item count, whereas std::shuffle leaves its use of the
// generator to the library and could give other levels on another platform.
template <typename T>
void shuffle(std::vector<T>& items, std::mt19937_64& rng) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
        std::swap(items[i], items[below(rng, i + 1)]);
    }
}

// Each step (adding, xor with a right shift, multiplying by an odd number) can be undone in 64
// bits, so two different inputs never give the same output. Changing a constant changes every
// derived seed.
std::uint64_t mix(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Search budget of one attempt to fill an empty board; a stuck attempt starts over.
constexpr std::int64_t FILL_BUDGET = 20000;
// Search budget of one uniqueness check while givens are taken away.
constexpr std::int64_t UNIQUE_BUDGET = 200000;
// Search budget of one look for a second solution before a solve by techniques.
constexpr std::int64_t PROBE_BUDGET = 4096;

// A solution of `puzzle` other than `solution` with `cell` off its number (and `kept`, when
// not -1, on its own): 1 there is one, 0 there is none, -1 the budget ran out first.
int findOtherSolution(SolutionCounter& counter, const SudokuShape& shape, const std::string& puzzle,
                      const std::string& solution, int cell, int kept) {
    // The counter's input has one int per cell: a fixed number as its negative, an open cell as a
    // mask of the numbers it may take.
    const int cells = shape.getCellCount();
    const int full = shape.getFullMask();
    std::array<int, SudokuShape::MAX_CELLS> grid{};
    for (int c = 0; c < cells; ++c) {
        const int v = SudokuUtils::convertSudokuCharToNum(puzzle[c]);
        grid[c] = v >= 1 && v <= shape.getSide() ? -v : full;
    }
    // Barring only the known number forces whatever is found to differ from `solution`. With 3 as
    // the known number on a side of 9, the mask 511 loses bit 2 and becomes 507.
    grid[cell] = full & ~(1 << (SudokuUtils::convertSudokuCharToNum(solution[cell]) - 1));
    if (kept >= 0) {
        grid[kept] = -SudokuUtils::convertSudokuCharToNum(solution[kept]);
    }
    SolutionCounter::Board board;
    if (!counter.initBoard(board, grid.data())) {
        return 0;
    }
    // One hit already settles the question, so the search stops at the first.
    counter.start(board, 1);
    std::int64_t budget = PROBE_BUDGET;
    const bool finished = counter.run(budget);
    // A solution found counts even if the budget ended too; only an empty result needs `finished`
    // to tell a proven 0 from an undecided -1.
    return !counter.getFound().empty() ? 1 : finished ? 0 : -1;
}

// The moves of one axis: blocks of `size` indices, `blocks` of them; every order of the
// blocks with every order inside each block, as index maps.
std::vector<std::vector<std::uint8_t>> axisOrders(int blocks, int size) {
    // The result holds blocks! * (size!)^blocks maps: 3 blocks of 3 give 6 * 6^3 = 1296. Both
    // lists start in ascending order, which std::next_permutation needs to go through all orders
    // before it returns false.
    std::vector<int> blockOrder(blocks);
    std::vector<int> inner(size);
    for (int i = 0; i < blocks; ++i) blockOrder[i] = i;
    std::vector<std::vector<int>> inners;
    for (int i = 0; i < size; ++i) inner[i] = i;
    do {
        inners.push_back(inner);
    } while (std::next_permutation(inner.begin(), inner.end()));
    std::vector<std::vector<std::uint8_t>> out;
    do {
        // Odometer over the inner orders of every block.
        std::vector<size_t> pick(blocks, 0);
        while (true) {
            std::vector<std::uint8_t> map;
            for (int b = 0; b < blocks; ++b) {
                for (int i = 0; i < size; ++i) {
                    // Entry k of a map names the old index that moves to place k. With 2 blocks of
                    // 2, block order {1, 0} and inner orders {0, 1} and {1, 0}, the map is 2, 3,
                    // 1, 0.
                    map.push_back(
                        static_cast<std::uint8_t>(blockOrder[b] * size + inners[pick[b]][i]));
                }
            }
            out.push_back(std::move(map));
            int b = 0;
            // Steps the first block's inner order; one that runs past the end goes back to 0 and
            // carries into the next block. A carry out of the last block means every combination
            // was used for this block order.
            while (b < blocks && ++pick[b] == inners.size()) {
                pick[b] = 0;
                ++b;
            }
            if (b == blocks) {
                break;
            }
        }
    } while (std::next_permutation(blockOrder.begin(), blockOrder.end()));
    return out;
}

// axisOrders for the block layouts of the four boards, made once.
const std::vector<std::vector<std::uint8_t>>& cachedOrders(int blocks, int size) {
    // Built on the first call and never changed after, so references into it and pointers to its
    // maps stay good for later searches.
    static const std::map<std::pair<int, int>, std::vector<std::vector<std::uint8_t>>> table = [] {
        std::map<std::pair<int, int>, std::vector<std::vector<std::uint8_t>>> out;
        for (int mode = 0; mode < SUDOKU_MODE_COUNT; ++mode) {
            const SudokuShape& shape = SudokuShape::forMode(mode);
            const int n = shape.getSide();
            for (int size : {shape.getGroupWidth(), shape.getGroupHeight()}) {
                // Keyed by block count and block size. Boards or axes that share a layout share an
                // entry, as emplace keeps the one already there.
                out.emplace(std::pair{n / size, size}, axisOrders(n / size, size));
            }
        }
        return out;
    }();
    // An unknown layout needs an empty list that outlives the call, since a reference is returned.
    static const std::vector<std::vector<std::uint8_t>> none;
    const auto it = table.find({blocks, size});
    return it == table.end() ? none : it->second;
}

// Smallest image of grids under row moves (searched) and line orders (given), shared by all
// orientations of one puzzle. Values are 0 (open) or 1..n.
struct CanonicalSearch {
    // n, bandRows, grid and lineOrder must be set before run; the arrays behind the pointers
    // belong to the caller.
    int n = 0;
    int bandRows = 0;  // rows per band
    const std::uint8_t* grid = nullptr;
    const std::uint8_t* lineOrder = nullptr;
    // Kept from one run to the next, so that several line orders and orientations compete for the
    // same smallest image.
    std::array<std::uint8_t, SudokuShape::MAX_CELLS> best{};
    int validRows = 0;  // rows of `best` that hold an image; later rows count as greater
    std::array<bool, SudokuShape::MAX_SIDE> rowUsed{};

    // Picks the row to stand at place `depth` and recurses, comparing row by row with `best`.
    // `names` maps each original number to its label so far (0 for none yet) and `next` is the
    // next free label. On return rowUsed is as it was before the call.
    void run(int depth, int band, const std::array<std::uint8_t, 16>& names, int next) {
        if (depth == n) {
            return;
        }
        // A new band may begin with any row still free; inside a band only that band's rows are
        // allowed. Bands are finished before the next one begins, so a free row at a band start
        // belongs to an untouched band.
        const int first = depth % bandRows == 0 ? 0 : band * bandRows;
        const int last = depth % bandRows == 0 ? n : band * bandRows + bandRows;
        for (int r = first; r < last; ++r) {
            if (rowUsed[r]) {
                continue;
            }
            // Copied for each row tried, so that labels given here don't leak into the next try.
            std::array<std::uint8_t, 16> rename = names;
            int label = next;
            std::array<std::uint8_t, SudokuShape::MAX_SIDE> row{};
            for (int j = 0; j < n; ++j) {
                const std::uint8_t v = grid[r * n + lineOrder[j]];
                if (v != 0 && rename[v] == 0) {
                    // Numbers are relabelled in order of first appearance, which makes puzzles
                    // that differ only by renaming equal: a row 0 5 0 5 3 at the top becomes 0 1 0
                    // 1 2.
                    rename[v] = static_cast<std::uint8_t>(label++);
                }
                row[j] = v == 0 ? 0 : rename[v];
            }
            // Places past validRows hold nothing to compare with, so a row there counts as smaller
            // and is taken.
            int cmp = -1;
            if (depth < validRows) {
                cmp = 0;
                for (int j = 0; j < n && cmp == 0; ++j) {
                    cmp = row[j] < best[depth * n + j] ? -1 : row[j] > best[depth * n + j] ? 1 : 0;
                }
            }
            // A greater row cannot lead to a smaller image whatever follows, so the branch ends.
            // Equal rows must go on, since the difference may come further down.
            if (cmp > 0) {
                continue;
            }
            if (cmp < 0) {
                for (int j = 0; j < n; ++j) {
                    best[depth * n + j] = row[j];
                }
                // The rows below belonged to the image just beaten; cutting validRows back voids
                // them, and the recursion fills them anew.
                validRows = depth + 1;
            }
            rowUsed[r] = true;
            run(depth + 1, r / bandRows, rename, label);
            rowUsed[r] = false;
        }
    }
};

// The solution of a puzzle that has exactly one, found within a budget; empty otherwise
// (clashing givens included).
std::string findOnlySolution(SolutionCounter& counter, const SudokuShape& shape,
                             const std::string& puzzle) {
    std::array<int, SudokuShape::MAX_CELLS> grid{};
    for (int c = 0; c < shape.getCellCount(); ++c) {
        const int v = SudokuUtils::convertSudokuCharToNum(puzzle[c]);
        grid[c] = v >= 1 && v <= shape.getSide() ? -v : shape.getFullMask();
    }
    SolutionCounter::Board board;
    if (!counter.initBoard(board, grid.data())) {
        return {};
    }
    // A limit of two is enough to tell one solution from several without counting them all.
    counter.start(board, 2);
    std::int64_t budget = UNIQUE_BUDGET;
    // An unfinished search proves nothing even with one solution in hand, as a second might still
    // follow; it gives the empty result.
    if (!counter.run(budget) || counter.getFound().size() != 1) {
        return {};
    }
    std::string out;
    for (int c = 0; c < shape.getCellCount(); ++c) {
        // Solved cells come back as negatives, in the same form as the fixed cells of the input.
        out += SudokuUtils::convertSudokuNumToStr(-counter.getFound()[0].cells[c]);
    }
    const bool valid = SudokuUtils::isRightSudokuAnswer(out, shape.getSide(), shape.getGroupWidth(),
                                                        shape.getGroupHeight());
    return valid ? out : std::string();
}

}  // namespace

// State of one backtracking search, changed in place and undone on the way back. `rows`, `lines`
// and `groups` hold the numbers used in each unit as bits and must always match `values`, where 0
// is an open cell. `first` is the caller's string, or null if no solution text is wanted, and is
// written just once.
struct PuzzleGenerator::Search {
    std::array<std::uint16_t, SudokuShape::MAX_SIDE> rows{};
    std::array<std::uint16_t, SudokuShape::MAX_SIDE> lines{};
    std::array<std::uint16_t, SudokuShape::MAX_SIDE> groups{};
    std::array<std::uint8_t, SudokuShape::MAX_CELLS> values{};
    std::string* first = nullptr;
    bool haveFirst = false;
};

PuzzleGenerator::PuzzleGenerator(int mode) : shape_(SudokuShape::forMode(mode)) {
    // An unusable mode becomes -1, the one sign the other methods test before they work on a
    // board.
    mode_ = shape_.isValid() ? mode : -1;
    // Stand-by settings so that settings_ is never null; static, because only the pointer is kept.
    // hintedUpTo of -1 puts no list from 0 up among the hinted ones, and uniqueFrom lies past the
    // last difficulty.
    static constexpr BoardSize::Generator kNone = {.symmetric = false,
                                                   .hintedUpTo = -1,
                                                   .uniqueFrom = BoardSize::DIFFICULTIES,
                                                   .easyGivens = 0,
                                                   .easySpread = 0,
                                                   .mediumMaxGivens = 0,
                                                   .tierBands = false,
                                                   .bands = board_size_detail::kOneBand,
                                                   .evilBands = {}};
    const BoardSize* size = BoardSize::find(mode_);
    settings_ = size != nullptr ? &size->generator : &kNone;
}

// Counts completions of the board up to `limit`, which must be at least 1. It branches on the open
// cell with the fewest possible numbers, which keeps the tree small. A budget below 0 afterwards
// means the search was cut short and the count is only a lower bound.
int PuzzleGenerator::search(Search& s, int limit, std::mt19937_64* rng,
                            std::int64_t& budget) const {
    const int cells = shape_.getCellCount();
    const unsigned full = static_cast<unsigned>(shape_.getFullMask());
    int best = -1;
    int bestCount = 99;
    unsigned bestMask = 0;
    for (int c = 0; c < cells; ++c) {
        if (s.values[c] != 0) {
            continue;
        }
        const unsigned used = s.rows[shape_.getCellY(c)] | s.lines[shape_.getCellX(c)] |
                              s.groups[shape_.getGroupIndex(c)];
        const unsigned mask = full & ~used;
        const int count = std::popcount(mask);
        if (count < bestCount) {
            best = c;
            bestCount = count;
            bestMask = mask;
            // No cell can do better than a dead end or a forced number, so the scan may stop.
            if (count <= 1) {
                break;
            }
        }
    }
    // No open cell is left, so this is a solution. Only the first one reached is written out.
    if (best < 0) {
        if (s.first != nullptr && !s.haveFirst) {
            s.first->clear();
            for (int c = 0; c < cells; ++c) {
                *s.first += SudokuUtils::convertSudokuNumToStr(s.values[c]);
            }
            s.haveFirst = true;
        }
        return 1;
    }
    // A dead end returns before the budget is touched; only cells that get a number tried cost one
    // unit.
    if (bestCount == 0 || --budget < 0) {
        return 0;
    }
    std::vector<int> numbers;
    // Takes the set bits from lowest to highest, as m & (m - 1) clears the lowest: a mask of 10100
    // in binary gives 3 and then 5.
    for (unsigned m = bestMask; m != 0; m &= m - 1) {
        numbers.push_back(std::countr_zero(m) + 1);
    }
    // Without a generator the numbers stay in ascending order, which makes counting repeatable.
    if (rng != nullptr) {
        shuffle(numbers, *rng);
    }
    const int y = shape_.getCellY(best);
    const int x = shape_.getCellX(best);
    const int g = shape_.getGroupIndex(best);
    int total = 0;
    for (int d : numbers) {
        const auto bit = static_cast<std::uint16_t>(1u << (d - 1));
        s.values[best] = static_cast<std::uint8_t>(d);
        s.rows[y] |= bit;
        s.lines[x] |= bit;
        s.groups[g] |= bit;
        // Passing only what is left of the limit keeps the total from going past it.
        total += search(s, limit - total, rng, budget);
        // Clearing the bit restores the masks exactly, because the number was free in all three
        // units before it was placed.
        s.values[best] = 0;
        s.rows[y] &= static_cast<std::uint16_t>(~bit);
        s.lines[x] &= static_cast<std::uint16_t>(~bit);
        s.groups[g] &= static_cast<std::uint16_t>(~bit);
        // Once the budget is below 0 every level of the recursion leaves here, so the search
        // unwinds quickly.
        if (total >= limit || budget < 0) {
            break;
        }
    }
    return total;
}

std::string PuzzleGenerator::makeSolution(std::mt19937_64& rng) const {
    if (mode_ < 0) {
        return {};
    }
    // Each attempt starts with an empty board and a full budget, but the generator runs on, so a
    // retry takes other choices. The result still depends only on the generator's state at the
    // call.
    while (true) {
        Search s;
        std::string out;
        s.first = &out;
        std::int64_t budget = FILL_BUDGET;
        if (search(s, 1, &rng, budget) == 1) {
            return out;
        }
    }
}

int PuzzleGenerator::countSolutions(const std::string& puzzle, int limit,
                                    std::string* first) const {
    // The budget is so large that it hardly limits anything; the max turns the "ran out" answer of
    // -1 into 0.
    return std::max(0, countWithBudget(puzzle, limit, first, std::int64_t{1} << 40));
}

// Unlike countSolutions this passes -1 on, so a caller can tell an undecided count from a puzzle
// without a solution.
int PuzzleGenerator::countBounded(const std::string& puzzle, int limit, std::int64_t budget) const {
    return countWithBudget(puzzle, limit, nullptr, budget);
}

int PuzzleGenerator::countWithBudget(const std::string& puzzle, int limit, std::string* first,
                                     std::int64_t budget) const {
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(puzzle.size()) != cells || limit <= 0) {
        return 0;
    }
    Search s;
    s.first = first;
    const int n = shape_.getSide();
    for (int c = 0; c < cells; ++c) {
        const int v = SudokuUtils::convertSudokuCharToNum(puzzle[c]);
        // Any character that is not a number of this board is read as an open cell.
        if (v < 1 || v > n) {
            continue;
        }
        const auto bit = static_cast<std::uint16_t>(1u << (v - 1));
        const int y = shape_.getCellY(c);
        const int x = shape_.getCellX(c);
        const int g = shape_.getGroupIndex(c);
        // Clashing givens must be caught here: the search looks only at open cells and would not
        // notice two equal givens in one unit.
        if (((s.rows[y] | s.lines[x] | s.groups[g]) & bit) != 0) {
            return 0;
        }
        s.values[c] = static_cast<std::uint8_t>(v);
        s.rows[y] |= bit;
        s.lines[x] |= bit;
        s.groups[g] |= bit;
    }
    const int found = search(s, limit, nullptr, budget);
    // Running out outweighs what was found: even a count that is right so far is reported as -1.
    return budget < 0 ? -1 : found;
}

// Fills the board with naked and hidden singles only, sweeping cells and then units until a sweep
// places nothing. Each placement is forced by the board before it, so true also means that the
// puzzle has exactly one solution.
bool PuzzleGenerator::isSolvableBySingles(const std::string& puzzle) const {
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(puzzle.size()) != cells) {
        return false;
    }
    const int n = shape_.getSide();
    const unsigned full = static_cast<unsigned>(shape_.getFullMask());
    std::array<unsigned, 3 * SudokuShape::MAX_SIDE> used{};  // per unit
    std::array<std::uint8_t, SudokuShape::MAX_CELLS> values{};
    int open = 0;
    // Worked out afresh from the units' used numbers at each call, so it reflects placements made
    // earlier in the same sweep.
    auto freeOf = [&](int c) {
        return full & ~(used[shape_.getCellUnit(c, SudokuShape::UNIT_ROW)] |
                        used[shape_.getCellUnit(c, SudokuShape::UNIT_LINE)] |
                        used[shape_.getCellUnit(c, SudokuShape::UNIT_GROUP)]);
    };
    auto place = [&](int c, int d) {
        values[c] = static_cast<std::uint8_t>(d);
        for (int k = 0; k < 3; ++k) {
            used[shape_.getCellUnit(c, static_cast<SudokuShape::UnitKind>(k))] |= 1u << (d - 1);
        }
        --open;
    };
    for (int c = 0; c < cells; ++c) {
        const int v = SudokuUtils::convertSudokuCharToNum(puzzle[c]);
        if (v < 1 || v > n) {
            ++open;
            continue;
        }
        if ((freeOf(c) & (1u << (v - 1))) == 0) {
            return false;
        }
        // place() lowers `open`, so a given is counted first to leave the total unchanged.
        ++open;
        place(c, v);
    }
    bool progress = true;
    while (open > 0 && progress) {
        progress = false;
        for (int c = 0; c < cells; ++c) {
            if (values[c] != 0) {
                continue;
            }
            const unsigned m = freeOf(c);
            // An open cell with no number left means the board has no solution.
            if (m == 0) {
                return false;
            }
            if (std::popcount(m) == 1) {
                place(c, std::countr_zero(m) + 1);
                progress = true;
            }
        }
        for (int u = 0; u < shape_.getUnitCount(); ++u) {
            // After the loop `once` holds numbers with at least one cell and `twice` those with
            // two or more. Cells with masks 011, 010 and 110 give once = 111 and twice = 010, so 1
            // and 3 each have a single place.
            unsigned once = 0;
            unsigned twice = 0;
            for (int c : shape_.getUnitCells(u)) {
                if (values[c] == 0) {
                    const unsigned m = freeOf(c);
                    twice |= once & m;
                    once |= m;
                }
            }
            // A number neither placed in the unit nor possible in any of its open cells can never
            // be placed.
            if ((once | used[u]) != full) {
                return false;
            }
            for (unsigned single = once & ~twice & ~used[u]; single != 0; single &= single - 1) {
                const int d = std::countr_zero(single) + 1;
                for (int c : shape_.getUnitCells(u)) {
                    // The masks were taken before this unit's placements, so each cell is tested
                    // again. If the cell was just filled with another number, nothing is placed
                    // here.
                    if (values[c] == 0 && (freeOf(c) & (1u << (d - 1))) != 0) {
                        place(c, d);
                        progress = true;
                        break;
                    }
                }
            }
        }
    }
    return open == 0;
}

// Plays the puzzle through using the solver's hints alone. Each hint must name an open cell and
// the number the solution has there; a missing, unusable or differing hint fails the puzzle.
bool PuzzleGenerator::isSolvableByHints(const std::string& puzzle,
                                        const std::string& solution) const {
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(puzzle.size()) != cells ||
        static_cast<int>(solution.size()) != cells) {
        return false;
    }
    std::string board = puzzle;
    // Each step fills one open cell, so no puzzle needs more steps than there are cells. The
    // comparison after the loop covers a board completed by the very last step.
    for (int step = 0; step < cells; ++step) {
        if (board == solution) {
            return true;
        }
        int cell = -1;
        int number = 0;
        std::string rowText;
        std::string lineText;
        std::string groupText;
        if (SudokuSolver::getSudokuPuzzleHints(board, mode_, cell, number, rowText, lineText,
                                               groupText) < 0 ||
            cell < 0 || cell >= cells || board[cell] != '0') {
            return false;
        }
        const std::string text = SudokuUtils::convertSudokuNumToStr(number);
        if (text.size() != 1 || text[0] != solution[cell]) {
            return false;
        }
        board[cell] = text[0];
    }
    return board == solution;
}

bool PuzzleGenerator::isHintedList(int difficulty) const {
    return difficulty <= settings_->hintedUpTo;
}

// Solves with techniques of at most `maxTier`: 0 is singles, 1 adds pointing and claiming, 2
// subsets of two and three, 3 fish and wings, and from 4 on the step finder takes over. False
// means that the solve got stuck or ended inconsistent.
bool PuzzleGenerator::isSolvableUpTo(const std::string& puzzle, int maxTier) const {
    if (maxTier >= 4) {
        // Chains come from the step finder.
        StepFinder finder(mode_, TechniqueUse::RATING);
        if (mode_ < 0 || !finder.setBoard(puzzle)) {
            return false;
        }
        while (!finder.isFull()) {
            const std::optional<PuzzleFinding> f = finder.findNextStep();
            // A step above the allowed tier ends the solve just as having no step does.
            if (!f || TechniqueTable::row(f->technique).tier > maxTier) {
                return false;
            }
            finder.applyStep(*f);
        }
        return finder.getBoard().isConsistent();
    }
    PuzzleGrader grader(mode_);
    if (mode_ < 0 || !grader.setPuzzle(puzzle)) {
        return false;
    }
    // After every step the search starts again from singles, so costlier techniques are looked for
    // only when the cheaper ones find nothing.
    while (!grader.isFull()) {
        std::optional<PuzzleFinding> f = grader.findHiddenSingle();
        if (!f) f = grader.findNakedSingle();
        if (!f && maxTier >= 1) f = grader.findPointing();
        if (!f && maxTier >= 1) f = grader.findClaiming();
        for (int size = 2; !f && maxTier >= 2 && size <= 3; ++size) {
            f = grader.findNakedSubset(size);
            if (!f) f = grader.findHiddenSubset(size);
        }
        if (!f && maxTier >= 3) f = grader.findFish(2);
        if (!f && maxTier >= 3) f = grader.findXYWing();
        if (!f && maxTier >= 3) f = grader.findFish(3);
        if (!f && maxTier >= 3) f = grader.findXYZWing();
        if (!f) {
            return false;
        }
        grader.applyFinding(*f);
    }
    // A full board is not enough: the numbers must also agree with each other.
    return grader.isConsistent();
}

std::string PuzzleGenerator::removeGivens(const std::string& solution, std::mt19937_64& rng,
                                          Keep keep, bool symmetric, int minGivens,
                                          int maxTier) const {
    // A fresh record, since nothing is known yet about which cells cannot be opened.
    std::vector<char> stuck(shape_.getCellCount(), 0);
    return thin(solution, rng, keep, symmetric, minGivens, maxTier, stuck);
}

// Tries each given once in random order and keeps a removal only if the puzzle still passes the
// test of `keep`. `solution` may itself be a thinned puzzle, so passes can be chained. One pass is
// enough for uniqueness: a given whose removal lets in a second solution would still do so with
// fewer givens around it. `stuck` carries such findings to later passes.
std::string PuzzleGenerator::thin(const std::string& solution, std::mt19937_64& rng, Keep keep,
                                  bool symmetric, int minGivens, int maxTier,
                                  std::vector<char>& stuck) const {
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(solution.size()) != cells) {
        return {};
    }
    std::vector<int> order;
    for (int c = 0; c < cells; ++c) {
        // With symmetry a cell stands for its mirror image too, so only the first half is listed.
        // On 81 cells that is 0 to 40, and 40 is its own twin.
        if (!symmetric || c <= cells - 1 - c) {
            order.push_back(c);
        }
    }
    shuffle(order, rng);
    std::string puzzle = solution;
    int givens = cells - static_cast<int>(std::count(puzzle.begin(), puzzle.end(), '0'));
    // Every technique is sound, so a removal that leaves a second solution cannot be solved
    // by them; looking for one is far cheaper than a solve and goes first. It needs the one
    // solution of the start.
    SolutionCounter counter(shape_);
    std::string only;
    // Empty if the start has no proven single solution; the quick check is then skipped and the
    // full test decides alone. Singles need no such check, being cheap to solve with.
    if (keep != KEEP_SINGLES) {
        only = findOnlySolution(counter, shape_, puzzle);
    }
    // Call it after the cells are opened in `puzzle`. Only a second solution actually found
    // counts; an undecided search leaves the decision to the full test that follows.
    auto leavesAnother = [&](int c, int twin) {
        if (twin == c) {
            // A cell known to be stuck skips the search altogether.
            if (stuck[c] == 0 && findOtherSolution(counter, shape_, puzzle, only, c, -1) == 1) {
                stuck[c] = 1;
            }
            return stuck[c] != 0;
        }
        // Any other solution must differ in one of the two opened cells. The first search takes
        // those that differ at c; the second holds c at its number and so covers the rest without
        // repeating work. The outcome is not put in `stuck`, as a failed pair says nothing about
        // either cell alone.
        return findOtherSolution(counter, shape_, puzzle, only, c, -1) == 1 ||
               findOtherSolution(counter, shape_, puzzle, only, twin, c) == 1;
    };
    for (int c : order) {
        if (givens <= minGivens) {
            break;
        }
        const int twin = symmetric ? cells - 1 - c : c;
        // Already open in the text passed in, as happens when an earlier pass has thinned it.
        if (puzzle[c] == '0' || puzzle[twin] == '0') {
            continue;
        }
        puzzle[c] = '0';
        puzzle[twin] = '0';
        // A search that runs long on a big board counts as a second solution: the given stays.
        const bool ok = keep == KEEP_UNIQUE ? (only.empty() || !leavesAnother(c, twin)) &&
                                                  countBounded(puzzle, 2, UNIQUE_BUDGET) == 1
                        : keep == KEEP_TIER ? (only.empty() || !leavesAnother(c, twin)) &&
                                                  isSolvableUpTo(puzzle, maxTier)
                                            : isSolvableBySingles(puzzle);
        if (ok) {
            // A cell that is its own twin takes away one given, a mirrored pair two.
            givens -= twin == c ? 1 : 2;
        } else {
            // Puts the givens back from the input text, so `puzzle` passes the test again before
            // the next try.
            puzzle[c] = solution[c];
            puzzle[twin] = solution[twin];
        }
    }
    return puzzle;
}

// Gives the same string for puzzles that differ only by renaming numbers or by reordering rows
// within bands, bands, lines within stacks or stacks, and on square groups also by turning rows
// into lines. The result is a key for comparing, not a level to play: it may be read turned. A
// text of the wrong size comes back unchanged.
std::string PuzzleGenerator::getCanonicalForm(const std::string& puzzle) const {
    const int n = shape_.getSide();
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(puzzle.size()) != cells) {
        return puzzle;
    }
    const int gw = shape_.getGroupWidth();
    const int gh = shape_.getGroupHeight();
    std::array<std::uint8_t, SudokuShape::MAX_CELLS> grid{};
    for (int c = 0; c < cells; ++c) {
        const int v = SudokuUtils::convertSudokuCharToNum(puzzle[c]);
        grid[c] = static_cast<std::uint8_t>(v >= 1 && v <= n ? v : 0);
    }
    // Line moves are tried one by one and row moves searched, so the axis with fewer moves
    // goes across: on boards with more line moves the grid is read turned.
    auto moves = [](int blocks, int size) {
        // For a side of 12 with groups 4 wide and 3 high, the lines have 3! * 24^3 = 82944 orders
        // and the rows 4! * 6^4 = 31104, so the grid is turned.
        std::int64_t count = 1;
        for (int i = 2; i <= blocks; ++i) count *= i;
        std::int64_t inner = 1;
        for (int i = 2; i <= size; ++i) inner *= i;
        for (int i = 0; i < blocks; ++i) count *= inner;
        return count;
    };
    std::array<std::uint8_t, SudokuShape::MAX_CELLS> turned{};
    for (int c = 0; c < cells; ++c) {
        turned[(c % n) * n + c / n] = grid[c];
    }
    // Each orientation: the grid read row-major, its bands' height and its stacks' width.
    struct Orientation {
        const std::uint8_t* grid;
        int bandRows;
        int stackLines;
    };
    std::vector<Orientation> orientations;
    // Square groups stay groups when turned, so both readings count as the same puzzle and must
    // compete. Otherwise turning changes the group shape; one reading is enough, and as the choice
    // depends on the shape alone, puzzles of one board are read alike.
    if (gw == gh) {
        orientations = {{grid.data(), gh, gw}, {turned.data(), gw, gh}};
    } else if (moves(n / gw, gw) > moves(n / gh, gh)) {
        orientations = {{turned.data(), gw, gh}};
    } else {
        orientations = {{grid.data(), gh, gw}};
    }
    // One search object for all orientations and line orders, so `best` ends as the smallest image
    // of all. Making it anew inside the loop would keep only the last orientation's image.
    CanonicalSearch search;
    search.n = n;
    for (const Orientation& o : orientations) {
        search.grid = o.grid;
        search.bandRows = o.bandRows;
        for (const std::vector<std::uint8_t>& order :
             cachedOrders(n / o.stackLines, o.stackLines)) {
            search.lineOrder = order.data();
            search.run(0, 0, {}, 1);
        }
    }
    std::string out(cells, '0');
    for (int c = 0; c < cells; ++c) {
        out[c] = SudokuUtils::convertSudokuNumToStr(search.best[c])[0];
    }
    return out;
}

// Solves the puzzle step by step and collects the figures that getDifficultyScore and isFitForBand
// read. If the board cannot be set, the grade comes back as constructed.
PuzzleGrade PuzzleGenerator::rate(const std::string& puzzle) const {
    PuzzleGrade grade;
    StepFinder finder(mode_);
    if (mode_ < 0 || !finder.setBoard(puzzle)) {
        return grade;
    }
    finder.setAssumeUnique(true);
    // A reference to the finder's own board, so the loop sees each step as soon as applyStep has
    // made it.
    const PuzzleGrader& board = finder.getBoard();
    const int cells = shape_.getCellCount();
    const int n = shape_.getSide();
    grade.valid = true;
    for (int c = 0; c < cells; ++c) {
        grade.givens += board.getValue(c) != 0 ? 1 : 0;
    }
    std::vector<char> open(cells);
    while (!board.isFull()) {
        // Cells a naked or a hidden single could fill now.
        int singles = 0;
        for (int c = 0; c < cells; ++c) {
            // One flag per cell, so a cell that is both a naked and a hidden single, or a hidden
            // single in several units, counts once.
            open[c] = board.getValue(c) == 0 &&
                      std::popcount(static_cast<unsigned>(board.getCandidates(c))) == 1;
        }
        for (int u = 0; u < shape_.getUnitCount(); ++u) {
            unsigned once = 0;
            unsigned twice = 0;
            for (int c : shape_.getUnitCells(u)) {
                const auto m = static_cast<unsigned>(board.getCandidates(c));
                twice |= once & m;
                once |= m;
            }
            for (int c : shape_.getUnitCells(u)) {
                if ((static_cast<unsigned>(board.getCandidates(c)) & once & ~twice) != 0) {
                    open[c] = 1;
                }
            }
        }
        for (char o : open) {
            singles += o;
        }
        const std::optional<PuzzleFinding> step = finder.findNextStep();
        // No step left on an unfinished board: the puzzle remains valid if what is on the board is
        // consistent, but it was not solved to the end.
        if (!step) {
            grade.valid = board.isConsistent();
            break;
        }
        PuzzleGrader::countStep(grade, step->technique);
        ++grade.steps;
        // Summed over all steps, so steps / openSingles later tells how scarce the singles were.
        grade.openSingles += singles;
        if (step->technique == PuzzleTechnique::HIDDEN_SINGLE && !step->units.empty() &&
            step->units[0] < 2 * n) {
            ++grade.lineSingles;
        }
        finder.applyStep(*step);
    }
    PuzzleGrader::finishGrade(grade, board);
    return grade;
}

// Adds to the technique score a price for few choices and for long work. With 50 steps, 200 open
// singles, 31 givens and 10 line singles the extras are 0.5 * 10 = 5, 100 * 50 / 200 = 25 and 40 *
// 50 / 81, about 24.7.
double PuzzleGenerator::getDifficultyScore(const PuzzleGrade& grade) {
    // With no open singles the share is set to 1, which avoids a division by zero.
    const double perStep =
        grade.openSingles > 0 ? static_cast<double>(grade.steps) / grade.openSingles : 1.0;
    const int open = grade.steps + grade.givens;
    const double work = open > 0 ? 40.0 * grade.steps / open : 0.0;
    return grade.score + 0.5 * grade.lineSingles + 100.0 * perStep + work;
}

// A table of band starts whose last entry is the total, not a band. The hardest list uses its own
// table if the board has one.
std::span<const int> PuzzleGenerator::getBands(int difficulty) const {
    return difficulty == DIFFICULTY_EVIL && !settings_->evilBands.empty() ? settings_->evilBands
                                                                          : settings_->bands;
}

// The closing total is not a band, hence one less than the entries.
int PuzzleGenerator::getBandCount(int difficulty) const {
    return static_cast<int>(getBands(difficulty).size()) - 1;
}

// Scales the table to a list of `count` levels, rounding down. With starts 0, 50, 100 and a count
// of 30, band 1 starts at 15. Asking for the band after the last gives `count` itself, so a band's
// end is the next one's start without gaps. The product is taken in 64 bits to avoid overflow.
int PuzzleGenerator::getBandStart(int difficulty, int band, int count) const {
    const std::span<const int> starts = getBands(difficulty);
    const int last = starts.back();
    const int at = std::clamp(band, 0, static_cast<int>(starts.size()) - 1);
    return static_cast<int>(static_cast<std::int64_t>(starts[at]) * count / last);
}

int PuzzleGenerator::getBandOf(int difficulty, int index, int count) const {
    int band = 0;
    // Moves on while the next band has already begun, which also passes over bands that rounding
    // left empty. An index past the end falls in the last band.
    while (band + 1 < getBandCount(difficulty) &&
           index >= getBandStart(difficulty, band + 1, count)) {
        ++band;
    }
    return band;
}

// Builds one level from the seed alone: solution, thinned puzzle and grade. It doesn't check that
// the level suits the band; isFitForBand does that.
PuzzleLevel PuzzleGenerator::makeCandidate(int difficulty, int band, std::uint64_t seed) const {
    PuzzleLevel level;
    if (mode_ < 0) {
        return level;
    }
    std::mt19937_64 rng(seed);
    level.solution = makeSolution(rng);
    const BoardSize::Generator& g = *settings_;
    const Keep keep = difficulty >= g.uniqueFrom ? KEEP_UNIQUE : KEEP_SINGLES;
    int minGivens = 0;
    if (difficulty == DIFFICULTY_EASY && band == 0) {
        // Only the first easy band stops early, at easyGivens plus 0 to easySpread - 1; elsewhere
        // thinning goes as far as the rule allows.
        minGivens = g.easyGivens + below(rng, g.easySpread);
    }
    // Cells whose removal left a second solution, over all passes: taking more givens away
    // keeps that so.
    std::vector<char> stuck(shape_.getCellCount(), 0);
    level.puzzle = thin(level.solution, rng, keep, g.symmetric, minGivens, 0, stuck);
    if (g.tierBands && band > 0) {
        // Minimal 12x12 puzzles mostly need forcing chains: thin a singles puzzle instead,
        // as far as the band's techniques still solve it (the last band: with chains).
        level.puzzle = thin(level.puzzle, rng, KEEP_TIER, false, 0, std::min(band, 3), stuck);
        if (band == 4) {
            // Starts from a puzzle already thinned with tier 3, so givens that go now are those
            // whose removal may call for tier 4.
            level.puzzle = thin(level.puzzle, rng, KEEP_TIER, false, 0, 4, stuck);
        }
    }
    level.grade = rate(level.puzzle);
    return level;
}

// Accepts a level only if the rating solved it completely and reached the very solution it was
// made from; the band then sets the tier.
bool PuzzleGenerator::isFitForBand(const PuzzleLevel& level, int difficulty, int band) const {
    const PuzzleGrade& g = level.grade;
    if (!g.valid || !g.solved || g.grid != level.solution) {
        return false;
    }
    // Levels promised to be solvable with hints are played through with the hint solver as well,
    // since the rating uses a different solver.
    const bool singlesBand = isHintedList(difficulty) || (settings_->tierBands && band == 0);
    if (singlesBand && !isSolvableByHints(level.puzzle, level.solution)) {
        return false;
    }
    if (settings_->tierBands) {
        // Each band asks for its own tier exactly, so a puzzle that turned out easier than
        // intended is turned down.
        return band < 4 ? g.tier == band : g.tier == 4;
    }
    const int locked = g.count(PuzzleTechnique::POINTING) + g.count(PuzzleTechnique::CLAIMING);
    switch (difficulty) {
        case DIFFICULTY_EASY:
            return g.tier <= 0;
        case DIFFICULTY_MEDIUM:
            // A limit of 0 on the givens means no limit.
            return g.tier <= 0 &&
                   (settings_->mediumMaxGivens == 0 || g.givens <= settings_->mediumMaxGivens);
        case DIFFICULTY_HARD:
            // Tier 1 is enough only with at least two pointing or claiming steps in all.
            return g.tier == 2 || (g.tier == 1 && locked >= 2);
        case DIFFICULTY_EVIL:
            // Band 0 takes tier 3 and band 1 tier 4.
            return g.tier == 3 + band;
        default:
            return false;
    }
}

bool PuzzleGenerator::isFitForList(const PuzzleLevel& level, int difficulty) const {
    for (int band = 0; band < getBandCount(difficulty); ++band) {
        if (isFitForBand(level, difficulty, band)) {
            return true;
        }
    }
    return false;
}

// Strict order for sorting: equal levels are not easier than each other, as std::stable_sort
// requires. The score decides within a tier, and on equal scores the puzzle with more givens comes
// first.
bool PuzzleGenerator::isEasierThan(const PuzzleLevel& a, const PuzzleLevel& b,
                                   int difficulty) const {
    // Lists past singles rise by their hardest kind of step first.
    if (difficulty >= DIFFICULTY_HARD || settings_->tierBands) {
        if (a.grade.tier != b.grade.tier) {
            return a.grade.tier < b.grade.tier;
        }
    }
    const double da = getDifficultyScore(a.grade);
    const double db = getDifficultyScore(b.grade);
    if (da != db) {
        return da < db;
    }
    return a.grade.givens > b.grade.givens;
}

// Returns the bands one after another, each sorted from easy to hard. Fewer than `count` levels
// come back if a band uses up its candidates. With `seen` given, its forms bar repeats from
// earlier calls, and the new ones are added to it.
std::vector<PuzzleLevel> PuzzleGenerator::makeLevels(int difficulty, int count, std::uint64_t seed,
                                                     std::unordered_set<std::string>* seen) const {
    std::vector<PuzzleLevel> levels;
    if (mode_ < 0 || count <= 0) {
        return levels;
    }
    std::unordered_set<std::string> own;
    std::unordered_set<std::string>& forms = seen != nullptr ? *seen : own;
    for (int band = 0; band < getBandCount(difficulty); ++band) {
        const int want =
            getBandStart(difficulty, band + 1, count) - getBandStart(difficulty, band, count);
        // Bounds the tries of a band, so a rule that few candidates meet cannot keep the loop
        // going for ever.
        const auto limit = static_cast<std::uint64_t>(want) * MAX_CANDIDATES_PER_LEVEL;
        // Kept as an index, because growing the vector would invalidate an iterator.
        const size_t first = levels.size();
        for (std::uint64_t index = 0;
             static_cast<int>(levels.size() - first) < want && index < limit; ++index) {
            PuzzleLevel level =
                makeCandidate(difficulty, band,
                              getCandidateSeed(seed, mode_, getStream(difficulty, band), index));
            // The fit test comes first, so the costly canonical form is made only for levels worth
            // keeping and rejected ones don't enter the set.
            if (isFitForBand(level, difficulty, band) &&
                forms.insert(getCanonicalForm(level.puzzle)).second) {
                levels.push_back(std::move(level));
            }
        }
        // Sorts only this band's part, so the bands stay in their order. Being stable, it leaves
        // ties in the order of their candidate index, which keeps the list repeatable.
        std::stable_sort(levels.begin() + static_cast<std::ptrdiff_t>(first), levels.end(),
                         [&](const PuzzleLevel& a, const PuzzleLevel& b) {
                             return isEasierThan(a, b, difficulty);
                         });
    }
    return levels;
}

// Each candidate's seed depends only on these four values, so any one can be made again without
// those before it. Mode and difficulty share a word without overlap while difficulty stays below
// 256: mode 2 with 3 gives 515. Mixing the parts before the xor keeps neighbouring indices from
// giving related seeds.
std::uint64_t PuzzleGenerator::getCandidateSeed(std::uint64_t seed, int mode, int difficulty,
                                                std::uint64_t index) {
    return mix(
        mix(seed) ^
        mix((static_cast<std::uint64_t>(mode) << 8) | static_cast<std::uint64_t>(difficulty)) ^
        mix(index + 0x1234567ULL));
}
