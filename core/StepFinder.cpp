/*
 * Finds the next logical step on a board and rates a puzzle by repeating that until the board is
 * full or no step is left. The search methods here take the board as const and return a finding
 * with its cells, eliminations or placement, and the marks that explain it; they change nothing
 * themselves. Patterns and single-number chains are read straight off the candidates, while
 * forcing chains and nets follow an assumption through its singles with SinglesChain. A net goes
 * further and splits the board that the assumption leaves. Candidates must be up to date before
 * each search, because every proof rests on them.
 */
#include "core/StepFinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

#include "core/CandidateBits.h"
#include "core/SinglesChain.h"
#include "core/SudokuSolver.h"

namespace {

using CandidateBits::bitOf;
using CandidateBits::lowestNumber;

using Cand = std::pair<int, int>;

// The longest chain the chain techniques look for, in cells.
constexpr int MAX_CHAIN_CELLS = 16;

// 0 to count - 1.
std::vector<int> allCells(int count) {
    std::vector<int> out(static_cast<size_t>(count));
    std::iota(out.begin(), out.end(), 0);
    return out;
}

// What a trial can split on: the numbers of each open cell of `order` that has `fewest` to
// `most` of them, then the places of each number in each unit where it has two to `most`.
std::vector<std::vector<Cand>> splitSets(const PuzzleGrader& board, const std::vector<int>& order,
                                         int fewest, int most) {
    const SudokuShape& shape = board.getShape();
    std::vector<std::vector<Cand>> sets;
    // Sets from cells come before sets from units, so a caller that replaces its best only by
    // something strictly better prefers cells on ties.
    for (int c : order) {
        const auto m = static_cast<unsigned>(board.getCandidates(c));
        const int count = std::popcount(m);
        if (board.getValue(c) == 0 && count >= fewest && count <= most) {
            std::vector<Cand>& set = sets.emplace_back();
            // Clearing the lowest set bit walks the numbers in ascending order: candidates 2, 5
            // and 7 give three tries on the same cell, in that order.
            for (unsigned k = m; k != 0; k &= k - 1) {
                set.emplace_back(c, lowestNumber(k));
            }
        }
    }
    for (int u = 0; u < shape.getUnitCount(); ++u) {
        for (int k = 1; k <= shape.getSide(); ++k) {
            std::vector<Cand> set;
            for (int c : shape.getUnitCells(u)) {
                if (board.getValue(c) == 0 && (board.getCandidates(c) & bitOf(k)) != 0) {
                    set.emplace_back(c, k);
                }
            }
            // One place alone is a hidden single and nothing to split on, so unit sets start at
            // two whatever `fewest` says. The upper bound keeps a set within the fixed number of
            // branches the callers hold.
            if (set.size() >= 2 && static_cast<int>(set.size()) <= most) {
                sets.push_back(std::move(set));
            }
        }
    }
    return sets;
}

// A branch of a trial onto the finding's chain (after a separator), with what forced each
// placement, its placements after the first as second marks and its hidden singles' units.
void pushSteps(PuzzleFinding& f, const std::vector<SinglesChain::Step>& steps) {
    // The separator goes into both lists, so that chain and causes keep the same length and share
    // their indices.
    if (!f.chain.empty()) {
        f.chain.emplace_back(-1, 0);
        f.causes.push_back(-1);
    }
    // A step's cause is an index within its own branch, so it is shifted to where the branch
    // begins. With 4 entries already in the chain, the separator takes index 4, start is 5, and a
    // cause of 1 becomes 6.
    const int start = static_cast<int>(f.chain.size());
    for (const SinglesChain::Step& s : steps) {
        f.chain.emplace_back(s.cell, s.number);
        f.causes.push_back(s.cause >= 0 ? start + s.cause : -1);
        // Every step lands here, the first included. Callers that already mark the first step as a
        // key take it out of links again afterwards.
        f.links.emplace_back(s.cell, s.number);
        if (s.unit >= 0 && std::find(f.units.begin(), f.units.end(), s.unit) == f.units.end()) {
            f.units.push_back(s.unit);
        }
    }
}

}  // namespace

StepFinder::StepFinder(int mode, TechniqueUse use) : board_(mode), use_(use) {}

bool StepFinder::setBoard(const std::string& board) { return board_.setPuzzle(board); }

// A number outside the board's range is ignored. The mask handed on is every number of the board
// except this one, built without looking at what the cell still has.
void StepFinder::removeCandidate(int cell, int number) {
    if (number >= 1 && number <= board_.getShape().getSide()) {
        board_.setCandidateMask(cell,
                                board_.getShape().getFullMask() & ~static_cast<int>(bitOf(number)));
    }
}

// Four open cells in two rows, two columns and two groups must not all come down to the same two
// numbers: those could be swapped for a second solution. So when three corners hold just the pair,
// the fourth must be one of its other numbers. The argument holds only for a puzzle with one
// solution, hence the `unique` flag.
std::optional<PuzzleFinding> StepFinder::findUniqueRectangle(const PuzzleGrader& board,
                                                             bool unique) {
    if (!unique) {
        return std::nullopt;
    }
    const SudokuShape& shape = board.getShape();
    const int n = shape.getSide();
    for (int r1 = 0; r1 < n; ++r1) {
        for (int r2 = r1 + 1; r2 < n; ++r2) {
            for (int c1 = 0; c1 < n; ++c1) {
                for (int c2 = c1 + 1; c2 < n; ++c2) {
                    const std::array<int, 4> corner = {r1 * n + c1, r1 * n + c2, r2 * n + c1,
                                                       r2 * n + c2};
                    std::array<int, 4> groups{};
                    bool open = true;
                    for (int i = 0; i < 4; ++i) {
                        // Both loops over rows and columns start the second index past the first,
                        // so each rectangle is looked at once. A single filled corner rules it
                        // out.
                        open = open && board.getValue(corner[i]) == 0;
                        groups[i] = shape.getGroupIndex(corner[i]);
                    }
                    // std::unique only drops neighbouring duplicates, so the group indices are
                    // sorted first. Exactly two distinct groups are needed: with four, each corner
                    // would be alone in its group, and swapping the numbers would change what the
                    // groups hold.
                    std::sort(groups.begin(), groups.end());
                    if (!open || std::unique(groups.begin(), groups.end()) - groups.begin() != 2) {
                        continue;
                    }
                    for (int odd = 0; odd < 4; ++odd) {
                        // The pair is read from the corner after the odd one, wrapping round, so
                        // it comes from one of the three that must match: for odd = 3 that is
                        // corner 0.
                        const unsigned pair =
                            static_cast<unsigned>(board.getCandidates(corner[(odd + 1) % 4]));
                        bool deadly = std::popcount(pair) == 2;
                        for (int i = 0; i < 4 && deadly; ++i) {
                            const auto m = static_cast<unsigned>(board.getCandidates(corner[i]));
                            // The odd corner must hold the pair and something more, the others
                            // exactly the pair. With {2,7} in three corners and {2,5,7} in the
                            // fourth, 2 and 7 go from the fourth and 5 is left.
                            deadly = i == odd ? (m & pair) == pair && m != pair : m == pair;
                        }
                        if (!deadly) {
                            continue;
                        }
                        PuzzleFinding f;
                        f.technique = PuzzleTechnique::UNIQUE_RECTANGLE;
                        for (int i = 0; i < 4; ++i) {
                            if (i != odd) {
                                f.cells.push_back(corner[i]);
                            }
                        }
                        // The odd corner goes last, after the three that hold only the pair.
                        f.cells.push_back(corner[odd]);
                        for (unsigned m = pair; m != 0; m &= m - 1) {
                            f.eliminations.emplace_back(corner[odd], lowestNumber(m));
                        }
                        return f;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// Two cells a and b hold the same two numbers x and y, and a unit has just two places for x, one
// seen by a and the other by b. If a is not y it is x, so the place it sees is not x, the other
// one is, and b must be y. Either way one of a and b is y, and cells seeing both lose it.
std::optional<PuzzleFinding> StepFinder::findWWing(const PuzzleGrader& board) {
    const SudokuShape& shape = board.getShape();
    const int cells = shape.getCellCount();
    const int n = shape.getSide();
    // Conjugate pairs per number: the two open cells of a unit that may hold it.
    std::vector<std::vector<std::array<int, 3>>> strong(n + 1);
    // The pairs are collected once for the whole board, as the same list is searched for many
    // choices of a and b. The unit is stored with them so that the finding can name it.
    for (int u = 0; u < shape.getUnitCount(); ++u) {
        for (int d = 1; d <= n; ++d) {
            int where[2] = {-1, -1};
            int count = 0;
            for (int c : shape.getUnitCells(u)) {
                if (board.getValue(c) == 0 && (board.getCandidates(c) & bitOf(d)) != 0) {
                    if (count < 2) {
                        where[count] = c;
                    }
                    // Counting goes on past two, so that a number with three or more places is not
                    // taken for a pair.
                    ++count;
                }
            }
            if (count == 2) {
                strong[d].push_back({where[0], where[1], u});
            }
        }
    }
    for (int a = 0; a < cells; ++a) {
        const int am = board.getCandidates(a);
        if (board.getValue(a) != 0 || std::popcount(static_cast<unsigned>(am)) != 2) {
            continue;
        }
        for (int b = a + 1; b < cells; ++b) {
            // Starting b after a visits each couple once. Cells that see each other are left out:
            // with equal pairs they are simply a naked pair.
            if (board.getValue(b) != 0 || board.getCandidates(b) != am || board.sees(a, b)) {
                continue;
            }
            // Both roles are tried: for {3,8} first x = 3 links the cells and y = 8 is taken away,
            // then the other way round.
            for (unsigned xs = static_cast<unsigned>(am); xs != 0; xs &= xs - 1) {
                const int x = lowestNumber(xs);
                const int y = lowestNumber(static_cast<unsigned>(am) & ~bitOf(x));
                PuzzleFinding f;
                for (int c : shape.getPeers(a)) {
                    if (c != b && board.sees(c, b) && board.getValue(c) == 0 &&
                        (board.getCandidates(c) & bitOf(y)) != 0) {
                        f.eliminations.emplace_back(c, y);
                    }
                }
                // Eliminations depend only on a, b and y, so they are checked before the links are
                // searched; without them no link can make a finding.
                if (f.eliminations.empty()) {
                    continue;
                }
                for (const auto& [p, q, u] : strong[x]) {
                    // The linking places must be cells of their own: the argument passes from a
                    // through both of them to b.
                    if (p == a || p == b || q == a || q == b) {
                        continue;
                    }
                    // The stored pair has no direction, so if p does not go with a and q with b,
                    // the swapped order is tried before the pair is given up.
                    int pa = p;
                    int qb = q;
                    if (!(board.sees(pa, a) && board.sees(qb, b))) {
                        std::swap(pa, qb);
                        if (!(board.sees(pa, a) && board.sees(qb, b))) {
                            continue;
                        }
                    }
                    f.technique = PuzzleTechnique::W_WING;
                    f.cells = {a, b, pa, qb};
                    f.units = {u};
                    f.number = y;
                    // The keys follow the argument along x from a to b; the links mark y in the
                    // two cells of which one must hold it.
                    f.keys = {{a, x}, {pa, x}, {qb, x}, {b, x}};
                    f.links = {{a, y}, {b, y}};
                    return f;
                }
            }
        }
    }
    return std::nullopt;
}

// For each number, a breadth-first search runs from a cell assumed not to hold it, alternating
// strong links (not here, so there) with weak ones (here, so not in a peer). If it ends in a cell
// that must then hold the number, one of the two ends holds it, and cells seeing both ends lose
// it. The shortest chain over all numbers is kept.
std::optional<PuzzleFinding> StepFinder::findXChain(const PuzzleGrader& board) {
    const SudokuShape& shape = board.getShape();
    const int cells = shape.getCellCount();
    const int n = shape.getSide();
    std::optional<PuzzleFinding> best;
    // Each cell has two states, off at 2 * cell and on at 2 * cell + 1, so cell 40 uses 80 and 81.
    // In parent, -2 means not reached and -1 marks the start; length counts the cells up to and
    // including the state.
    std::vector<int> parent(2 * cells);
    std::vector<int> length(2 * cells);
    std::vector<int> queue;
    for (int d = 1; d <= n; ++d) {
        auto has = [&](int c) {
            return board.getValue(c) == 0 && (board.getCandidates(c) & bitOf(d)) != 0;
        };
        // Strong links: the other cell of each unit where d has exactly two places.
        std::vector<std::vector<int>> strong(cells);
        for (int u = 0; u < shape.getUnitCount(); ++u) {
            int where[2] = {-1, -1};
            int count = 0;
            for (int c : shape.getUnitCells(u)) {
                if (has(c)) {
                    if (count < 2) {
                        where[count] = c;
                    }
                    ++count;
                }
            }
            if (count == 2) {
                // Two cells that share both a line and a group can be entered twice here; the
                // second entry is passed over in the search because its state already has a
                // parent.
                strong[where[0]].push_back(where[1]);
                strong[where[1]].push_back(where[0]);
            }
        }
        for (int s = 0; s < cells; ++s) {
            if (strong[s].empty()) {
                continue;
            }
            // States: cell * 2 + 1 reached by a strong link (on when s is off), * 2 by a weak one.
            std::fill(parent.begin(), parent.end(), -2);
            queue.clear();
            parent[s * 2] = -1;
            length[s * 2] = 1;
            queue.push_back(s * 2);
            for (size_t head = 0; head < queue.size(); ++head) {
                const int state = queue[head];
                const int c = state / 2;
                // Any chain grown from this state has at least one more cell, so it is dropped
                // when that could not beat the best. A new best is therefore strictly shorter than
                // the old one.
                if (length[state] >= MAX_CHAIN_CELLS ||
                    (best && length[state] + 1 >= static_cast<int>(best->cells.size()))) {
                    continue;
                }
                if (state % 2 == 0) {
                    for (int t : strong[c]) {
                        // A state reached earlier was reached by a chain at least as short, so it
                        // keeps its parent. The start is not entered again, as it is one of the
                        // two ends.
                        if (parent[t * 2 + 1] != -2 || t == s) {
                            continue;
                        }
                        parent[t * 2 + 1] = state;
                        length[t * 2 + 1] = length[state] + 1;
                        queue.push_back(t * 2 + 1);
                        // On states sit at even lengths, so the first one is 2, a bare strong
                        // link, and 4 is the shortest chain reported. The state is queued before
                        // this test, so that longer chains can still grow from it.
                        if (length[t * 2 + 1] < 4) {
                            continue;
                        }
                        std::vector<int> chain;
                        // The parents lead from the end back to the start, whose parent of -1
                        // stops the walk; hence the reversal below.
                        for (int at = t * 2 + 1; at >= 0; at = parent[at]) {
                            chain.push_back(at / 2);
                        }
                        std::reverse(chain.begin(), chain.end());
                        PuzzleFinding f;
                        for (int e : shape.getPeers(s)) {
                            if (e != t && board.sees(e, t) && has(e) &&
                                std::find(chain.begin(), chain.end(), e) == chain.end()) {
                                f.eliminations.emplace_back(e, d);
                            }
                        }
                        // Without an elimination the chain is no use by itself, but its end stays
                        // in the queue and may be extended to one that has some.
                        if (f.eliminations.empty()) {
                            continue;
                        }
                        f.technique = PuzzleTechnique::X_CHAIN;
                        f.number = d;
                        f.cells = chain;
                        // Even positions are the cells taken as off, odd ones those forced on. A
                        // chain of four puts its first and third cell into links and its second
                        // and fourth into keys.
                        for (size_t i = 0; i < chain.size(); ++i) {
                            f.chain.emplace_back(chain[i], d);
                            (i % 2 == 0 ? f.links : f.keys).emplace_back(chain[i], d);
                        }
                        best = std::move(f);
                        break;
                    }
                } else {
                    // If c holds the number, none of its peers can, so each peer with the
                    // candidate is reached as off.
                    for (int w : shape.getPeers(c)) {
                        if (!has(w) || parent[w * 2] != -2 || w == s) {
                            continue;
                        }
                        parent[w * 2] = state;
                        length[w * 2] = length[state] + 1;
                        queue.push_back(w * 2);
                    }
                }
            }
            // Four cells is the least this search accepts, so nothing found later could be
            // shorter.
            if (best && best->cells.size() <= 4) {
                return best;
            }
        }
    }
    return best;
}

// Walks through cells with two candidates. If the start is not z it is its other number, which
// leaves the next cell with its second number, and so on; when a cell is left with z, one of the
// two ends is z and cells that see both lose it. Breadth-first order gives short chains first, and
// the best is shared by all starts.
std::optional<PuzzleFinding> StepFinder::findXYChain(const PuzzleGrader& board) {
    const SudokuShape& shape = board.getShape();
    const int cells = shape.getCellCount();
    auto bivalue = [&](int c) {
        return board.getValue(c) == 0 &&
               std::popcount(static_cast<unsigned>(board.getCandidates(c))) == 2;
    };
    std::optional<PuzzleFinding> best;
    // States: cell * 13 + the number the cell is left with when the start is not z.
    std::vector<int> parent(cells * 13);
    std::vector<int> length(cells * 13);
    std::vector<int> queue;
    for (int s = 0; s < cells; ++s) {
        if (!bivalue(s)) {
            continue;
        }
        const auto sm = static_cast<unsigned>(board.getCandidates(s));
        // Each of the start's two numbers is tried as z, since the chains leaving it differ.
        for (unsigned zs = sm; zs != 0; zs &= zs - 1) {
            const int z = lowestNumber(zs);
            std::fill(parent.begin(), parent.end(), -2);
            queue.clear();
            // Thirteen slots per cell make room for numbers up to 12. Cell 20 holding {4,9} with z
            // = 4 starts in state 20 * 13 + 9 = 269, and dividing by 13 gives back cell 20 and
            // number 9.
            const int start = s * 13 + lowestNumber(sm & ~bitOf(z));
            parent[start] = -1;
            length[start] = 1;
            queue.push_back(start);
            for (size_t head = 0; head < queue.size(); ++head) {
                const int state = queue[head];
                const int c = state / 13;
                const int v = state % 13;
                if (length[state] >= MAX_CHAIN_CELLS ||
                    (best && length[state] + 1 >= static_cast<int>(best->cells.size()))) {
                    continue;
                }
                bool done = false;
                for (int t : shape.getPeers(c)) {
                    // The link needs v in the peer: c being v takes it away there, and with two
                    // candidates the peer is then fixed. From v = 9, a peer with {2,9} is left
                    // with w = 2.
                    if (t == s || !bivalue(t) || (board.getCandidates(t) & bitOf(v)) == 0) {
                        continue;
                    }
                    const int w =
                        lowestNumber(static_cast<unsigned>(board.getCandidates(t)) & ~bitOf(v));
                    const int next = t * 13 + w;
                    if (parent[next] != -2) {
                        continue;
                    }
                    parent[next] = state;
                    length[next] = length[state] + 1;
                    queue.push_back(next);
                    // Two cells ending in z would hold the same two numbers, a naked pair, so a
                    // chain needs at least three.
                    if (w != z || length[next] < 3) {
                        continue;
                    }
                    std::vector<int> chain;
                    std::vector<int> values;
                    for (int at = next; at >= 0; at = parent[at]) {
                        chain.push_back(at / 13);
                        values.push_back(at % 13);
                    }
                    std::reverse(chain.begin(), chain.end());
                    std::reverse(values.begin(), values.end());
                    PuzzleFinding f;
                    for (int e : shape.getPeers(s)) {
                        // Cells of the chain itself are kept out of the eliminations, so that no
                        // cell is both part of the proof and its target.
                        if (e != t && board.sees(e, t) && board.getValue(e) == 0 &&
                            (board.getCandidates(e) & bitOf(z)) != 0 &&
                            std::find(chain.begin(), chain.end(), e) == chain.end()) {
                            f.eliminations.emplace_back(e, z);
                        }
                    }
                    if (f.eliminations.empty()) {
                        continue;
                    }
                    f.technique = PuzzleTechnique::XY_CHAIN;
                    f.number = z;
                    f.cells = chain;
                    // Each cell as the number it is not, then the one it is left with; the
                    // two ends' z in the second colour.
                    int enter = z;
                    // The number a cell is left with is the one the next cell loses. For z = 4
                    // through {4,9}, {9,2}, {2,4} the entries are 4 9, 9 2, 2 4; the first and
                    // last 4 go to links, the rest to keys.
                    for (size_t i = 0; i < chain.size(); ++i) {
                        f.chain.emplace_back(chain[i], enter);
                        f.chain.emplace_back(chain[i], values[i]);
                        (i == 0 ? f.links : f.keys).emplace_back(chain[i], enter);
                        (i + 1 == chain.size() ? f.links : f.keys)
                            .emplace_back(chain[i], values[i]);
                        enter = values[i];
                    }
                    best = std::move(f);
                    // The queue is in order of length, so the first chain with eliminations is the
                    // shortest for this start and z. Both loops are left.
                    done = true;
                    break;
                }
                if (done) {
                    break;
                }
            }
            // Three cells is the least accepted above, so the search can end here.
            if (best && best->cells.size() <= 3) {
                return best;
            }
        }
    }
    return best;
}

std::optional<PuzzleFinding> StepFinder::findForcingChain(const PuzzleGrader& board) {
    // Short chains first; where none ends, the singles are followed to the end.
    const int cells = board.getShape().getCellCount();
    // The first limit grows with the board: with 81 cells it is at least 27 placements.
    std::optional<PuzzleFinding> f =
        findForcingChainWithin(board, std::max(FORCING_CHAIN_STEPS, cells / 3));
    // The cell count serves as no limit in effect, since a chain cannot place more cells than the
    // board has.
    return f ? f : findForcingChainWithin(board, cells);
}

// Looks first for an assumption that fails, and only if there is none for something that all tries
// of a cell or a unit's number agree on. In both parts the finding with the fewest explaining
// placements wins, however little it may give.
std::optional<PuzzleFinding> StepFinder::findForcingChainWithin(const PuzzleGrader& board,
                                                                int steps) {
    const SudokuShape& shape = board.getShape();
    const int cells = shape.getCellCount();
    std::vector<int> order;
    for (int c = 0; c < cells; ++c) {
        if (board.getValue(c) == 0 && board.getCandidates(c) != 0) {
            order.push_back(c);
        }
    }
    // Cells with few candidates come first, and the stable sort keeps index order among equals, so
    // the same board gives the same finding.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::popcount(static_cast<unsigned>(board.getCandidates(a))) <
               std::popcount(static_cast<unsigned>(board.getCandidates(b)));
    });
    // An assumption that runs into a contradiction is false: the shortest such chain wins.
    SinglesChain chain(board);
    std::optional<PuzzleFinding> best;
    size_t bestLength = 0;
    for (int c : order) {
        for (unsigned m = static_cast<unsigned>(board.getCandidates(c)); m != 0; m &= m - 1) {
            const int k = lowestNumber(m);
            // follow is true when the assumption runs into a contradiction within the limit; a
            // chain that merely ends proves nothing here.
            if (!chain.follow(c, k, steps)) {
                continue;
            }
            // This vector hides the `steps` parameter for the rest of the loop body. Its size is
            // the length compared, so what counts is the explanation and not everything that was
            // followed.
            const std::vector<SinglesChain::Step> steps = chain.explainContradiction();
            if (best && steps.size() >= bestLength) {
                continue;
            }
            PuzzleFinding f;
            f.technique = PuzzleTechnique::FORCING_CHAIN;
            f.cells = {c};
            f.number = k;
            f.keys = {{c, k}};
            pushSteps(f, steps);
            // The assumption is already in keys, so its entry in links goes. This relies on the
            // explanation beginning with the assumed placement.
            f.links.erase(f.links.begin());
            if (chain.getEmptyUnit() >= 0) {
                f.units.push_back(chain.getEmptyUnit());
            }
            // The hole tells where the contradiction shows; a negative unit means that it is not a
            // unit.
            f.holeCell = chain.getEmptyCell();
            f.holeUnit = chain.getEmptyUnit();
            f.holeNumber = chain.getEmptyNumber();
            f.eliminations = {{c, k}};
            best = std::move(f);
            bestLength = steps.size();
        }
        // An explanation of six placements or fewer is taken as short enough, and the scan ends
        // after this cell even though a later one might be shorter.
        if (best && bestLength <= 6) {
            return best;
        }
    }
    if (best) {
        return best;
    }
    // Every number of a cell, or every place of a number in a unit, leads to the same
    // placement elsewhere: it is true.
    std::vector<std::vector<Cand>> sets = splitSets(board, order, 1, 3);
    // One chain per try, as a set has at most three and their results are compared side by side.
    std::array<SinglesChain, 3> branches = {SinglesChain(board), SinglesChain(board),
                                            SinglesChain(board)};
    for (const std::vector<Cand>& set : sets) {
        bool open = true;
        for (size_t b = 0; b < set.size() && open; ++b) {
            open = !branches[b].follow(set[b].first, set[b].second, steps);
        }
        if (!open) {
            continue;
        }
        // Step 0 is the try itself, so conclusions start at 1. Walking the first branch is enough,
        // because a placement common to all must be among its steps.
        for (size_t i = 1; i < branches[0].getSteps().size(); ++i) {
            const SinglesChain::Step& s = branches[0].getSteps()[i];
            std::vector<std::vector<SinglesChain::Step>> why = {
                branches[0].explainStep(static_cast<int>(i))};
            size_t length = why[0].size();
            for (size_t b = 1; b < set.size() && !why.empty(); ++b) {
                // A negative index means the branch leaves the cell open; a different number there
                // rules the placement out as well. An emptied `why` stands for no agreement.
                const int j = branches[b].getStepAt(s.cell);
                if (j < 0 || branches[b].getSteps()[j].number != s.number) {
                    why.clear();
                    break;
                }
                why.push_back(branches[b].explainStep(j));
                // The length adds up the reasons of every branch, as a reader has to follow them
                // all.
                length += why.back().size();
            }
            if (why.empty() || (best && length >= bestLength)) {
                continue;
            }
            PuzzleFinding f;
            f.technique = PuzzleTechnique::FORCING_CHAIN;
            f.number = 0;
            for (const Cand& premise : set) {
                f.keys.push_back(premise);
                // Tries on the numbers of one cell share that cell: {3,5,8} gives three keys but
                // one entry in cells.
                if (std::find(f.cells.begin(), f.cells.end(), premise.first) == f.cells.end()) {
                    f.cells.push_back(premise.first);
                }
            }
            for (const auto& w : why) {
                pushSteps(f, w);
                // The branch just pushed owns the last w.size() links, and the first of those is
                // the try, already in keys. With 10 links and a branch of 4, the entry at index 6
                // is removed.
                f.links.erase(f.links.end() - static_cast<std::ptrdiff_t>(w.size()),
                              f.links.end() - static_cast<std::ptrdiff_t>(w.size()) + 1);
            }
            f.placement = {s.cell, s.number};
            best = std::move(f);
            bestLength = length;
        }
        // A candidate that every branch takes away is false.
        for (int c = 0; c < cells; ++c) {
            for (unsigned m = static_cast<unsigned>(board.getCandidates(c)); m != 0; m &= m - 1) {
                const int k = lowestNumber(m);
                std::vector<std::vector<SinglesChain::Step>> why;
                size_t length = 0;
                for (size_t b = 0; b < set.size(); ++b) {
                    const int j = branches[b].getStepRemoving(c, k);
                    // A try that takes k from c only by filling c itself does not count as taking
                    // it away.
                    if (j < 0 || (set[b].first == c && j == 0)) {
                        why.clear();
                        break;
                    }
                    why.push_back(branches[b].explainStep(j));
                    length += why.back().size();
                }
                if (why.empty() || (best && length >= bestLength)) {
                    continue;
                }
                PuzzleFinding f;
                f.technique = PuzzleTechnique::FORCING_CHAIN;
                for (const Cand& premise : set) {
                    f.keys.push_back(premise);
                    if (std::find(f.cells.begin(), f.cells.end(), premise.first) == f.cells.end()) {
                        f.cells.push_back(premise.first);
                    }
                }
                for (const auto& w : why) {
                    pushSteps(f, w);
                    f.links.erase(f.links.end() - static_cast<std::ptrdiff_t>(w.size()),
                                  f.links.end() - static_cast<std::ptrdiff_t>(w.size()) + 1);
                }
                f.eliminations = {{c, k}};
                best = std::move(f);
                bestLength = length;
            }
        }
    }
    return best;
}

namespace {

// The tries of a set, as the first cells and the keys of a finding, and each try's reasons.
void pushBranches(PuzzleFinding& f, const std::vector<Cand>& set,
                  const std::vector<std::vector<SinglesChain::Step>>& why) {
    for (const Cand& premise : set) {
        f.keys.push_back(premise);
        if (std::find(f.cells.begin(), f.cells.end(), premise.first) == f.cells.end()) {
            f.cells.push_back(premise.first);
        }
    }
    // Each entry of `why` must begin with its try, as the first link of every branch is removed
    // again.
    for (const auto& w : why) {
        pushSteps(f, w);
        f.links.erase(f.links.end() - static_cast<std::ptrdiff_t>(w.size()),
                      f.links.end() - static_cast<std::ptrdiff_t>(w.size()) + 1);
    }
}

// The most tries a forcing net looks for a split after (those that would give most).
constexpr int NET_TRIES = 200;

// Below this many placements after the best forcing chain, a forcing net is looked for too.
constexpr int NET_BEFORE_YIELD = 20;

// How much a conclusion gives: the placements that follow by singles from what it places,
// or, for an elimination, from the one place or number it leaves.
class Yield {
public:
    // Keeps a reference to the board, which must therefore outlive the object; one chain is reused
    // for all questions.
    explicit Yield(const PuzzleGrader& board) : board_(board), chain_(board) {}

    // The placement itself is counted, so one that leads nowhere gives 1. A placement that runs
    // into a contradiction gives 0.
    int ofPlacement(int cell, int number) {
        if (chain_.follow(cell, number, board_.getShape().getCellCount())) {
            return 0;
        }
        return static_cast<int>(chain_.getSteps().size());
    }

    // The board is not changed; the elimination is only imagined. Taking 3 from a cell with {3,7}
    // is worth what placing 7 there gives. Otherwise each unit of the cell is checked for a sole
    // remaining place of the number. The result is 0 when no single follows.
    int ofElimination(int cell, int number) {
        const auto m = static_cast<unsigned>(board_.getCandidates(cell)) & ~bitOf(number);
        if (std::popcount(m) == 1) {
            return ofPlacement(cell, lowestNumber(m));
        }
        const SudokuShape& shape = board_.getShape();
        int best = 0;
        for (int kind = 0; kind < 3; ++kind) {
            // The loop index is turned into a unit kind, so this depends on the three kinds having
            // the values 0 to 2.
            const int u = shape.getCellUnit(cell, static_cast<SudokuShape::UnitKind>(kind));
            int other = -1;
            int count = 0;
            for (int c : shape.getUnitCells(u)) {
                if (c != cell && board_.getValue(c) == 0 &&
                    (board_.getCandidates(c) & bitOf(number)) != 0) {
                    other = c;
                    ++count;
                }
            }
            if (count == 1) {
                // The chain runs on the board with the candidate still in it, which makes no
                // difference: placing the number in the other cell rules it out here, as both
                // share the unit. The best of the units counts, not their sum.
                best = std::max(best, ofPlacement(other, number));
            }
        }
        return best;
    }

private:
    const PuzzleGrader& board_;
    SinglesChain chain_;
};

}  // namespace

// Collects the same kinds of conclusion as the forcing chain search, but ranks them by how many
// placements they open up and lets failed tries compete with agreements. Chains are followed to
// the end of their singles.
std::optional<PuzzleFinding> StepFinder::findForcingStep(const PuzzleGrader& board) {
    const SudokuShape& shape = board.getShape();
    const int cells = shape.getCellCount();
    Yield yield(board);
    std::optional<PuzzleFinding> best;
    int bestYield = -1;
    size_t bestLength = 0;
    // More yield wins, and length decides only between equals: yield 12 with 9 steps beats yield
    // 10 with 3, and loses to yield 12 with 7.
    auto better = [&](int y, size_t length) {
        return !best || y > bestYield || (y == bestYield && length < bestLength);
    };
    auto take = [&](PuzzleFinding f, int y, size_t length) {
        best = std::move(f);
        bestYield = y;
        bestLength = length;
    };
    // A try that runs into a contradiction is false.
    SinglesChain chain(board);
    for (int c = 0; c < cells; ++c) {
        if (board.getValue(c) != 0) {
            continue;
        }
        for (unsigned m = static_cast<unsigned>(board.getCandidates(c)); m != 0; m &= m - 1) {
            const int k = lowestNumber(m);
            if (!chain.follow(c, k, cells)) {
                continue;
            }
            const std::vector<SinglesChain::Step> steps = chain.explainContradiction();
            const int y = yield.ofElimination(c, k);
            // The finding is built only once it is known to win, as most of the work lies in
            // putting its marks together.
            if (!better(y, steps.size())) {
                continue;
            }
            PuzzleFinding f;
            f.technique = PuzzleTechnique::FORCING_CHAIN;
            f.cells = {c};
            f.number = k;
            f.keys = {{c, k}};
            pushSteps(f, steps);
            f.links.erase(f.links.begin());
            if (chain.getEmptyUnit() >= 0) {
                f.units.push_back(chain.getEmptyUnit());
            }
            f.holeCell = chain.getEmptyCell();
            f.holeUnit = chain.getEmptyUnit();
            f.holeNumber = chain.getEmptyNumber();
            f.eliminations = {{c, k}};
            take(std::move(f), y, steps.size());
        }
    }
    // Every number of a cell, or every place of a number in a unit, leads to the same
    // placement or takes the same candidate away: so it is.
    std::vector<std::vector<Cand>> sets = splitSets(board, allCells(cells), 2, 3);
    std::array<SinglesChain, 3> branches = {SinglesChain(board), SinglesChain(board),
                                            SinglesChain(board)};
    for (const std::vector<Cand>& set : sets) {
        bool open = true;
        // A set with a failing try is skipped; that try has already been weighed above as an
        // elimination.
        for (size_t b = 0; b < set.size() && open; ++b) {
            open = !branches[b].follow(set[b].first, set[b].second, cells);
        }
        if (!open) {
            continue;
        }
        for (size_t i = 1; i < branches[0].getSteps().size(); ++i) {
            const SinglesChain::Step& s = branches[0].getSteps()[i];
            bool all = true;
            // Agreement is checked before any reasons are collected, so that explanations are
            // worked out only for conclusions that hold in every branch.
            for (size_t b = 1; b < set.size() && all; ++b) {
                const int j = branches[b].getStepAt(s.cell);
                all = j >= 0 && branches[b].getSteps()[j].number == s.number;
            }
            if (!all) {
                continue;
            }
            std::vector<std::vector<SinglesChain::Step>> why = {
                branches[0].explainStep(static_cast<int>(i))};
            size_t length = why[0].size();
            for (size_t b = 1; b < set.size(); ++b) {
                why.push_back(branches[b].explainStep(branches[b].getStepAt(s.cell)));
                length += why.back().size();
            }
            const int y = yield.ofPlacement(s.cell, s.number);
            if (!better(y, length)) {
                continue;
            }
            PuzzleFinding f;
            f.technique = PuzzleTechnique::FORCING_CHAIN;
            pushBranches(f, set, why);
            f.placement = {s.cell, s.number};
            take(std::move(f), y, length);
        }
        for (int c = 0; c < cells; ++c) {
            for (unsigned m = static_cast<unsigned>(board.getCandidates(c)); m != 0; m &= m - 1) {
                const int k = lowestNumber(m);
                bool all = true;
                for (size_t b = 0; b < set.size() && all; ++b) {
                    const int j = branches[b].getStepRemoving(c, k);
                    // As in the forcing chain search, a try that fills c itself is no reason for c
                    // losing k.
                    all = j >= 0 && !(set[b].first == c && j == 0);
                }
                if (!all) {
                    continue;
                }
                std::vector<std::vector<SinglesChain::Step>> why;
                size_t length = 0;
                for (size_t b = 0; b < set.size(); ++b) {
                    why.push_back(branches[b].explainStep(branches[b].getStepRemoving(c, k)));
                    length += why.back().size();
                }
                const int y = yield.ofElimination(c, k);
                if (!better(y, length)) {
                    continue;
                }
                PuzzleFinding f;
                f.technique = PuzzleTechnique::FORCING_CHAIN;
                pushBranches(f, set, why);
                f.eliminations = {{c, k}};
                take(std::move(f), y, length);
            }
        }
    }
    // A chain that gives little: a net may give more (with no chain, the net's own row looks).
    if (best && bestYield < NET_BEFORE_YIELD) {
        // The net replaces the chain only if its one elimination gives strictly more. A best yield
        // of 19 leads to this search, 20 does not, and a board without any chain never gets here.
        if (std::optional<PuzzleFinding> net = findForcingNet(board)) {
            const auto [c, k] = net->eliminations.at(0);
            if (yield.ofElimination(c, k) > bestYield) {
                return net;
            }
        }
    }
    return best;
}

namespace {

// The most tries a split has.
constexpr int MAX_SPLIT = 3;

// Two to four tries that cover a cell or a unit's number and all fail, with what they place.
// A try that does not fail by its singles may fail by a split of its own (`nested`): its
// hole is then (-1, -1, the count of that split's tries) and `why` the placements before it.
struct Split {
    // findSplit takes a whole set from splitSets, so there are two to MAX_SPLIT tries, and
    // together they cover every possibility: if all fail, the board itself is contradictory.
    std::vector<Cand> tries;
    std::vector<std::vector<SinglesChain::Step>> why;
    // One per try, in the order of `tries`: the empty cell, the empty unit and the number from the
    // chain's contradiction.
    std::vector<std::array<int, 3>> holes;
    std::vector<Split> nested;  // one per try whose hole is (-1, -1, n), in order
    // Placements over all of `why`, those of the nested splits included; the measure by which
    // splits of equal size are compared.
    size_t length = 0;
};

// How many inner splits a search for a two-level net may look for, and after how many tries
// (those that would give most) it stops, so that it stays bounded.
constexpr int NESTED_LOOKS = 100;
constexpr int NESTED_TRIES = 40;
// The looks of a last search for a two-level net, when no other step is left.
constexpr int LAST_LOOKS = 400;
// The looks for each shorter try a two-level net's proof is trimmed to.
constexpr int TRIM_LOOKS = 20;

// Declared ahead because findSplit builds the boards it descends into with it.
PuzzleGrader afterTry(const PuzzleGrader& board, const std::vector<SinglesChain::Step>& steps,
                      size_t count);

// The shortest split on `board` (every try fails), nothing when there is none; with `any`,
// the first found. With `looks`, a try may also fail by a split of its own, at most *looks
// of them looked for.
std::optional<Split> findSplit(const PuzzleGrader& board, bool any = false, int* looks = nullptr) {
    const SudokuShape& shape = board.getShape();
    const int cells = shape.getCellCount();
    std::vector<std::vector<Cand>> sets = splitSets(board, allCells(cells), 2, MAX_SPLIT);
    // Two tries first: they make the shorter proof.
    std::stable_sort(sets.begin(), sets.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // Whether a try fails by its singles, or by a split of its own, per (cell, number).
    std::vector<signed char> bySingles(static_cast<size_t>(cells) * 13, -1);
    // In both tables -1 is not yet known, 0 does not fail and 1 fails, with the index cell * 13 +
    // number.
    std::vector<signed char> byOwnSplit(bySingles.size(), -1);
    SinglesChain probe(board);
    // The same try turns up in the set of its cell and in sets of its units, so the answer is kept
    // and the chain is followed once.
    auto failsBySingles = [&](const Cand& t) {
        signed char& m = bySingles[t.first * 13 + t.second];
        if (m < 0) {
            m = probe.follow(t.first, t.second, cells) ? 1 : 0;
        }
        return m == 1;
    };
    auto failsByOwnSplit = [&](const Cand& t) {
        signed char& m = byOwnSplit[t.first * 13 + t.second];
        if (m < 0) {
            // With no looks left the answer is no, but it is not stored, since nothing was found
            // out about the try.
            if (*looks <= 0) {
                return false;
            }
            --*looks;
            // The probe is shared and may hold another try's steps by now, so it is run again. Its
            // result is ignored: this is asked only for tries that did not fail by their singles.
            probe.follow(t.first, t.second, cells);
            const std::vector<SinglesChain::Step>& steps = probe.getSteps();
            // The inner search gets no looks of its own, which limits the nesting to one further
            // level.
            m = findSplit(afterTry(board, steps, steps.size()), true).has_value() ? 1 : 0;
        }
        return m == 1;
    };
    SinglesChain branch(board);
    std::optional<Split> best;
    for (const auto& set : sets) {
        // Sets are ordered by size, so once a split is found larger sets are not looked at, even
        // if one might have a shorter proof.
        if (best && set.size() > best->tries.size()) {
            break;
        }
        size_t open = 0;
        // Counts the tries that singles do not refute. Without looks one such try settles that the
        // set is no split, so counting stops; with looks the full count is needed. A set of three
        // may then have one or two open tries, each of which must fail by its own split.
        for (size_t b = 0; b < set.size() && (open == 0 || looks != nullptr); ++b) {
            open += failsBySingles(set[b]) ? 0 : 1;
        }
        // Nested, at least one try fails by its singles: the proof stays short.
        if (open > 0 && (looks == nullptr || open == set.size() ||
                         !std::all_of(set.begin(), set.end(), [&](const Cand& t) {
                             return failsBySingles(t) || failsByOwnSplit(t);
                         }))) {
            continue;
        }
        Split s;
        s.tries = set;
        for (const Cand& t : set) {
            if (branch.follow(t.first, t.second, cells)) {
                s.why.push_back(branch.explainContradiction());
                s.holes.push_back(
                    {branch.getEmptyCell(), branch.getEmptyUnit(), branch.getEmptyNumber()});
                s.length += s.why.back().size();
                continue;
            }
            // The fewest of the try's placements (nearest first) after which a split fails.
            const std::vector<SinglesChain::Step> steps = branch.getSteps();
            // A binary search on the assumption that further placements do not undo a split. With
            // 8 steps it tests 4 first; if that splits it tests 2, and if that does not, 3. The
            // full number is known to split, so it needs no test.
            size_t lo = 1;
            size_t hi = steps.size();
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                if (findSplit(afterTry(board, steps, mid), true)) {
                    hi = mid;
                } else {
                    lo = mid + 1;
                }
            }
            // There is a result to take: this many placements either split in the search above or
            // are the full number, for which failsByOwnSplit found a split. Here the shortest is
            // asked for, not the first.
            Split inner = *findSplit(afterTry(board, steps, lo));
            s.why.emplace_back(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(lo));
            s.holes.push_back({-1, -1, static_cast<int>(inner.tries.size())});
            // Three placements before an inner split of length 7 add 10.
            s.length += lo + inner.length;
            s.nested.push_back(std::move(inner));
        }
        if (!best || s.length < best->length) {
            best = std::move(s);
        }
        // Callers that only need to know whether a split exists stop at the first one.
        if (any) {
            break;
        }
    }
    return best;
}

// The board once the first `count` placements of a try are made.
PuzzleGrader afterTry(const PuzzleGrader& board, const std::vector<SinglesChain::Step>& steps,
                      size_t count) {
    // Works on a copy, so the caller's board stays as it was. Each placement is applied as a naked
    // single whatever forced it, and a count beyond the steps is cut to their number.
    PuzzleGrader out = board;
    for (size_t i = 0; i < count && i < steps.size(); ++i) {
        PuzzleFinding place;
        place.technique = PuzzleTechnique::NAKED_SINGLE;
        place.cells = {steps[i].cell};
        place.number = steps[i].number;
        out.applyFinding(place);
    }
    return out;
}

}  // namespace

// Assumes a candidate, places the singles that follow, and looks for a split of the resulting
// board in which every try fails; the assumption is then false. Candidates are tried by what their
// removal would give, and the proof of the first that works is trimmed before it is written out.
// The finding has exactly one elimination.
std::optional<PuzzleFinding> StepFinder::findForcingNet(const PuzzleGrader& board) {
    const int cells = board.getShape().getCellCount();
    std::vector<int> order;
    for (int c = 0; c < cells; ++c) {
        if (board.getValue(c) == 0 && board.getCandidates(c) != 0) {
            order.push_back(c);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::popcount(static_cast<unsigned>(board.getCandidates(a))) <
               std::popcount(static_cast<unsigned>(board.getCandidates(b)));
    });
    // Of the tries that fail, the one whose elimination gives most: tries by what they would
    // give, the first that splits.
    SinglesChain chain(board);
    Yield yield(board);
    std::vector<std::pair<int, Cand>> tries;
    for (int c : order) {
        for (unsigned m = static_cast<unsigned>(board.getCandidates(c)); m != 0; m &= m - 1) {
            const int k = lowestNumber(m);
            tries.push_back({yield.ofElimination(c, k), {c, k}});
        }
    }
    // Being stable, this keeps the earlier order among equal yields, so cells with fewer
    // candidates go first there.
    std::stable_sort(tries.begin(), tries.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // The first that splits; a split with a try that fails by a split of its own (a net two
    // levels deep) counts too, while the looks for those last.
    Cand bestTry{-1, 0};
    std::vector<SinglesChain::Step> bestSteps;
    int tried = 0;
    int looks = NESTED_LOOKS;
    // Null for a net whose tries all fail by singles; otherwise it points to the remaining looks.
    // Passed on to findSplit, it decides which kind of split the trimming below searches for.
    int* deep = nullptr;
    for (const auto& [y, at] : tries) {
        if (chain.follow(at.first, at.second, cells)) {
            continue;  // a plain forcing chain
        }
        // Only tries that survive their singles count towards the limit, as each of them costs a
        // search for a split.
        if (++tried > NET_TRIES) {
            break;
        }
        const std::vector<SinglesChain::Step>& steps = chain.getSteps();
        const PuzzleGrader after = afterTry(board, steps, steps.size());
        const bool plain = findSplit(after, true).has_value();
        // The plain split is tried first. The costlier nested search is for the first NESTED_TRIES
        // only, and all of them draw on the same store of looks.
        if (plain || (tried <= NESTED_TRIES && looks > 0 && findSplit(after, true, &looks))) {
            deep = plain ? nullptr : &looks;
            bestTry = at;
            bestSteps = steps;
            break;
        }
    }
    // None within those looks: the two-level nets alone, with more looks.
    if (bestTry.first < 0) {
        // The plain search is not repeated: the first pass went through the same tries without
        // finding such a split.
        looks = LAST_LOOKS;
        tried = 0;
        for (const auto& [y, at] : tries) {
            if (chain.follow(at.first, at.second, cells)) {
                continue;
            }
            if (++tried > NET_TRIES || looks <= 0) {
                break;
            }
            const std::vector<SinglesChain::Step>& steps = chain.getSteps();
            if (findSplit(afterTry(board, steps, steps.size()), true, &looks)) {
                deep = &looks;
                bestTry = at;
                bestSteps = steps;
                break;
            }
        }
    }
    const auto [c, k] = bestTry;
    if (c < 0) {
        return std::nullopt;
    }
    const std::vector<SinglesChain::Step>& steps = bestSteps;
    // The fewest of the try's placements (nearest first) that still split.
    size_t lo = 1;
    size_t hi = steps.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        // Each length gets its own few looks, as `deep` may point here. Running out can miss a
        // split, which makes the proof longer than needed but not wrong.
        looks = TRIM_LOOKS;
        if (findSplit(afterTry(board, steps, mid), deep != nullptr, deep)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    looks = NESTED_LOOKS;
    std::optional<Split> found = findSplit(afterTry(board, steps, lo), deep != nullptr, deep);
    // A shorter length was accepted only because it split with the fewer TRIM_LOOKS, so it splits
    // again with more. This is thus reached only with lo at the full number of steps, and the
    // split found matches the placements written below.
    if (!found) {
        looks = LAST_LOOKS;
        found = findSplit(afterTry(board, steps, steps.size()), true, &looks);
    }
    if (!found) {
        return std::nullopt;
    }
    const Split split = *found;
    PuzzleFinding f;
    f.technique = PuzzleTechnique::FORCING_NET;
    f.cells = {c};
    f.number = k;
    f.keys = {{c, k}};
    // Steps are copied from the first one on, so their cause indices need no shift. The assumption
    // at index 0 is a key and stays out of links.
    for (size_t i = 0; i < lo; ++i) {
        f.chain.emplace_back(steps[i].cell, steps[i].number);
        f.causes.push_back(steps[i].cause);
        if (i > 0) {
            f.links.emplace_back(steps[i].cell, steps[i].number);
        }
        if (steps[i].unit >= 0 &&
            std::find(f.units.begin(), f.units.end(), steps[i].unit) == f.units.end()) {
            f.units.push_back(steps[i].unit);
        }
    }
    // Counts the nested splits used so far: `nested` has entries only for tries that need one, so
    // it cannot be indexed by t.
    size_t inner = 0;
    for (size_t t = 0; t < split.tries.size(); ++t) {
        pushSteps(f, split.why[t]);
        f.holes.push_back(split.holes[t]);
        // A nested split's branches follow directly after the try they belong to. If A fails by
        // singles and B by a split into B1 and B2, the holes are A, (-1, -1, 2), B1, B2, in step
        // with the branches of the chain.
        if (split.holes[t][0] < 0 && split.holes[t][1] < 0) {
            const Split& sub = split.nested.at(inner++);
            for (size_t u = 0; u < sub.tries.size(); ++u) {
                pushSteps(f, sub.why[u]);
                f.holes.push_back(sub.holes[u]);
            }
        }
    }
    f.eliminations = {{c, k}};
    return f;
}

// Supplies the marks for findings that carry none, and leaves those that do alone. It reads the
// candidates of the current board, so it must run before the step is applied.
void StepFinder::addKeys(PuzzleFinding& step) const {
    if (!step.keys.empty() || !step.links.empty()) {
        return;
    }
    auto allOf = [&](int c) {
        for (unsigned m = static_cast<unsigned>(board_.getCandidates(c)); m != 0; m &= m - 1) {
            step.keys.emplace_back(c, lowestNumber(m));
        }
    };
    switch (step.technique) {
        case PuzzleTechnique::HIDDEN_SINGLE:
        case PuzzleTechnique::NAKED_SINGLE:
            step.keys = {{step.cells[0], step.number}};
            break;
        case PuzzleTechnique::POINTING:
        case PuzzleTechnique::CLAIMING:
        case PuzzleTechnique::X_WING:
        case PuzzleTechnique::SWORDFISH:
        case PuzzleTechnique::JELLYFISH:
            for (int c : step.cells) {
                step.keys.emplace_back(c, step.number);
            }
            break;
        case PuzzleTechnique::NAKED_PAIR:
        case PuzzleTechnique::NAKED_TRIPLE:
        case PuzzleTechnique::NAKED_QUAD:
            for (int c : step.cells) {
                allOf(c);
            }
            break;
        case PuzzleTechnique::HIDDEN_PAIR:
        case PuzzleTechnique::HIDDEN_TRIPLE:
        case PuzzleTechnique::HIDDEN_QUAD: {
            // The hidden numbers are the ones the step does not remove. Cells with {1,2,5} and
            // {1,2,7} lose 5 and 7, so 1 and 2 remain as keys.
            unsigned gone = 0;
            for (const auto& e : step.eliminations) {
                gone |= bitOf(e.second);
            }
            for (int c : step.cells) {
                const auto m = static_cast<unsigned>(board_.getCandidates(c));
                for (unsigned k = m & ~gone; k != 0; k &= k - 1) {
                    step.keys.emplace_back(c, lowestNumber(k));
                }
            }
            break;
        }
        case PuzzleTechnique::XY_WING:
        case PuzzleTechnique::XYZ_WING:
            for (int c : step.cells) {
                // The finding's number goes to links and the other candidates to keys, which sets
                // the number being eliminated apart from those that carry the argument.
                for (unsigned m = static_cast<unsigned>(board_.getCandidates(c)); m != 0;
                     m &= m - 1) {
                    const int k = lowestNumber(m);
                    (k == step.number ? step.links : step.keys).emplace_back(c, k);
                }
            }
            break;
        case PuzzleTechnique::UNIQUE_RECTANGLE:
            // The eliminated numbers are the pair itself, so marking them in every corner shows
            // the rectangle.
            for (int c : step.cells) {
                for (const auto& e : step.eliminations) {
                    step.keys.emplace_back(c, e.second);
                }
            }
            break;
        default:
            break;
    }
}

// Only looks and does not apply the step, so a second call on an unchanged board starts from the
// same position. Nothing is returned when no technique in use applies.
std::optional<PuzzleFinding> StepFinder::findNextStep() const {
    std::optional<PuzzleFinding> f = TechniqueTable::findStep(board_, use_, assumeUnique_);
    if (f) {
        addKeys(*f);
    }
    return f;
}

// Solves the puzzle step by step and counts the techniques used. A string the board does not
// accept gives back the untouched default grade.
PuzzleGrade StepFinder::rate(const std::string& puzzle, int mode) {
    PuzzleGrade grade;
    StepFinder finder(mode, TechniqueUse::RATING);
    if (!finder.setBoard(puzzle)) {
        return grade;
    }
    // Steps that rely on a single solution are allowed only when the solver reports exactly one
    // answer.
    finder.setAssumeUnique(SudokuSolver::solveSudokuPuzzle(puzzle, mode).size() == 1);
    // A reference to the finder's own board, so the loop below sees each applied step.
    const PuzzleGrader& board = finder.getBoard();
    const int cells = board.getShape().getCellCount();
    grade.valid = true;
    // Counted before the first step, while the filled cells are still just the givens.
    for (int c = 0; c < cells; ++c) {
        grade.givens += board.getValue(c) != 0 ? 1 : 0;
    }
    while (!board.isFull()) {
        const std::optional<PuzzleFinding> step = finder.findNextStep();
        if (!step) {
            // Running out of steps does not make the puzzle invalid by itself; only an
            // inconsistent board does. What was counted up to here still goes into the grade.
            grade.valid = board.isConsistent();
            break;
        }
        PuzzleGrader::countStep(grade, step->technique);
        finder.applyStep(*step);
    }
    PuzzleGrader::finishGrade(grade, board);
    return grade;
}
