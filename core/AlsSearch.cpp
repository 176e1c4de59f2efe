/*
 * Searches a candidate grid for three patterns built on almost locked sets, groups of cells in one
 * unit that together hold one number more than they have cells. Such a set becomes locked as soon
 * as it loses a number, and then each of its other numbers must be placed in it. findAlsXz() and
 * findAlsXyWing() list the sets through Sets and report through make(), while findSueDeCoq() works
 * on the crossings of lines and boxes with the smaller sets of smallSets(). Each returns the first
 * pattern that removes at least one candidate, or nullopt, and only reads the board.
 */
#include "core/AlsSearch.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <set>

#include "core/CandidateBits.h"

namespace {

using CandidateBits::bitOf;
using CandidateBits::lowestNumber;

// Width of the cell bitsets, so cell indices must stay within 0 to 143.
constexpr int MAX_BOARD_CELLS = 144;

// `has` repeats `cells` as bits for quick overlap tests, and `numbers` is the union of the cells'
// candidates, with exactly one more bit set than there are cells.
struct Als {
    int unit = -1;
    std::vector<int> cells;
    std::bitset<MAX_BOARD_CELLS> has;
    unsigned numbers = 0;
};

// Lists the almost locked sets of a board once, on construction. It keeps references to the board
// and its shape, so it must not outlive them or be used after the candidates change.
class Sets {
public:
    explicit Sets(const PuzzleGrader& board) : board_(board), shape_(board.getShape()) {
        // Cells shared by two units, such as a pair in both a row and a box, would turn up twice.
        // The set is kept for the unit that comes first.
        std::set<std::vector<int>> seen;
        for (int u = 0; u < shape_.getUnitCount(); ++u) {
            std::vector<int> open;
            for (int c : shape_.getUnitCells(u)) {
                if (board_.getValue(c) == 0) {
                    open.push_back(c);
                }
            }
            std::vector<int> pick;
            collect(u, open, 0, pick, 0, seen);
        }
        // Smallest sets first, so that the first finding is the simplest.
        std::stable_sort(list_.begin(), list_.end(), [](const Als& a, const Als& b) {
            return a.cells.size() < b.cells.size();
        });
    }

    // x is a restricted common number: in both sets, and every place of it in one sees every
    // place in the other.
    [[nodiscard]] bool restricted(const Als& a, const Als& b, int x) const {
        if ((a.numbers & b.numbers & bitOf(x)) == 0) {
            return false;
        }
        for (int p : a.cells) {
            if ((board_.getCandidates(p) & bitOf(x)) == 0) {
                continue;
            }
            for (int q : b.cells) {
                // A shared cell fails as well: it could hold x for both sets at once. When this
                // passes, x can be in at most one of the two sets, so the other one is locked.
                if ((board_.getCandidates(q) & bitOf(x)) != 0 && (p == q || !board_.sees(p, q))) {
                    return false;
                }
            }
        }
        return true;
    }

    // The cells outside the sets that may hold z and see every place of z in them.
    [[nodiscard]] std::vector<std::pair<int, int>> seeingAll(const std::vector<const Als*>& sets,
                                                             int z) const {
        std::vector<int> places;
        std::bitset<MAX_BOARD_CELLS> inside;
        for (const Als* s : sets) {
            inside |= s->has;
            for (int c : s->cells) {
                if ((board_.getCandidates(c) & bitOf(z)) != 0) {
                    places.push_back(c);
                }
            }
        }
        std::vector<std::pair<int, int>> out;
        // With no place for z in the sets there is nothing to see, and no basis for removing
        // anything.
        if (places.empty()) {
            return out;
        }
        // A cell that sees all the places must see the first, so its peers are the only ones worth
        // testing.
        for (int e : shape_.getPeers(places[0])) {
            if (inside[e] || board_.getValue(e) != 0 || (board_.getCandidates(e) & bitOf(z)) == 0) {
                continue;
            }
            if (std::all_of(places.begin(), places.end(),
                            [&](int p) { return board_.sees(e, p); })) {
                out.emplace_back(e, z);
            }
        }
        return out;
    }

    [[nodiscard]] const std::vector<Als>& list() const { return list_; }

private:
    // Tries the subsets of the unit's open cells depth first, taking cells in list order from
    // `from` on so that each subset comes up once per unit. `numbers` carries the union of
    // candidates for the cells picked so far.
    void collect(int u, const std::vector<int>& open, size_t from, std::vector<int>& pick,
                 unsigned numbers, std::set<std::vector<int>>& seen) {
        // Cells with 1 2 and 2 3 hold three numbers in two cells and are kept. The search then
        // goes on, since adding cells may give a larger set that qualifies too.
        if (!pick.empty() && std::popcount(numbers) == static_cast<int>(pick.size()) + 1) {
            std::vector<int> key = pick;
            std::sort(key.begin(), key.end());
            if (seen.insert(key).second) {
                Als a;
                a.unit = u;
                a.cells = key;
                for (int c : key) {
                    a.has.set(c);
                }
                a.numbers = numbers;
                list_.push_back(std::move(a));
            }
        }
        if (static_cast<int>(pick.size()) >= AlsSearch::MAX_CELLS) {
            return;
        }
        for (size_t i = from; i < open.size(); ++i) {
            const unsigned more = numbers | static_cast<unsigned>(board_.getCandidates(open[i]));
            // The union never shrinks as cells are added, and a set of MAX_CELLS cells may hold
            // only one number more than that, so this branch can't lead to a set.
            if (std::popcount(more) > AlsSearch::MAX_CELLS + 1) {
                continue;
            }
            pick.push_back(open[i]);
            collect(u, open, i + 1, pick, more, seen);
            pick.pop_back();
        }
    }

    const PuzzleGrader& board_;
    const SudokuShape& shape_;
    std::vector<Als> list_;
};

ChainNode nodeOf(const Als& a, int x) { return ChainNode{a.cells, x}; }

// Turns the matched sets into a finding. `ties` runs parallel to `sets`, and a set beyond its end
// gets 0 as its number, as the middle set of an XY-Wing does. Candidates for z or for a tying
// number go to `links`, the rest to `keys`: with tie 5 and z 7, a cell holding 2 5 7 puts 5 and 7
// in `links` and 2 in `keys`.
PuzzleFinding make(PuzzleTechnique technique, const std::vector<const Als*>& sets,
                   const std::vector<int>& ties, int z, std::vector<std::pair<int, int>> gone,
                   const PuzzleGrader& board) {
    PuzzleFinding f;
    f.technique = technique;
    f.number = z;
    f.eliminations = std::move(gone);
    for (size_t i = 0; i < sets.size(); ++i) {
        f.nodes.push_back(nodeOf(*sets[i], i < ties.size() ? ties[i] : 0));
        f.units.push_back(sets[i]->unit);
        for (int c : sets[i]->cells) {
            f.cells.push_back(c);
            // Clearing the lowest set bit on each turn visits the candidates in rising order; the
            // loops below use the same step.
            for (unsigned m = static_cast<unsigned>(board.getCandidates(c)); m != 0; m &= m - 1) {
                const int k = lowestNumber(m);
                const bool tie = std::find(ties.begin(), ties.end(), k) != ties.end();
                (k == z || tie ? f.links : f.keys).emplace_back(c, k);
            }
        }
    }
    return f;
}

}  // namespace

// Two sets tied by x can't both hold it, so at least one is locked and must hold their other
// common number z. Take a cell with 1 2 and a pair with 1 3 and 2 3, tied by 1: if the cell is 1,
// the pair must be 3 and 2, otherwise the cell is 2. Either way 2 is in one of the sets, and a
// cell outside that sees all its places loses it.
std::optional<PuzzleFinding> AlsSearch::findAlsXz(const PuzzleGrader& board) {
    const Sets sets(board);
    const std::vector<Als>& list = sets.list();
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            const Als& a = list[i];
            const Als& b = list[j];
            const unsigned common = a.numbers & b.numbers;
            // Two common numbers are the least that can serve as x and z. Sets that overlap are
            // passed over, which also keeps make() from listing a cell twice.
            if (std::popcount(common) < 2 || (a.has & b.has).any()) {
                continue;
            }
            for (unsigned xs = common; xs != 0; xs &= xs - 1) {
                const int x = lowestNumber(xs);
                if (!sets.restricted(a, b, x)) {
                    continue;
                }
                for (unsigned zs = common & ~bitOf(x); zs != 0; zs &= zs - 1) {
                    const int z = lowestNumber(zs);
                    std::vector<std::pair<int, int>> gone = sets.seeingAll({&a, &b}, z);
                    // A valid pattern that removes nothing is no use as a finding, so the search
                    // goes on with the next z.
                    if (!gone.empty()) {
                        return make(PuzzleTechnique::ALS_XZ, {&a, &b}, {x, x}, z, std::move(gone),
                                    board);
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// A middle set C is tied to A by x and to B by y. If A lacks z it must hold x, so C loses x and
// must hold y, so B loses y and must hold z. One of A and B therefore holds z, as with A 1 3, C 1
// 2 and B 2 3, where z is 3.
std::optional<PuzzleFinding> AlsSearch::findAlsXyWing(const PuzzleGrader& board) {
    const Sets sets(board);
    const std::vector<Als>& list = sets.list();
    const size_t count = list.size();
    for (size_t k = 0; k < count; ++k) {
        const Als& c = list[k];
        // The sets tied to C, each with the number that ties it.
        std::vector<std::pair<size_t, int>> tied;
        for (size_t i = 0; i < count; ++i) {
            if (i == k || (list[i].has & c.has).any()) {
                continue;
            }
            for (unsigned xs = list[i].numbers & c.numbers; xs != 0; xs &= xs - 1) {
                if (sets.restricted(list[i], c, lowestNumber(xs))) {
                    // A set tied to C by two numbers is entered twice, once for each.
                    tied.emplace_back(i, lowestNumber(xs));
                }
            }
        }
        for (size_t p = 0; p < tied.size(); ++p) {
            for (size_t q = p + 1; q < tied.size(); ++q) {
                const auto [ia, x] = tied[p];
                const auto [ib, y] = tied[q];
                const Als& a = list[ia];
                const Als& b = list[ib];
                // The ties must differ: if both were x, C would lose x to A and still say nothing
                // about B. The index test drops a set paired with its own second entry.
                if (ia == ib || x == y || (a.has & b.has).any()) {
                    continue;
                }
                for (unsigned zs = a.numbers & b.numbers & ~bitOf(x) & ~bitOf(y); zs != 0;
                     zs &= zs - 1) {
                    const int z = lowestNumber(zs);
                    std::vector<std::pair<int, int>> gone = sets.seeingAll({&a, &b}, z);
                    // C's cells may hold z too: they are not outside every set.
                    std::erase_if(gone,
                                  [&](const std::pair<int, int>& e) { return c.has[e.first]; });
                    if (!gone.empty()) {
                        // The order matters: x belongs to A and y to B, and C comes last so that
                        // it gets no number of its own.
                        return make(PuzzleTechnique::ALS_XY_WING, {&a, &b, &c}, {x, y}, z,
                                    std::move(gone), board);
                    }
                }
            }
        }
    }
    return std::nullopt;
}

namespace {

// Sets of one or two open cells among `cells` that hold one number more than they have cells.
std::vector<std::pair<std::vector<int>, unsigned>> smallSets(const PuzzleGrader& board,
                                                             const std::vector<int>& cells) {
    std::vector<std::pair<std::vector<int>, unsigned>> out;
    // Singles need two candidates and pairs three between them. Cells with 1 4 and 4 6 give three
    // sets: the first cell, both together with 1 4 6, and the second cell. The callers pass cells
    // of a single unit, which the counting depends on.
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto a = static_cast<unsigned>(board.getCandidates(cells[i]));
        if (std::popcount(a) == 2) {
            out.push_back({{cells[i]}, a});
        }
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const unsigned both = a | static_cast<unsigned>(board.getCandidates(cells[j]));
            if (std::popcount(both) == 3) {
                out.push_back({{cells[i], cells[j]}, both});
            }
        }
    }
    return out;
}

}  // namespace

// Looks for a group of cells around a crossing that holds as many numbers as cells, where no
// number fits twice, so each must appear exactly once. For example, two crossing cells with 1 2 3
// 4 between them, a line cell with 1 2 and a box cell with 3 4 make four numbers in four cells.
// Then 1 and 2 leave the rest of the line, 3 and 4 the rest of the box.
std::optional<PuzzleFinding> AlsSearch::findSueDeCoq(const PuzzleGrader& board) {
    const SudokuShape& shape = board.getShape();
    const int n = shape.getSide();
    auto open = [&](int c) { return board.getValue(c) == 0; };
    // Units are numbered in three runs of n: rows from 0, the other lines from n, and boxes from
    // 2n.
    for (int box = 2 * n; box < 3 * n; ++box) {
        for (int line = 0; line < 2 * n; ++line) {
            std::vector<int> cross;
            std::vector<int> lineRest;
            std::vector<int> boxRest;
            for (int c : shape.getUnitCells(line)) {
                if (open(c)) {
                    (shape.getCellUnit(c, SudokuShape::UNIT_GROUP) == box ? cross : lineRest)
                        .push_back(c);
                }
            }
            // Also drops the lines that don't meet this box, whose crossing is empty.
            if (cross.size() < 2) {
                continue;
            }
            const int kind = line < n ? SudokuShape::UNIT_ROW : SudokuShape::UNIT_LINE;
            for (int c : shape.getUnitCells(box)) {
                if (open(c) &&
                    shape.getCellUnit(c, static_cast<SudokuShape::UnitKind>(kind)) != line) {
                    boxRest.push_back(c);
                }
            }
            const auto lineSets = smallSets(board, lineRest);
            const auto boxSets = smallSets(board, boxRest);
            // Two or three cells of the crossing, then a set in the line and one in the box
            // with no number in common: as many numbers between them all as cells.
            const int k = static_cast<int>(cross.size());
            // Each bit of `pick` stands for one cell of the crossing. With three open cells the
            // masks that pass are 3, 5, 6 and 7.
            for (int pick = 1; pick < (1 << k); ++pick) {
                const int size = std::popcount(static_cast<unsigned>(pick));
                if (size < 2 || size > 3) {
                    continue;
                }
                std::vector<int> mid;
                unsigned v = 0;
                for (int i = 0; i < k; ++i) {
                    if ((pick >> i & 1) != 0) {
                        mid.push_back(cross[i]);
                        v |= static_cast<unsigned>(board.getCandidates(cross[i]));
                    }
                }
                // The crossing cells need at least two numbers more than their count, to share
                // with the line set and the box set.
                if (std::popcount(v) < size + 2) {
                    continue;
                }
                for (const auto& [ls, vl] : lineSets) {
                    if ((vl & v) == 0) {
                        continue;
                    }
                    for (const auto& [bs, vb] : boxSets) {
                        // Both sets must share a number with the crossing but none with each
                        // other. A number in both could appear twice, once in the line and once in
                        // the box, and the count would prove nothing.
                        if ((vb & v) == 0 || (vl & vb) != 0 ||
                            std::popcount(v | vl | vb) !=
                                size + static_cast<int>(ls.size() + bs.size())) {
                            continue;
                        }
                        PuzzleFinding f;
                        // Adds the candidates in `gone` for the open cells of `rest`, leaving out
                        // the set itself, which needs those numbers.
                        auto sweep = [&](const std::vector<int>& rest, const std::vector<int>& set,
                                         unsigned gone) {
                            for (int c : rest) {
                                if (std::find(set.begin(), set.end(), c) != set.end()) {
                                    continue;
                                }
                                for (unsigned m =
                                         static_cast<unsigned>(board.getCandidates(c)) & gone;
                                     m != 0; m &= m - 1) {
                                    f.eliminations.emplace_back(c, lowestNumber(m));
                                }
                            }
                        };
                        // Numbers of the box set stay in the line, since their place may be in the
                        // box and off the line; the box sweep spares the line set's numbers
                        // likewise. A number found only in the crossing goes from both.
                        sweep(lineRest, ls, (v | vl) & ~vb);
                        sweep(boxRest, bs, (v | vb) & ~vl);
                        // Nothing to remove, so the next pair of sets is tried with a fresh
                        // finding.
                        if (f.eliminations.empty()) {
                            continue;
                        }
                        f.technique = PuzzleTechnique::SUE_DE_COQ;
                        f.units = {line, box};
                        f.nodes = {{mid, 0}, {ls, 0}, {bs, 0}};
                        f.cells = mid;
                        f.cells.insert(f.cells.end(), ls.begin(), ls.end());
                        f.cells.insert(f.cells.end(), bs.begin(), bs.end());
                        // Here `keys` takes the candidates of the crossing and `links` those of
                        // the two sets, a split by cell and not by number as in make().
                        for (int c : mid) {
                            for (unsigned m = static_cast<unsigned>(board.getCandidates(c)); m != 0;
                                 m &= m - 1) {
                                f.keys.emplace_back(c, lowestNumber(m));
                            }
                        }
                        for (const auto* set : {&ls, &bs}) {
                            for (int c : *set) {
                                for (unsigned m = static_cast<unsigned>(board.getCandidates(c));
                                     m != 0; m &= m - 1) {
                                    f.links.emplace_back(c, lowestNumber(m));
                                }
                            }
                        }
                        return f;
                    }
                }
            }
        }
    }
    return std::nullopt;
}
