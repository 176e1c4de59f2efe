/*
 * Turns the candidates of a board into nodes joined by strong and weak links, then looks for the
 * shortest chain that removes a candidate. The Graph constructor works in a fixed order: single
 * places, groups, lists per unit, then links, since later stages read what earlier ones filled.
 * search() only reads those tables and runs breadth first from nodes that have a strong link. The
 * two public functions differ in whether numbers of one cell are linked and whether a chain must
 * contain a group.
 */
#include "core/ChainSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>

#include "core/CandidateBits.h"

namespace {

using CandidateBits::bitOf;

// A node's id is its position in nodes_, and every link list is indexed by it, so nodes must not
// be moved or removed once added. The board and shape are held by reference and must outlive the
// graph.
class Graph {
public:
    Graph(const PuzzleGrader& board, bool oneNumber, bool groups)
        : board_(board), shape_(board.getShape()), oneNumber_(oneNumber) {
        const int n = shape_.getSide();
        const int cells = shape_.getCellCount();
        // Each cell has n + 1 slots so that the number itself is the offset: with n = 9, number 4
        // of cell 2 is at 2 * 10 + 4 = 24. A slot of -1 means the number is no candidate there.
        single_.assign(static_cast<size_t>(cells) * (n + 1), -1);
        for (int c = 0; c < cells; ++c) {
            for (int d = 1; d <= n; ++d) {
                if (has(c, d)) {
                    single_[c * (n + 1) + d] = add({{c}, d});
                }
            }
        }
        if (groups) {
            addGroups();
        }
        // Per unit and number, the nodes lying in it; per node, its unit of each kind or -1.
        inUnit_.assign(static_cast<size_t>(shape_.getUnitCount()) * (n + 1), {});
        std::vector<std::array<int, 3>> kinds(nodes_.size(), {-1, -1, -1});
        for (int id = 0; id < static_cast<int>(nodes_.size()); ++id) {
            for (int u : unitsOf(nodes_[id])) {
                inUnit_[u * (n + 1) + nodes_[id].number].push_back(id);
                // Units are numbered kind by kind, n of each, so with n = 9 unit 20 is a box and
                // goes to slot 20 / 9 = 2.
                kinds[id][u / n] = u;
            }
        }
        weak_.assign(nodes_.size(), {});
        strong_.assign(nodes_.size(), {});
        for (int u = 0; u < shape_.getUnitCount(); ++u) {
            const int kind = u / n;
            for (int d = 1; d <= n; ++d) {
                const std::vector<int>& list = inUnit_[u * (n + 1) + d];
                for (size_t i = 0; i < list.size(); ++i) {
                    for (size_t j = i + 1; j < list.size(); ++j) {
                        const int a = list[i];
                        const int b = list[j];
                        // Each pair once: in the first unit the two share.
                        bool earlier = false;
                        // Two places that share a line and a box meet in both lists; the line's
                        // turn made the link, so the box's turn skips it. A repeated weak link
                        // would put the same elimination into a finding twice.
                        for (int k = 0; k < kind; ++k) {
                            earlier = earlier || (kinds[a][k] >= 0 && kinds[a][k] == kinds[b][k]);
                        }
                        // Groups that share a cell can both be true through that cell, so they do
                        // not exclude each other.
                        if (!earlier && disjoint(nodes_[a], nodes_[b])) {
                            weak_[a].push_back(b);
                            weak_[b].push_back(a);
                        }
                    }
                }
                addStrong(u, d);
            }
        }
        // Unit links join nodes of one number, so without the links inside cells a chain stays on
        // the number it started with.
        if (!oneNumber_) {
            for (int c = 0; c < cells; ++c) {
                const auto m = static_cast<unsigned>(board_.getCandidates(c));
                // Dropping the lowest bit each time meets every pair once: candidates 2, 3 and 5
                // give 2-3, 2-5 and 3-5.
                for (unsigned a = m; a != 0; a &= a - 1) {
                    for (unsigned b = a & (a - 1); b != 0; b &= b - 1) {
                        const int x = single_[c * (n + 1) + std::countr_zero(a) + 1];
                        const int y = single_[c * (n + 1) + std::countr_zero(b) + 1];
                        weak_[x].push_back(y);
                        weak_[y].push_back(x);
                        if (std::popcount(m) == 2) {
                            strong_[x].push_back(y);
                            strong_[y].push_back(x);
                        }
                    }
                }
            }
        }
        // Weak links are each made once; strong ones may repeat. Both in order, for the search.
        for (std::vector<int>& l : weak_) {
            std::sort(l.begin(), l.end());
        }
        for (std::vector<int>& l : strong_) {
            std::sort(l.begin(), l.end());
            l.erase(std::unique(l.begin(), l.end()), l.end());
        }
    }

    // A state is a node with a truth value, node * 2 for false and node * 2 + 1 for true, so node
    // 5 is state 10 or 11. Strong links lead from false to true, weak links from true to false.
    // The result is empty when no chain within the limit eliminates anything.
    std::optional<PuzzleFinding> search(PuzzleTechnique technique, bool needGroup) const {
        const int count = static_cast<int>(nodes_.size());
        // -2 marks a state not reached and -1 the start; other values are the state before.
        // Lengths count nodes and are read only for states reached in the current pass, so they
        // need no clearing.
        std::vector<int> parent(static_cast<size_t>(count) * 2, -2);
        std::vector<int> length(static_cast<size_t>(count) * 2);
        std::vector<int> queue;
        std::vector<char> seesStart(count);
        std::optional<PuzzleFinding> best;
        // One above the limit, so a state of length 13 may still grow to 14 nodes.
        int bestLength = ChainSearch::MAX_NODES + 1;
        int last = -1;
        for (int a = 0; a < count; ++a) {
            if (strong_[a].empty()) {
                continue;
            }
            // Only what the last search touched is cleared.
            for (int state : queue) {
                parent[state] = -2;
            }
            if (last >= 0) {
                for (int z : weak_[last]) {
                    seesStart[z] = 0;
                }
            }
            last = a;
            for (int z : weak_[a]) {
                seesStart[z] = 1;
            }
            queue.assign(1, a * 2);
            parent[a * 2] = -1;
            length[a * 2] = 1;
            for (size_t head = 0; head < queue.size(); ++head) {
                const int state = queue[head];
                const int at = state / 2;
                if (length[state] + 1 >= bestLength) {
                    break;  // breadth first: every later state is as long
                }
                const bool isTrue = state % 2 == 1;
                for (int next : isTrue ? weak_[at] : strong_[at]) {
                    const int to = next * 2 + (isTrue ? 0 : 1);
                    // The first parent to reach a state is kept, which breadth first makes a
                    // shortest path. The start is not entered again in either state.
                    if (parent[to] != -2 || next == a) {
                        continue;
                    }
                    parent[to] = state;
                    length[to] = length[state] + 1;
                    queue.push_back(to);
                    // Only a true state can end a chain, and only from four nodes on (strong,
                    // weak, strong). A lone strong link is extended but not reported.
                    if (isTrue || length[to] < 4) {
                        continue;
                    }
                    std::vector<std::pair<int, int>> gone;
                    for (int z : weak_[next]) {
                        // A candidate must be weakly linked to both ends. Groups are passed over
                        // because an elimination names one cell.
                        if (seesStart[z] && z != a && nodes_[z].cells.size() == 1) {
                            gone.emplace_back(nodes_[z].cells[0], nodes_[z].number);
                        }
                    }
                    if (gone.empty()) {
                        continue;
                    }
                    std::vector<int> path;
                    // The walk back stops at the start's -1, and s / 2 drops the truth value to
                    // leave the node id.
                    for (int s = to; s >= 0; s = parent[s]) {
                        path.push_back(s / 2);
                    }
                    std::reverse(path.begin(), path.end());
                    bool grouped = false;
                    for (int id : path) {
                        grouped = grouped || nodes_[id].cells.size() > 1;
                    }
                    // The state stays in the queue, so a longer chain through it may still pick up
                    // a group.
                    if (needGroup && !grouped) {
                        continue;
                    }
                    best = make(technique, path, std::move(gone));
                    // From here on only a strictly shorter chain can replace this one, so the
                    // earlier start wins a tie. The break leaves just the inner loop; the length
                    // test then ends the pass at the next state.
                    bestLength = length[to];
                    break;
                }
            }
            // Four nodes is the shortest chain reported, so no later start can beat it.
            if (best && bestLength <= 4) {
                break;
            }
        }
        return best;
    }

private:
    [[nodiscard]] bool has(int c, int d) const {
        return board_.getValue(c) == 0 && (board_.getCandidates(c) & bitOf(d)) != 0;
    }

    int add(ChainNode node) {
        if (node.cells.size() == 1) {
            // Single places are found through single_.
            nodes_.push_back(std::move(node));
            return static_cast<int>(nodes_.size()) - 1;
        }
        std::sort(node.cells.begin(), node.cells.end());
        // The key holds its own copy of the sorted cells, because the node is moved away before
        // the key is stored.
        const auto key = std::make_pair(node.number, node.cells);
        const auto it = ids_.find(key);
        if (it != ids_.end()) {
            return it->second;
        }
        nodes_.push_back(std::move(node));
        ids_.emplace(key, static_cast<int>(nodes_.size()) - 1);
        return static_cast<int>(nodes_.size()) - 1;
    }

    // The id of the node made of exactly these places, -1 when there is none.
    [[nodiscard]] int find(int d, std::vector<int> cells) const {
        if (cells.size() == 1) {
            return single_[cells[0] * (shape_.getSide() + 1) + d];
        }
        std::sort(cells.begin(), cells.end());
        const auto it = ids_.find({d, cells});
        return it == ids_.end() ? -1 : it->second;
    }

    // Every two or more places of a number where a box meets a row or column.
    void addGroups() {
        const int n = shape_.getSide();
        for (int b = 2 * n; b < 3 * n; ++b) {
            for (int d = 1; d <= n; ++d) {
                for (int kind = 0; kind < 2; ++kind) {
                    std::map<int, std::vector<int>> byLine;
                    for (int c : shape_.getUnitCells(b)) {
                        if (has(c, d)) {
                            byLine[shape_.getCellUnit(c, static_cast<SudokuShape::UnitKind>(kind))]
                                .push_back(c);
                        }
                    }
                    for (const auto& [line, places] : byLine) {
                        const int k = static_cast<int>(places.size());
                        // Each mask picks a subset of the places: with three of them, masks 3, 5,
                        // 6 and 7 give three pairs and the triple.
                        for (int mask = 1; mask < (1 << k); ++mask) {
                            if (std::popcount(static_cast<unsigned>(mask)) < 2) {
                                continue;
                            }
                            ChainNode g{{}, d};
                            for (int i = 0; i < k; ++i) {
                                if ((mask >> i & 1) != 0) {
                                    g.cells.push_back(places[i]);
                                }
                            }
                            add(std::move(g));
                        }
                    }
                }
            }
        }
    }

    // A single place has a unit of each kind; a group has only those that all its cells share, its
    // box and its line.
    [[nodiscard]] std::vector<int> unitsOf(const ChainNode& node) const {
        std::vector<int> out;
        for (int kind = 0; kind < 3; ++kind) {
            const auto k = static_cast<SudokuShape::UnitKind>(kind);
            const int u = shape_.getCellUnit(node.cells[0], k);
            if (std::all_of(node.cells.begin(), node.cells.end(),
                            [&](int c) { return shape_.getCellUnit(c, k) == u; })) {
                out.push_back(u);
            }
        }
        return out;
    }

    static bool disjoint(const ChainNode& a, const ChainNode& b) {
        for (int c : a.cells) {
            if (std::find(b.cells.begin(), b.cells.end(), c) != b.cells.end()) {
                return false;
            }
        }
        return true;
    }

    // The places of d in unit u split in two nodes: a strong link between them.
    void addStrong(int u, int d) {
        std::vector<int> places;
        for (int c : shape_.getUnitCells(u)) {
            if (has(c, d)) {
                places.push_back(c);
            }
        }
        if (places.size() < 2) {
            return;
        }
        auto link = [&](const std::vector<int>& a, const std::vector<int>& b) {
            const int x = find(d, a);
            const int y = find(d, b);
            // A side that is no node gives -1 and no link is made, for instance when the rest of a
            // row is spread over two boxes.
            if (x >= 0 && y >= 0) {
                strong_[x].push_back(y);
                strong_[y].push_back(x);
            }
        };
        // The split below would miss two places in the same crossing unit, since the part would
        // hold both and leave no rest.
        if (places.size() == 2) {
            link({places[0]}, {places[1]});
            return;
        }
        // Split by each crossing unit of another kind.
        const int n = shape_.getSide();
        // A box is split by the two line kinds, a line by boxes. On a 9 by 9 board, places at
        // columns 1, 2 and 5 of a row split into the group {1, 2} and the single place 5, which
        // become strongly linked.
        const bool box = u >= 2 * n;
        for (int kind = 0; kind < 3; ++kind) {
            if ((box && kind == 2) || (!box && kind != 2)) {
                continue;
            }
            std::map<int, std::vector<int>> parts;
            for (int c : places) {
                parts[shape_.getCellUnit(c, static_cast<SudokuShape::UnitKind>(kind))].push_back(c);
            }
            for (const auto& [v, part] : parts) {
                std::vector<int> rest;
                for (int c : places) {
                    if (std::find(part.begin(), part.end(), c) == part.end()) {
                        rest.push_back(c);
                    }
                }
                if (!rest.empty()) {
                    link(part, rest);
                }
            }
        }
    }

    // Even positions on the path are the nodes taken as false and go to links; odd ones are taken
    // as true and go to keys. A group adds one entry per cell there, while f.nodes keeps it whole.
    [[nodiscard]] PuzzleFinding make(PuzzleTechnique technique, const std::vector<int>& path,
                                     std::vector<std::pair<int, int>> gone) const {
        PuzzleFinding f;
        f.technique = technique;
        f.eliminations = std::move(gone);
        for (size_t i = 0; i < path.size(); ++i) {
            const ChainNode& node = nodes_[path[i]];
            f.nodes.push_back(node);
            for (int c : node.cells) {
                f.chain.emplace_back(c, node.number);
                (i % 2 == 0 ? f.links : f.keys).emplace_back(c, node.number);
                if (std::find(f.cells.begin(), f.cells.end(), c) == f.cells.end()) {
                    f.cells.push_back(c);
                }
            }
        }
        // 0 means the ends carry different numbers.
        f.number = f.nodes.front().number == f.nodes.back().number ? f.nodes.front().number : 0;
        return f;
    }

    const PuzzleGrader& board_;
    const SudokuShape& shape_;
    bool oneNumber_;
    std::vector<ChainNode> nodes_;
    std::map<std::pair<int, std::vector<int>>, int> ids_;
    std::vector<int> single_;
    std::vector<std::vector<int>> inUnit_;
    // Both link tables are symmetric: a link is stored at each of its two nodes.
    std::vector<std::vector<int>> weak_;
    std::vector<std::vector<int>> strong_;
};

}  // namespace

std::optional<PuzzleFinding> ChainSearch::findGroupedXChain(const PuzzleGrader& board) {
    return Graph(board, true, true).search(PuzzleTechnique::GROUPED_X_CHAIN, true);
}

// Groups may appear but are not required, so a chain of single places counts too.
std::optional<PuzzleFinding> ChainSearch::findAic(const PuzzleGrader& board) {
    return Graph(board, false, true).search(PuzzleTechnique::AIC, false);
}
