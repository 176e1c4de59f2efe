/*
 * Walks pairs of rows and columns for four open corners that share at least two candidates and lie
 * in exactly two groups, and hands each such rectangle, with each shared pair of numbers, to a
 * callback. The callback holds the logic of one technique: returning a finding ends the walk,
 * returning nothing moves it on to the next pair. Since the walk passes only numbers that each
 * corner may hold, the callbacks take this for granted and test just what sets their pattern
 * apart. The board is only read, and the first step found is the one returned.
 */
#include "core/RectangleSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

#include "core/CandidateBits.h"

namespace {

using CandidateBits::bitOf;
using CandidateBits::lowestNumber;
using Found = std::optional<PuzzleFinding>;

// Corners 0 (r1, c1), 1 (r1, c2), 2 (r2, c1), 3 (r2, c2); sides as corner pairs, each with
// the side facing it.
constexpr std::array<std::array<int, 4>, 4> SIDES = {{
    {0, 1, 2, 3},
    {2, 3, 0, 1},
    {0, 2, 1, 3},
    {1, 3, 0, 2},
}};

// The cast keeps the bit work below, such as `xs & -xs` and `m & (m - 1)`, in unsigned arithmetic.
unsigned cands(const PuzzleGrader& b, int c) { return static_cast<unsigned>(b.getCandidates(c)); }

// Every rectangle of open cells in two boxes, with each pair of numbers all four corners may
// hold, until `visit` finds a step.
Found eachRectangle(const PuzzleGrader& board,
                    const std::function<Found(const std::array<int, 4>&, unsigned)>& visit) {
    const SudokuShape& shape = board.getShape();
    const int n = shape.getSide();
    std::vector<unsigned> both(n);
    for (int r1 = 0; r1 < n; ++r1) {
        for (int r2 = r1 + 1; r2 < n; ++r2) {
            // Per column: the numbers both rows' cells may hold, 0 where one is filled.
            for (int c = 0; c < n; ++c) {
                const int a = r1 * n + c;
                const int b = r2 * n + c;
                both[c] = board.getValue(a) == 0 && board.getValue(b) == 0
                              ? cands(board, a) & cands(board, b)
                              : 0;
            }
            for (int c1 = 0; c1 < n; ++c1) {
                // Fewer than two shared numbers in this column leave no pair to find, so the inner
                // loop is spared. Filled cells drop out here too, as their entry is 0.
                if (std::popcount(both[c1]) < 2) {
                    continue;
                }
                for (int c2 = c1 + 1; c2 < n; ++c2) {
                    const unsigned common = both[c1] & both[c2];
                    if (std::popcount(common) < 2) {
                        continue;
                    }
                    const std::array<int, 4> corner = {r1 * n + c1, r1 * n + c2, r2 * n + c1,
                                                       r2 * n + c2};
                    std::array<int, 4> groups{};
                    for (int i = 0; i < 4; ++i) {
                        groups[i] = shape.getGroupIndex(corner[i]);
                    }
                    // std::unique only merges neighbours, so the groups are sorted first. Corners
                    // in four groups, for example {0, 1, 3, 4}, are turned away, while {0, 0, 3,
                    // 3} leaves two and passes.
                    std::sort(groups.begin(), groups.end());
                    if (std::unique(groups.begin(), groups.end()) - groups.begin() != 2) {
                        continue;
                    }
                    // Takes the lowest bit of xs and pairs it with each higher bit, so a pair
                    // comes up once and never as a number with itself. With common = {2, 3, 5} the
                    // pairs are {2, 3}, {2, 5} and {3, 5}; when xs is down to {5}, ys starts at 0
                    // and the loops end.
                    for (unsigned xs = common; xs != 0; xs &= xs - 1) {
                        for (unsigned ys = xs & (xs - 1); ys != 0; ys &= ys - 1) {
                            const unsigned pair = (xs & -xs) | (ys & -ys);
                            if (Found f = visit(corner, pair)) {
                                return f;
                            }
                        }
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// The units both cells are in.
std::vector<int> sharedUnits(const SudokuShape& shape, int a, int b) {
    std::vector<int> out;
    // Two corners on one side share a row or a line, and may share a group as well, so a roof can
    // offer two units to search.
    for (int kind = 0; kind < 3; ++kind) {
        const auto k = static_cast<SudokuShape::UnitKind>(kind);
        if (shape.getCellUnit(a, k) == shape.getCellUnit(b, k)) {
            out.push_back(shape.getCellUnit(a, k));
        }
    }
    return out;
}

// Starts a finding with the corners listed in the `order` given, which is how the position in
// `cells` tells a corner's role, and with both numbers of the pair as a key in each corner.
// Eliminations, units and number are left to the caller.
PuzzleFinding rectangle(PuzzleTechnique t, const std::array<int, 4>& corner,
                        const std::array<int, 4>& order, unsigned pair) {
    PuzzleFinding f;
    f.technique = t;
    for (int i : order) {
        f.cells.push_back(corner[i]);
        for (unsigned m = pair; m != 0; m &= m - 1) {
            f.keys.emplace_back(corner[i], lowestNumber(m));
        }
    }
    return f;
}

// Type 3: the roof's extra numbers `extra` as one more cell of `unit`, with 1 to 3 of the
// unit's other cells, make a naked subset: the rest of the unit loses its numbers.
Found roofSubset(const PuzzleGrader& board, int unit, int roof1, int roof2, unsigned extra,
                 PuzzleFinding f) {
    const SudokuShape& shape = board.getShape();
    std::vector<int> others;
    for (int c : shape.getUnitCells(unit)) {
        // The roof corners are left out because `extra` already stands for them. With at most
        // three picks the subset has at most four numbers, so a cell with five or more candidates
        // can't belong to it.
        if (c != roof1 && c != roof2 && board.getValue(c) == 0 &&
            std::popcount(cands(board, c)) <= 4) {
            others.push_back(c);
        }
    }
    const int count = static_cast<int>(others.size());
    std::vector<int> pick;
    std::function<Found(int, unsigned)> grow = [&](int from, unsigned held) -> Found {
        const int size = static_cast<int>(pick.size());
        // The picks and the roof together count as size + 1 cells, so they are closed when they
        // hold size + 1 numbers. With extra = {5, 8}, one cell {5, 8} closes at once (2 numbers,
        // size 1). Cells {5, 9} and {8, 9} need both: after the first there are 3 numbers for size
        // 1, after the second still 3, now for size 2.
        if (size > 0 && std::popcount(held) == size + 1) {
            PuzzleFinding g = f;
            for (int c : shape.getUnitCells(unit)) {
                if (c == roof1 || c == roof2 || board.getValue(c) != 0 ||
                    std::find(pick.begin(), pick.end(), c) != pick.end()) {
                    continue;
                }
                for (unsigned m = cands(board, c) & held; m != 0; m &= m - 1) {
                    g.eliminations.emplace_back(c, lowestNumber(m));
                }
            }
            // A closed subset that takes nothing away is no step. This branch stops, and the loop
            // one level up goes on with its next cell.
            if (g.eliminations.empty()) {
                return std::nullopt;
            }
            g.units = {unit};
            for (int c : pick) {
                g.cells.push_back(c);
                for (unsigned m = cands(board, c); m != 0; m &= m - 1) {
                    g.links.emplace_back(c, lowestNumber(m));
                }
            }
            return g;
        }
        if (size == 3) {
            return std::nullopt;
        }
        for (int i = from; i < count; ++i) {
            const unsigned next = held | cands(board, others[i]);
            // Numbers are only ever added to `held`, so a branch past four can't close any more.
            // An `extra` of five numbers fails here for each cell.
            if (std::popcount(next) > 4) {
                continue;
            }
            // `pick` is shared by all levels of the recursion, so the cell is taken off again
            // before the result is looked at. A finding has copied the picks by then.
            pick.push_back(others[i]);
            Found g = grow(i + 1, next);
            pick.pop_back();
            if (g) {
                return g;
            }
        }
        return std::nullopt;
    };
    return grow(0, extra);
}

}  // namespace

std::optional<PuzzleFinding> RectangleSearch::findUniqueRectangle(const PuzzleGrader& board,
                                                                  int type, bool unique) {
    // With more than one solution possible, a swappable rectangle contradicts nothing and none of
    // these eliminations would follow.
    if (!unique) {
        return std::nullopt;
    }
    const SudokuShape& shape = board.getShape();
    const auto technique = type == 2   ? PuzzleTechnique::UNIQUE_RECTANGLE_2
                           : type == 3 ? PuzzleTechnique::UNIQUE_RECTANGLE_3
                                       : PuzzleTechnique::UNIQUE_RECTANGLE_4;
    return eachRectangle(board, [&](const std::array<int, 4>& corner, unsigned pair) -> Found {
        // Each side is tried as the floor in turn, with the facing side as the roof.
        for (const auto& side : SIDES) {
            const int f1 = corner[side[0]];
            const int f2 = corner[side[1]];
            const int r1 = corner[side[2]];
            const int r2 = corner[side[3]];
            if (cands(board, f1) != pair || cands(board, f2) != pair) {
                continue;
            }
            const unsigned e1 = cands(board, r1) & ~pair;
            const unsigned e2 = cands(board, r2) & ~pair;
            if (e1 == 0 || e2 == 0) {
                continue;  // three corners with only the pair: the first type
            }
            // `side` doubles as the order of the corners, so `cells` begins with the floor's two
            // and ends with the roof's.
            PuzzleFinding f = rectangle(technique, corner, side, pair);
            if (type == 2) {
                if (e1 != e2 || std::popcount(e1) != 1) {
                    continue;
                }
                const int z = lowestNumber(e1);
                // A cell has to see both roof corners, since it isn't known which of them is z. r2
                // is itself a peer of r1 that holds z, hence the explicit exclusion.
                for (int c : shape.getPeers(r1)) {
                    if (c != r2 && board.sees(c, r2) && board.getValue(c) == 0 &&
                        (cands(board, c) & bitOf(z)) != 0) {
                        f.eliminations.emplace_back(c, z);
                    }
                }
                if (f.eliminations.empty()) {
                    continue;
                }
                f.number = z;
                f.links = {{r1, z}, {r2, z}};
                return f;
            }
            for (int u : sharedUnits(shape, r1, r2)) {
                if (type == 3) {
                    // Works on a copy, so that `f` is still bare when a second shared unit is
                    // tried.
                    PuzzleFinding g = f;
                    for (const int r : {r1, r2}) {
                        for (unsigned m = cands(board, r) & ~pair; m != 0; m &= m - 1) {
                            g.links.emplace_back(r, lowestNumber(m));
                        }
                    }
                    if (Found h = roofSubset(board, u, r1, r2, e1 | e2, std::move(g))) {
                        return h;
                    }
                    continue;
                }
                // Both numbers of the pair get a turn as x. For the pair {3, 7} and a row where
                // only the roof corners can hold 3, x is 3 and 7 goes from both corners; otherwise
                // 7 is tried as x.
                for (unsigned xs = pair; xs != 0; xs &= xs - 1) {
                    const int x = lowestNumber(xs);
                    const int y = lowestNumber(pair & ~bitOf(x));
                    int places = 0;
                    for (int c : shape.getUnitCells(u)) {
                        places += board.getValue(c) == 0 && (cands(board, c) & bitOf(x)) != 0;
                    }
                    // Both roof corners hold x and lie in this unit, so a count of 2 means there
                    // is no further place.
                    if (places != 2) {
                        continue;
                    }
                    f.number = x;
                    f.units = {u};
                    // No test for an empty list is needed: y belongs to the pair, which both
                    // corners are known to hold.
                    f.eliminations = {{r1, y}, {r2, y}};
                    return f;
                }
            }
        }
        return std::nullopt;
    });
}

std::optional<PuzzleFinding> RectangleSearch::findHiddenRectangle(const PuzzleGrader& board,
                                                                  bool unique) {
    if (!unique) {
        return std::nullopt;
    }
    const SudokuShape& shape = board.getShape();
    return eachRectangle(board, [&](const std::array<int, 4>& corner, unsigned pair) -> Found {
        for (int p = 0; p < 4; ++p) {
            if (cands(board, corner[p]) != pair) {
                continue;
            }
            // q opposite p; r in q's row and p's column, s in q's column and p's row.
            const int q = corner[3 - p];
            // In a corner's index, bit 0 picks the column and bit 1 the row, so `^ 1` changes the
            // column and `3 - p` changes both. For p = 0 this gives q = 3, r = 2 and s = 1.
            const int r = corner[(3 - p) ^ 1];
            const int s = corner[p ^ 1];
            const int row = shape.getCellUnit(q, SudokuShape::UNIT_ROW);
            const int line = shape.getCellUnit(q, SudokuShape::UNIT_LINE);
            for (unsigned xs = pair; xs != 0; xs &= xs - 1) {
                const int x = lowestNumber(xs);
                const int y = lowestNumber(pair & ~bitOf(x));
                auto onlyAt = [&](int unit, int other) {
                    for (int c : shape.getUnitCells(unit)) {
                        if (c != q && c != other && board.getValue(c) == 0 &&
                            (cands(board, c) & bitOf(x)) != 0) {
                            return false;
                        }
                    }
                    return true;
                };
                // Suppose q were y. Then x would have to go to r in q's row and to s in q's
                // column, and p, which sees r, would be left with y. The corners would read y, x,
                // x, y and could be swapped for a second solution, so q can't be y.
                if (onlyAt(row, r) && onlyAt(line, s)) {
                    PuzzleFinding f = rectangle(PuzzleTechnique::HIDDEN_RECTANGLE, corner,
                                                {p, (3 - p) ^ 1, p ^ 1, 3 - p}, pair);
                    f.number = x;
                    f.units = {row, line};
                    f.eliminations = {{q, y}};
                    return f;
                }
            }
        }
        return std::nullopt;
    });
}
