#include "core/PatternSearch.h"

#include <algorithm>
#include <bit>

#include "core/CandidateBits.h"

namespace {

using CandidateBits::bitOf;
using CandidateBits::lowestNumber;

bool has(const PuzzleGrader& b, int c, int d) {
    return b.getValue(c) == 0 && (b.getCandidates(c) & bitOf(d)) != 0;
}

// The open places of d in unit u.
std::vector<int> placesOf(const PuzzleGrader& b, int u, int d) {
    std::vector<int> out;
    for (int c : b.getShape().getUnitCells(u)) {
        if (has(b, c, d)) {
            out.push_back(c);
        }
    }
    return out;
}

// Cells that may hold d and see both ends, the pattern's own cells left out.
std::vector<std::pair<int, int>> seeingBoth(const PuzzleGrader& b, int e1, int e2, int d,
                                            const std::vector<int>& pattern) {
    std::vector<std::pair<int, int>> out;
    for (int c : b.getShape().getPeers(e1)) {
        if (c != e2 && has(b, c, d) && b.sees(c, e2) &&
            std::find(pattern.begin(), pattern.end(), c) == pattern.end()) {
            out.emplace_back(c, d);
        }
    }
    return out;
}

// The two-place links of d in units of one kind (0 rows, 1 columns, 2 boxes).
std::vector<std::pair<int, std::vector<int>>> pairsOf(const PuzzleGrader& b, int kind, int d) {
    const int n = b.getShape().getSide();
    std::vector<std::pair<int, std::vector<int>>> out;
    for (int u = kind * n; u < (kind + 1) * n; ++u) {
        std::vector<int> p = placesOf(b, u, d);
        if (p.size() == 2) {
            out.emplace_back(u, std::move(p));
        }
    }
    return out;
}

template <typename Fn>
bool combinations(int count, int k, int from, std::vector<int>& pick, Fn&& fn) {
    if (static_cast<int>(pick.size()) == k) {
        return fn(pick);
    }
    for (int i = from; i < count; ++i) {
        pick.push_back(i);
        if (combinations(count, k, i + 1, pick, fn)) {
            return true;
        }
        pick.pop_back();
    }
    return false;
}

}  // namespace

std::optional<PuzzleFinding> PatternSearch::findSkyscraper(const PuzzleGrader& board) {
    const SudokuShape& shape = board.getShape();
    const int n = shape.getSide();
    for (int d = 1; d <= n; ++d) {
        for (int kind = 0; kind < 2; ++kind) {
            const auto cross = static_cast<SudokuShape::UnitKind>(1 - kind);
            const auto pairs = pairsOf(board, kind, d);
            for (size_t i = 0; i < pairs.size(); ++i) {
                for (size_t j = i + 1; j < pairs.size(); ++j) {
                    const std::vector<int>& a = pairs[i].second;
                    const std::vector<int>& b = pairs[j].second;
                    for (int sa = 0; sa < 2; ++sa) {
                        for (int sb = 0; sb < 2; ++sb) {
                            // a[sa] and b[sb] share a cross line; the other ends do not.
                            if (shape.getCellUnit(a[sa], cross) !=
                                    shape.getCellUnit(b[sb], cross) ||
                                shape.getCellUnit(a[1 - sa], cross) ==
                                    shape.getCellUnit(b[1 - sb], cross)) {
                                continue;
                            }
                            const std::vector<int> cells = {a[1 - sa], a[sa], b[sb], b[1 - sb]};
                            auto gone = seeingBoth(board, a[1 - sa], b[1 - sb], d, cells);
                            if (gone.empty()) {
                                continue;
                            }
                            PuzzleFinding f;
                            f.technique = PuzzleTechnique::SKYSCRAPER;
                            f.number = d;
                            f.cells = cells;
                            f.units = {pairs[i].first, pairs[j].first,
                                       shape.getCellUnit(a[sa], cross)};
                            f.eliminations = std::move(gone);
                            f.links = {{cells[0], d}, {cells[3], d}};
                            f.keys = {{cells[1], d}, {cells[2], d}};
                            f.chain = {{cells[0], d}, {cells[1], d}, {cells[2], d}, {cells[3], d}};
                            f.nodes = {
                                {{cells[0]}, d}, {{cells[1]}, d}, {{cells[2]}, d}, {{cells[3]}, d}};
                            return f;
                        }
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<PuzzleFinding> PatternSearch::findTwoStringKite(const PuzzleGrader& board) {
    const SudokuShape& shape = board.getShape();
    const int n = shape.getSide();
    for (int d = 1; d <= n; ++d) {
        const auto rows = pairsOf(board, 0, d);
        const auto cols = pairsOf(board, 1, d);
        for (const auto& [ru, r] : rows) {
            for (const auto& [cu, c] : cols) {
                for (int sr = 0; sr < 2; ++sr) {
                    for (int sc = 0; sc < 2; ++sc) {
                        const int a = r[sr];
                        const int b = c[sc];
                        const int far1 = r[1 - sr];
                        const int far2 = c[1 - sc];
                        if (a == b || far1 == far2 || a == far2 || b == far1 ||
                            shape.getGroupIndex(a) != shape.getGroupIndex(b) ||
                            shape.getGroupIndex(far1) == shape.getGroupIndex(a) ||
                            shape.getGroupIndex(far2) == shape.getGroupIndex(a)) {
                            continue;
                        }
                        const std::vector<int> cells = {far1, a, b, far2};
                        auto gone = seeingBoth(board, far1, far2, d, cells);
                        if (gone.empty()) {
                            continue;
                        }
                        PuzzleFinding f;
                        f.technique = PuzzleTechnique::TWO_STRING_KITE;
                        f.number = d;
                        f.cells = cells;
                        f.units = {ru, cu, shape.getCellUnit(a, SudokuShape::UNIT_GROUP)};
                        f.eliminations = std::move(gone);
                        f.links = {{far1, d}, {far2, d}};
                        f.keys = {{a, d}, {b, d}};
                        f.chain = {{far1, d}, {a, d}, {b, d}, {far2, d}};
                        f.nodes = {{{far1}, d}, {{a}, d}, {{b}, d}, {{far2}, d}};
                        return f;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<PuzzleFinding> PatternSearch::findFinnedFish(const PuzzleGrader& board, int size) {
    const SudokuShape& shape = board.getShape();
    const int n = shape.getSide();
    const PuzzleTechnique technique = size == 2   ? PuzzleTechnique::FINNED_X_WING
                                      : size == 3 ? PuzzleTechnique::FINNED_SWORDFISH
                                                  : PuzzleTechnique::FINNED_JELLYFISH;
    for (int d = 1; d <= n; ++d) {
        for (int kind = 0; kind < 2; ++kind) {
            const auto base = static_cast<SudokuShape::UnitKind>(kind);
            const auto cross = static_cast<SudokuShape::UnitKind>(1 - kind);
            const int crossFirst = (1 - kind) * n;
            const int span = kind == 0 ? shape.getGroupWidth() : shape.getGroupHeight();
            // Base lines: two or more places, not too many to be covered with a fin.
            std::vector<int> bases;
            std::vector<std::vector<int>> places;
            for (int u = kind * n; u < (kind + 1) * n; ++u) {
                std::vector<int> p = placesOf(board, u, d);
                if (p.size() >= 2 && static_cast<int>(p.size()) <= size + 3) {
                    bases.push_back(u);
                    places.push_back(std::move(p));
                }
            }
            std::optional<PuzzleFinding> found;
            auto tryCovers = [&](const std::vector<int>& b, const std::vector<int>& covers,
                                 int box) {
                auto covered = [&](int c) {
                    return std::find(covers.begin(), covers.end(), shape.getCellUnit(c, cross)) !=
                           covers.end();
                };
                for (int i : b) {
                    for (int c : places[i]) {
                        if (!covered(c) && shape.getGroupIndex(c) != box) {
                            return false;
                        }
                    }
                }
                PuzzleFinding f;
                for (int c : shape.getGroupCells(box)) {
                    const int line = shape.getCellUnit(c, base);
                    const bool inBase =
                        std::any_of(b.begin(), b.end(), [&](int i) { return bases[i] == line; });
                    if (!inBase && covered(c) && has(board, c, d)) {
                        f.eliminations.emplace_back(c, d);
                    }
                }
                if (f.eliminations.empty()) {
                    return false;
                }
                f.technique = technique;
                f.number = d;
                for (int i : b) {
                    f.units.push_back(bases[i]);
                    for (int c : places[i]) {
                        f.cells.push_back(c);
                        (covered(c) ? f.keys : f.links).emplace_back(c, d);
                    }
                }
                f.units.insert(f.units.end(), covers.begin(), covers.end());
                found = std::move(f);
                return true;
            };
            std::vector<int> pick;
            combinations(
                static_cast<int>(bases.size()), size, 0, pick, [&](const std::vector<int>& b) {
                    std::vector<char> usedLine(n, 0);
                    for (int i : b) {
                        for (int c : places[i]) {
                            usedLine[shape.getCellUnit(c, cross) - crossFirst] = 1;
                        }
                    }
                    std::vector<int> used;
                    for (int x = 0; x < n; ++x) {
                        if (usedLine[x] != 0) {
                            used.push_back(x);
                        }
                    }
                    if (static_cast<int>(used.size()) <= size) {
                        return false;  // a plain fish
                    }
                    // The fin lies in one box: the used lines outside the box's span must all be
                    // covers, the rest come from the lines through the box.
                    for (int box = 0; box < n; ++box) {
                        const int first =
                            shape.getCellUnit(shape.getGroupCells(box)[0], cross) - crossFirst;
                        std::vector<int> must;
                        std::vector<int> through;
                        for (int x : used) {
                            (x >= first && x < first + span ? through : must).push_back(x);
                        }
                        if (static_cast<int>(must.size()) > size) {
                            continue;
                        }
                        std::vector<int> rest;
                        if (combinations(static_cast<int>(through.size()),
                                         size - static_cast<int>(must.size()), 0, rest,
                                         [&](const std::vector<int>& cv) {
                                             std::vector<int> covers;
                                             for (int x : must) {
                                                 covers.push_back(x + crossFirst);
                                             }
                                             for (int i : cv) {
                                                 covers.push_back(through[i] + crossFirst);
                                             }
                                             return tryCovers(b, covers, box);
                                         })) {
                            return true;
                        }
                    }
                    return false;
                });
            if (found) {
                return found;
            }
        }
    }
    return std::nullopt;
}

std::optional<PuzzleFinding> PatternSearch::findBugPlusOne(const PuzzleGrader& board, bool unique) {
    if (!unique) {
        return std::nullopt;
    }
    const SudokuShape& shape = board.getShape();
    int odd = -1;
    for (int c = 0; c < shape.getCellCount(); ++c) {
        if (board.getValue(c) != 0) {
            continue;
        }
        const int count = std::popcount(static_cast<unsigned>(board.getCandidates(c)));
        if (count == 3 && odd < 0) {
            odd = c;
        } else if (count != 2) {
            return std::nullopt;
        }
    }
    if (odd < 0) {
        return std::nullopt;
    }
    // Every other open cell and unit would pair up: the number seen three times in each of
    // the odd cell's units is the one that breaks the deadly pattern.
    for (unsigned m = static_cast<unsigned>(board.getCandidates(odd)); m != 0; m &= m - 1) {
        const int d = lowestNumber(m);
        bool three = true;
        std::vector<int> units;
        for (int kind = 0; kind < 3 && three; ++kind) {
            const int u = shape.getCellUnit(odd, static_cast<SudokuShape::UnitKind>(kind));
            three = placesOf(board, u, d).size() == 3;
            units.push_back(u);
        }
        // Without d the odd cell leaves every number twice or not at all in every unit.
        bool deadly = three;
        for (int u = 0; u < shape.getUnitCount() && deadly; ++u) {
            for (int k = 1; k <= shape.getSide() && deadly; ++k) {
                int count = 0;
                for (int c : shape.getUnitCells(u)) {
                    count += has(board, c, k) && !(c == odd && k == d) ? 1 : 0;
                }
                deadly = count == 0 || count == 2;
            }
        }
        if (!deadly) {
            continue;
        }
        PuzzleFinding f;
        f.technique = PuzzleTechnique::BUG_PLUS_ONE;
        f.cells = {odd};
        f.units = units;
        f.number = d;
        f.placement = {odd, d};
        f.keys = {{odd, d}};
        for (unsigned k = static_cast<unsigned>(board.getCandidates(odd)) & ~bitOf(d); k != 0;
             k &= k - 1) {
            f.links.emplace_back(odd, lowestNumber(k));
        }
        return f;
    }
    return std::nullopt;
}
