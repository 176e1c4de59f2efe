#include "core/HintChain.h"

#include <algorithm>

namespace {

ChainNode chainNodeOf(int cell, int number) { return ChainNode{{cell}, number}; }

// Strong, weak, strong... through the nodes.
std::vector<HintChain::Link> alternatingLinks(const std::vector<ChainNode>& nodes) {
    std::vector<HintChain::Link> out;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        out.push_back({nodes[i],
                       nodes[i + 1],
                       i % 2 == 0 ? HintChain::Kind::STRONG : HintChain::Kind::WEAK,
                       {}});
    }
    return out;
}

// Consecutive placements of a trial, each drawn from its cause (an index into the chain,
// one per entry; none given: the one before); (-1, 0) starts the next branch.
std::vector<HintChain::Link> trialLinks(const std::vector<std::pair<int, int>>& chain,
                                        const std::vector<int>& causes) {
    std::vector<HintChain::Link> out;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        if (chain[i].first >= 0 && chain[i + 1].first >= 0) {
            HintChain::Link link{chainNodeOf(chain[i].first, chain[i].second),
                                 chainNodeOf(chain[i + 1].first, chain[i + 1].second),
                                 HintChain::Kind::THEN,
                                 {}};
            const int cause = causes.size() == chain.size() ? causes[i + 1] : -1;
            if (cause >= 0 && cause <= static_cast<int>(i) && chain[cause].first >= 0) {
                link.cause = chainNodeOf(chain[cause].first, chain[cause].second);
            }
            out.push_back(std::move(link));
        }
    }
    return out;
}

// The other number of a two-number cell among the step's candidates, 0 when none.
int otherCandidate(const PuzzleFinding& step, int cell, int number) {
    for (const auto* marks : {&step.keys, &step.links}) {
        for (const auto& [c, k] : *marks) {
            if (c == cell && k != number) {
                return k;
            }
        }
    }
    return 0;
}

}  // namespace

std::vector<HintChain::Link> HintChain::links(const PuzzleFinding& step, const SudokuShape& shape) {
    const std::vector<int>& c = step.cells;
    const int d = step.number;
    auto sees = [&](int a, int b) {
        for (int kind = 0; kind < 3; ++kind) {
            const auto k = static_cast<SudokuShape::UnitKind>(kind);
            if (a != b && shape.getCellUnit(a, k) == shape.getCellUnit(b, k)) {
                return true;
            }
        }
        return false;
    };
    switch (step.technique) {
        case PuzzleTechnique::X_CHAIN:
        case PuzzleTechnique::SKYSCRAPER:
        case PuzzleTechnique::TWO_STRING_KITE: {
            if (step.chain.size() < 2) {
                return {};
            }
            std::vector<ChainNode> nodes;
            for (const auto& [cell, k] : step.chain) {
                nodes.push_back(chainNodeOf(cell, k));
            }
            return alternatingLinks(nodes);
        }
        case PuzzleTechnique::XY_CHAIN: {
            // Pairs (cell, the number it is not), (cell, the one it is left with).
            std::vector<ChainNode> nodes;
            for (const auto& [cell, k] : step.chain) {
                nodes.push_back(chainNodeOf(cell, k));
            }
            return alternatingLinks(nodes);
        }
        case PuzzleTechnique::GROUPED_X_CHAIN:
        case PuzzleTechnique::AIC:
            return alternatingLinks(step.nodes);
        case PuzzleTechnique::W_WING: {
            // {end, end, link, link}: the ends hold x and y, the link cells are x's only two
            // places in their unit, the first seeing the first end.
            if (c.size() < 4 || step.keys.empty()) {
                return {};
            }
            const int x = step.keys[0].second;
            return alternatingLinks({chainNodeOf(c[0], d), chainNodeOf(c[0], x),
                                     chainNodeOf(c[2], x), chainNodeOf(c[3], x),
                                     chainNodeOf(c[1], x), chainNodeOf(c[1], d)});
        }
        case PuzzleTechnique::XY_WING: {
            // {pivot, pincer, pincer}: z, the eliminated number, at both pincers.
            if (c.size() < 3) {
                return {};
            }
            const int x = otherCandidate(step, c[1], d);
            const int y = otherCandidate(step, c[2], d);
            if (x == 0 || y == 0 || !sees(c[0], c[1]) || !sees(c[0], c[2])) {
                return {};
            }
            return alternatingLinks({chainNodeOf(c[1], d), chainNodeOf(c[1], x),
                                     chainNodeOf(c[0], x), chainNodeOf(c[0], y),
                                     chainNodeOf(c[2], y), chainNodeOf(c[2], d)});
        }
        case PuzzleTechnique::FORCING_CHAIN:
        case PuzzleTechnique::FORCING_NET:
            return trialLinks(step.chain, step.causes);
        default:
            return {};
    }
}

std::vector<HintChain::Link> HintChain::links(const EntryProblem& problem) {
    return problem.isNote ? std::vector<HintChain::Link>()
                          : trialLinks(problem.chain, problem.chainCauses);
}
