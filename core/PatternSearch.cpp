/*
 * Searches the open candidates of a board for patterns that prove a number false in some cells, or
 * true in one, and returns the first that has an effect, or nothing. The board is only read and no
 * state outlives a call, so the searches can run in any order. Most of the work rests on listing
 * the places a number has in a unit: units with exactly two places act as links, of which at least
 * one end must hold the number. The elimination searches go through the numbers from 1 upwards,
 * and a pattern that would remove nothing is passed over.
 */
#include "core/PatternSearch.h"

#include <algorithm>
#include <bit>

#include "core/CandidateBits.h"

namespace {

using CandidateBits::bitOf;
using CandidateBits::lowestNumber;

// Tests the value as well as the mask, so a filled cell never counts as a place, whatever
// candidate bits it reports.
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
    // Starting from the peers of the first end leaves only the second end to test. The ends
    // themselves must never come out, as one of them holds the number.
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
    // Units are numbered rows first, then columns, then boxes: with a side of 9, kind 1 covers
    // units 9 to 17. The unit index is kept with each pair because findings name their units by
    // it.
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

// The two near ends share a cross line, so at most one of them holds the number and at least one
// far end must. For example, on a 9 by 9 board with 3 by 3 boxes, counted from 0, row 0 has places
// in columns 2 and 7 and row 4 in columns 2 and 8. One of (0,7) and (4,8) is then true, so (1,8),
// (2,8), (3,7) and (5,7), which see both, lose the number.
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
                    // Either place of a pair can be the shared end, so all four pairings are
                    // tried. If the far ends lined up as well, the four cells would form a plain
                    // rectangle, which is not this pattern.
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
                            // The links are the far ends, one of which must hold the number; the
                            // keys are the near ends that cannot both hold it. The chain runs from
                            // far end to far end through them, in the order of cells.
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

// Works like the skyscraper, with a box as the connection between a row and a column. If row 0 has
// places in columns 1 and 6, and column 2 in rows 1 and 5, then (0,1) and (1,2) share the first
// box and cannot both be true. So (0,6) or (5,2) holds the number, and (5,6), which sees both,
// loses it.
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
                        // A row and a column can cross in a place that belongs to both pairs, so
                        // the four ends must be shown to be different cells. The far ends must
                        // also lie outside the shared box, which leaves the near ends as its only
                        // part in the pattern.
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

// Picks base lines of one kind, then looks for a box whose places explain why they use more cross
// lines than a plain fish allows. Rows are tried as base lines before columns. Sizes other than 2
// and 3 are reported as a jellyfish, so the caller must keep to the supported range.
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
            // The number of cross lines a box touches: its width in columns when the bases are
            // rows, its height in rows when they are columns. The two differ on boards whose boxes
            // are not square.
            const int span = kind == 0 ? shape.getGroupWidth() : shape.getGroupHeight();
            auto crossOf = [&](int c) { return shape.getCellUnit(c, cross) - crossFirst; };
            // Base lines: two or more places, with the cross lines they use as a mask.
            std::vector<int> bases;
            std::vector<std::vector<int>> places;
            std::vector<unsigned> lines;
            for (int u = kind * n; u < (kind + 1) * n; ++u) {
                std::vector<int> p = placesOf(board, u, d);
                // The covers account for at most size cross lines and the fin's box for at most
                // span more, so a line with more places cannot take part. For size 2 and span 3
                // the limit is 5.
                if (p.size() >= 2 && static_cast<int>(p.size()) <= size + span) {
                    unsigned m = 0;
                    for (int c : p) {
                        m |= 1u << crossOf(c);
                    }
                    bases.push_back(u);
                    places.push_back(std::move(p));
                    lines.push_back(m);
                }
            }
            std::vector<int> pick;
            std::optional<PuzzleFinding> found;
            // The fin's box: its cross lines may hold places outside the covers; every other
            // used line is a cover.
            auto tryBox = [&](unsigned used, int box) {
                // The cross lines through the box, as a run of bits from that of its first cell: a
                // box 3 wide that starts in column 3 gives bits 3 to 5. This needs the first cell
                // to lie on the box's lowest cross line.
                const unsigned spanMask = ((1u << span) - 1)
                                          << crossOf(shape.getGroupCells(box)[0]);
                // Used lines that miss the box have to be covers; the remaining covers come from
                // those through it. Say rows 1 and 5 have places in columns 1 and 6, and row 5
                // also in column 7. For size 2 and the box at (5,7), column 1 is a must and one
                // more is chosen from columns 6 and 7.
                const unsigned must = used & ~spanMask;
                const unsigned through = used & spanMask;
                const int more = size - std::popcount(must);
                if (more < 0 || std::popcount(through) < more) {
                    return false;
                }
                // The cross lines of the places outside the box (all covered) and inside it
                // (one not covered at least: the fin).
                unsigned outside = 0;
                unsigned inside = 0;
                for (int i : pick) {
                    for (int c : places[i]) {
                        (shape.getGroupIndex(c) == box ? inside : outside) |= 1u << crossOf(c);
                    }
                }
                // Steps through the subsets of through in falling order, the empty one last: 101,
                // 100, 001, 000. Subtracting from zero would wrap round and start again, so each
                // path has to leave the loop when extra is 0.
                for (unsigned extra = through;; extra = (extra - 1) & through) {
                    if (std::popcount(extra) == more) {
                        const unsigned covers = must | extra;
                        // A place outside the box that no cover reaches would be a second fin
                        // elsewhere, which breaks the argument. In the example above, covers 1 and
                        // 7 fail on (1,6), while covers 1 and 6 leave only (5,7) as the fin.
                        if ((outside & ~covers) != 0 || (inside & ~covers) == 0) {
                            if (extra == 0) {
                                return false;
                            }
                            continue;
                        }
                        PuzzleFinding f;
                        for (int c : shape.getGroupCells(box)) {
                            const int line = shape.getCellUnit(c, base);
                            const bool inBase = std::any_of(
                                pick.begin(), pick.end(), [&](int i) { return bases[i] == line; });
                            // If the fin is false, the base lines fill the covers and this cell
                            // loses the number along its cover; if it is true, the cell sees it in
                            // the box. Cells on the base lines belong to the fish and must stay.
                            // The example clears (3,6) and (4,6).
                            if (!inBase && (covers >> crossOf(c) & 1) != 0 && has(board, c, d)) {
                                f.eliminations.emplace_back(c, d);
                            }
                        }
                        if (!f.eliminations.empty()) {
                            f.technique = technique;
                            f.number = d;
                            for (int i : pick) {
                                f.units.push_back(bases[i]);
                                for (int c : places[i]) {
                                    f.cells.push_back(c);
                                    ((covers >> crossOf(c) & 1) != 0 ? f.keys : f.links)
                                        .emplace_back(c, d);
                                }
                            }
                            for (int x = 0; x < n; ++x) {
                                if ((covers >> x & 1) != 0) {
                                    f.units.push_back(x + crossFirst);
                                }
                            }
                            found = std::move(f);
                            return true;
                        }
                    }
                    if (extra == 0) {
                        return false;
                    }
                }
            };
            // Depth-first over base lines, cut where they use too many cross lines for a fish
            // with a fin in one box.
            auto walk = [&](auto&& self, size_t from, unsigned used) -> bool {
                if (static_cast<int>(pick.size()) == size) {
                    if (std::popcount(used) <= size) {
                        return false;  // a plain fish
                    }
                    // The fin is a place of the base lines, so only their boxes can hold it.
                    unsigned boxes = 0;
                    for (int i : pick) {
                        for (int c : places[i]) {
                            boxes |= 1u << shape.getGroupIndex(c);
                        }
                    }
                    for (; boxes != 0; boxes &= boxes - 1) {
                        if (tryBox(used, std::countr_zero(boxes))) {
                            return true;
                        }
                    }
                    return false;
                }
                for (size_t i = from; i < bases.size(); ++i) {
                    const unsigned next = used | lines[i];
                    // Adding lines never frees a cross line, so a set that is too wide can be
                    // dropped with everything built on it.
                    if (std::popcount(next) > size + span) {
                        continue;
                    }
                    pick.push_back(static_cast<int>(i));
                    // Going on from i + 1 tries each set of lines once. On success pick is left as
                    // it is, since found already has its own copy of the cells and units.
                    if (self(self, i + 1, next)) {
                        return true;
                    }
                    pick.pop_back();
                }
                return false;
            };
            if (walk(walk, 0, 0)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// Rests on the board having a single solution: if the odd cell did not take the extra number, what
// is left would be a pattern that cannot have exactly one solution. The caller has to vouch for
// that through unique; without it nothing is returned.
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
        // Only the first cell with three candidates gets through here. A second one falls to the
        // next test and ends the search, as does an open cell with no candidate, one, or more than
        // three.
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
            // A quick test before the full one: if taking d from the odd cell is to leave two
            // places in each of its units, there must be three now.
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
                // The whole board is checked, not just the odd cell's units, because a single
                // number with one or three places elsewhere would break the proof. A count of 0
                // fits a number already placed in the unit.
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
        // This finding places a number instead of removing candidates. The links list the odd
        // cell's other two numbers, which the placement rules out.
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

// In a unit with two places exactly one holds the number, so along such links the cells alternate
// between true and false. Each connected cluster thus has two colours, one entirely true and the
// other entirely false, and both rules below follow from that.
std::optional<PuzzleFinding> PatternSearch::findSimpleColouring(const PuzzleGrader& board) {
    const SudokuShape& shape = board.getShape();
    const int n = shape.getSide();
    const int cells = shape.getCellCount();
    for (int d = 1; d <= n; ++d) {
        std::vector<std::vector<int>> links(cells);
        for (int u = 0; u < shape.getUnitCount(); ++u) {
            const std::vector<int> p = placesOf(board, u, d);
            if (p.size() == 2) {
                // Two cells that are the only places in both a line and a box are linked twice.
                // That does no harm, as a cell is coloured and added to the cluster only once.
                links[p[0]].push_back(p[1]);
                links[p[1]].push_back(p[0]);
            }
        }
        std::vector<int> colour(cells, -1);
        for (int s = 0; s < cells; ++s) {
            if (links[s].empty() || colour[s] >= 0) {
                continue;
            }
            // One cluster, coloured 0 and 1 breadth first.
            std::vector<int> cluster = {s};
            colour[s] = 0;
            // The cluster grows while it is being walked, so it has to be indexed and its size
            // read again on each pass; iterators would not survive push_back.
            for (size_t i = 0; i < cluster.size(); ++i) {
                for (int t : links[cluster[i]]) {
                    if (colour[t] < 0) {
                        colour[t] = 1 - colour[cluster[i]];
                        cluster.push_back(t);
                    }
                }
            }
            // Skipped clusters keep their colours, so their cells do not start another cluster
            // later on.
            if (cluster.size() < 4) {
                continue;
            }
            PuzzleFinding f;
            f.technique = PuzzleTechnique::SIMPLE_COLOURING;
            f.number = d;
            f.cells = cluster;
            for (int c : cluster) {
                (colour[c] == 0 ? f.keys : f.links).emplace_back(c, d);
            }
            // Rule 1: a colour twice in one unit is false.
            for (size_t i = 0; i < cluster.size() && f.eliminations.empty(); ++i) {
                for (size_t j = i + 1; j < cluster.size(); ++j) {
                    const int a = cluster[i];
                    const int b = cluster[j];
                    // Both cells would have to be true together, which one unit does not allow, so
                    // the entire colour goes and not just these two. The other colour is then the
                    // true one.
                    if (colour[a] == colour[b] && board.sees(a, b)) {
                        for (int c : cluster) {
                            if (colour[c] == colour[a]) {
                                f.eliminations.emplace_back(c, d);
                            }
                        }
                        f.units = {a, b};  // the two that clash
                        break;
                    }
                }
            }
            if (!f.eliminations.empty()) {
                // Until here units held two cells rather than units, to carry the clash out of the
                // loops. The first of them becomes the hole cell, and the list is cleared so that
                // no cell index is taken for a unit.
                f.holeCell = f.units[0];
                f.holeUnit = -1;
                f.units.clear();
                return f;
            }
            // Rule 2: a place outside the cluster that sees both colours.
            for (int e = 0; e < cells; ++e) {
                if (colour[e] >= 0 || !has(board, e, d)) {
                    continue;
                }
                // One of the two colours is true, whichever it is, so a cell that sees a member of
                // each is ruled out either way. All such cells are gathered into one finding
                // before it is returned.
                bool sees[2] = {false, false};
                for (int c : cluster) {
                    sees[colour[c]] = sees[colour[c]] || board.sees(e, c);
                }
                if (sees[0] && sees[1]) {
                    f.eliminations.emplace_back(e, d);
                }
            }
            if (!f.eliminations.empty()) {
                return f;
            }
        }
    }
    return std::nullopt;
}
