#include "core/PuzzleGenerator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_set>

#include "core/PuzzleGrader.h"
#include "core/SudokuDefines.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

namespace {

// A number in 0..bound-1 from the generator; the same sequence on every platform.
int below(std::mt19937_64& rng, int bound) {
    return bound <= 1 ? 0 : static_cast<int>(rng() % static_cast<std::uint64_t>(bound));
}

template <typename T>
void shuffle(std::vector<T>& items, std::mt19937_64& rng) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
        std::swap(items[i], items[below(rng, i + 1)]);
    }
}

std::uint64_t mix(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Search budget of one attempt to fill an empty board; a stuck attempt starts over.
constexpr long FILL_BUDGET = 20000;

}  // namespace

struct PuzzleGenerator::Search {
    std::array<std::uint16_t, SudokuShape::MAX_SIDE> rows{};
    std::array<std::uint16_t, SudokuShape::MAX_SIDE> lines{};
    std::array<std::uint16_t, SudokuShape::MAX_SIDE> groups{};
    std::array<std::uint8_t, SudokuShape::MAX_CELLS> values{};
    std::string* first = nullptr;
    bool haveFirst = false;
};

PuzzleGenerator::PuzzleGenerator(int mode) : shape_(SudokuShape::forMode(mode)) {
    mode_ = shape_.isValid() ? mode : -1;
}

int PuzzleGenerator::search(Search& s, int limit, std::mt19937_64* rng, long& budget) const {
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
            if (count <= 1) {
                break;
            }
        }
    }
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
    if (bestCount == 0 || --budget < 0) {
        return 0;
    }
    std::vector<int> numbers;
    for (unsigned m = bestMask; m != 0; m &= m - 1) {
        numbers.push_back(std::countr_zero(m) + 1);
    }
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
        total += search(s, limit - total, rng, budget);
        s.values[best] = 0;
        s.rows[y] &= static_cast<std::uint16_t>(~bit);
        s.lines[x] &= static_cast<std::uint16_t>(~bit);
        s.groups[g] &= static_cast<std::uint16_t>(~bit);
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
    while (true) {
        Search s;
        std::string out;
        s.first = &out;
        long budget = FILL_BUDGET;
        if (search(s, 1, &rng, budget) == 1) {
            return out;
        }
    }
}

int PuzzleGenerator::countSolutions(const std::string& puzzle, int limit,
                                    std::string* first) const {
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(puzzle.size()) != cells || limit <= 0) {
        return 0;
    }
    Search s;
    s.first = first;
    const int n = shape_.getSide();
    for (int c = 0; c < cells; ++c) {
        const int v = SudokuUtils::convertSudokuCharToNum(puzzle[c]);
        if (v < 1 || v > n) {
            continue;
        }
        const auto bit = static_cast<std::uint16_t>(1u << (v - 1));
        const int y = shape_.getCellY(c);
        const int x = shape_.getCellX(c);
        const int g = shape_.getGroupIndex(c);
        if (((s.rows[y] | s.lines[x] | s.groups[g]) & bit) != 0) {
            return 0;
        }
        s.values[c] = static_cast<std::uint8_t>(v);
        s.rows[y] |= bit;
        s.lines[x] |= bit;
        s.groups[g] |= bit;
    }
    long budget = 1L << 40;
    return search(s, limit, nullptr, budget);
}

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
            if (m == 0) {
                return false;
            }
            if (std::popcount(m) == 1) {
                place(c, std::countr_zero(m) + 1);
                progress = true;
            }
        }
        for (int u = 0; u < shape_.getUnitCount(); ++u) {
            unsigned once = 0;
            unsigned twice = 0;
            for (int c : shape_.getUnitCells(u)) {
                if (values[c] == 0) {
                    const unsigned m = freeOf(c);
                    twice |= once & m;
                    once |= m;
                }
            }
            if ((once | used[u]) != full) {
                return false;
            }
            for (unsigned single = once & ~twice & ~used[u]; single != 0; single &= single - 1) {
                const int d = std::countr_zero(single) + 1;
                for (int c : shape_.getUnitCells(u)) {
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

bool PuzzleGenerator::isSolvableByHints(const std::string& puzzle,
                                        const std::string& solution) const {
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(puzzle.size()) != cells ||
        static_cast<int>(solution.size()) != cells) {
        return false;
    }
    std::string board = puzzle;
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
    return difficulty <= DIFFICULTY_MEDIUM || mode_ == MODE_4X4 || mode_ == MODE_12X12;
}

std::string PuzzleGenerator::removeGivens(const std::string& solution, std::mt19937_64& rng,
                                          Keep keep, bool symmetric, int minGivens) const {
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(solution.size()) != cells) {
        return {};
    }
    std::vector<int> order;
    for (int c = 0; c < cells; ++c) {
        if (!symmetric || c <= cells - 1 - c) {
            order.push_back(c);
        }
    }
    shuffle(order, rng);
    std::string puzzle = solution;
    int givens = cells;
    for (int c : order) {
        if (givens <= minGivens) {
            break;
        }
        const int twin = symmetric ? cells - 1 - c : c;
        puzzle[c] = '0';
        puzzle[twin] = '0';
        const bool ok =
            keep == KEEP_UNIQUE ? countSolutions(puzzle, 2) == 1 : isSolvableBySingles(puzzle);
        if (ok) {
            givens -= twin == c ? 1 : 2;
        } else {
            puzzle[c] = solution[c];
            puzzle[twin] = solution[twin];
        }
    }
    return puzzle;
}

std::string PuzzleGenerator::getCanonicalForm(const std::string& puzzle) const {
    const int n = shape_.getSide();
    const int cells = shape_.getCellCount();
    if (mode_ < 0 || static_cast<int>(puzzle.size()) != cells) {
        return puzzle;
    }
    // Turns and reflections as maps of (x, y); the last four swap the axes and keep the
    // group shape only when groups are square.
    const int transforms = shape_.getGroupWidth() == shape_.getGroupHeight() ? 8 : 4;
    std::string best;
    std::string image(cells, '0');
    for (int t = 0; t < transforms; ++t) {
        for (int c = 0; c < cells; ++c) {
            int x = c % n;
            int y = c / n;
            if ((t & 1) != 0) x = n - 1 - x;
            if ((t & 2) != 0) y = n - 1 - y;
            if ((t & 4) != 0) std::swap(x, y);
            image[y * n + x] = puzzle[c];
        }
        std::array<char, 256> rename{};
        char next = 1;
        for (char& ch : image) {
            if (ch == '0') {
                continue;
            }
            auto& slot = rename[static_cast<unsigned char>(ch)];
            if (slot == 0) {
                slot = next++;
            }
            ch = SudokuUtils::convertSudokuNumToStr(slot)[0];
        }
        if (best.empty() || image < best) {
            best = image;
        }
    }
    return best;
}

PuzzleLevel PuzzleGenerator::makeCandidate(int difficulty, std::uint64_t seed) const {
    PuzzleLevel level;
    if (mode_ < 0) {
        return level;
    }
    std::mt19937_64 rng(seed);
    level.solution = makeSolution(rng);
    Keep keep = difficulty >= DIFFICULTY_HARD ? KEEP_UNIQUE : KEEP_SINGLES;
    const bool symmetric = mode_ == MODE_9X9;
    int minGivens = 0;
    if (difficulty == DIFFICULTY_EASY) {
        switch (mode_) {
            case MODE_4X4:
                minGivens = 4 + below(rng, 5);
                break;
            case MODE_6X6:
                minGivens = 14 + below(rng, 5);
                break;
            case MODE_9X9:
                minGivens = 34 + below(rng, 6);
                break;
            default:
                minGivens = 48 + below(rng, 37);
                break;
        }
    }
    level.puzzle = removeGivens(level.solution, rng, keep, symmetric, minGivens);
    level.grade = PuzzleGrader::grade(level.puzzle, mode_);
    return level;
}

bool PuzzleGenerator::isFitForList(const PuzzleLevel& level, int difficulty) const {
    const PuzzleGrade& g = level.grade;
    if (!g.valid || !g.solved || g.grid != level.solution) {
        return false;
    }
    if (isHintedList(difficulty) && !isSolvableByHints(level.puzzle, level.solution)) {
        return false;
    }
    const int locked = g.count(PuzzleTechnique::POINTING) + g.count(PuzzleTechnique::CLAIMING);
    switch (difficulty) {
        case DIFFICULTY_EASY:
            return g.tier <= 0;
        case DIFFICULTY_MEDIUM:
            return g.tier <= 0 && (mode_ != MODE_9X9 || g.givens <= 31) &&
                   (mode_ != MODE_6X6 || g.givens <= 13);
        case DIFFICULTY_HARD:
            return g.tier == 2 || (g.tier == 1 && locked >= 2);
        case DIFFICULTY_EVIL:
            return g.tier == 3;
        default:
            return false;
    }
}

bool PuzzleGenerator::isEasierThan(const PuzzleLevel& a, const PuzzleLevel& b,
                                   int difficulty) const {
    if (difficulty <= DIFFICULTY_MEDIUM) {
        if (a.grade.givens != b.grade.givens) {
            return a.grade.givens > b.grade.givens;
        }
        return a.grade.score < b.grade.score;
    }
    if (a.grade.score != b.grade.score) {
        return a.grade.score < b.grade.score;
    }
    return a.grade.givens > b.grade.givens;
}

std::vector<PuzzleLevel> PuzzleGenerator::makeLevels(int difficulty, int count,
                                                     std::uint64_t seed) const {
    std::vector<PuzzleLevel> levels;
    if (mode_ < 0 || count <= 0) {
        return levels;
    }
    std::unordered_set<std::string> seen;
    const auto limit = static_cast<std::uint64_t>(count) * MAX_CANDIDATES_PER_LEVEL;
    for (std::uint64_t index = 0; static_cast<int>(levels.size()) < count && index < limit;
         ++index) {
        PuzzleLevel level =
            makeCandidate(difficulty, getCandidateSeed(seed, mode_, difficulty, index));
        if (isFitForList(level, difficulty) && seen.insert(getCanonicalForm(level.puzzle)).second) {
            levels.push_back(std::move(level));
        }
    }
    std::stable_sort(levels.begin(), levels.end(), [&](const PuzzleLevel& a, const PuzzleLevel& b) {
        return isEasierThan(a, b, difficulty);
    });
    return levels;
}

std::uint64_t PuzzleGenerator::getCandidateSeed(std::uint64_t seed, int mode, int difficulty,
                                                std::uint64_t index) {
    return mix(
        mix(seed) ^
        mix((static_cast<std::uint64_t>(mode) << 8) | static_cast<std::uint64_t>(difficulty)) ^
        mix(index + 0x1234567ULL));
}
