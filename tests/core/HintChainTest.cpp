#include <gtest/gtest.h>

#include "core/HintChain.h"
#include "core/HintLadder.h"
#include "core/StepFinder.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"
#include "support/HardPuzzles.h"

namespace {

using LinkKind = HintChain::Kind;

bool sameUnit(const SudokuShape& shape, const std::vector<int>& a, const std::vector<int>& b) {
    for (int kind = 0; kind < 3; ++kind) {
        const auto k = static_cast<SudokuShape::UnitKind>(kind);
        const int unit = shape.getCellUnit(a.at(0), k);
        bool all = true;
        for (const auto* cells : {&a, &b}) {
            for (int c : *cells) {
                all = all && shape.getCellUnit(c, k) == unit;
            }
        }
        if (all) {
            return true;
        }
    }
    return false;
}

// Whether placing `cause` takes one of the other numbers from `to`'s cell, or `to`'s number
// from another of its places in a unit of its cell: a reason `to` is forced.
bool forces(const PuzzleGrader& board, const ChainNode& cause, const ChainNode& to) {
    const SudokuShape& shape = board.getShape();
    const int p = cause.cells.at(0);
    const int c = to.cells.at(0);
    auto sees = [&](int a, int b) { return a != b && sameUnit(shape, {a}, {b}); };
    auto holds = [&](int cell, int number) {
        return board.getValue(cell) == 0 && (board.getCandidates(cell) & (1 << (number - 1))) != 0;
    };
    if (cause.number != to.number && sees(p, c) && holds(c, cause.number)) {
        return true;
    }
    for (int kind = 0; kind < 3; ++kind) {
        for (int other :
             shape.getUnitCells(shape.getCellUnit(c, static_cast<SudokuShape::UnitKind>(kind)))) {
            if (other != c && holds(other, to.number) &&
                (other == p || (cause.number == to.number && sees(p, other)))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Every chain the finder gives on hard boards becomes links that hold on the board it was
// found on: each strong or weak link joins one number in one unit (or two numbers of one
// cell), each link starts where the one before ended, and the start is the node the step
// supposes false (the trial's premise). A trial's placement is drawn from an earlier one
// that forced it (took one of its cell's other numbers or one of the number's other places),
// which is often not the one told just before.
TEST(HintChainTest, LinksJoinEachChainsNodesInOrder) {
    std::vector<std::string> puzzles;
    for (const HardPuzzle& p : readHardPuzzles()) {
        puzzles.push_back(p.puzzle);
    }
    ASSERT_FALSE(puzzles.empty());
    const SudokuShape& shape = SudokuShape::forMode(MODE_9X9);
    std::map<PuzzleTechnique, int> seen;
    int trialLinks = 0;
    int trialLinksNotBefore = 0;  // drawn from other than the placement told just before
    for (const std::string& puzzle : puzzles) {
        StepFinder finder(MODE_9X9);
        ASSERT_TRUE(finder.setBoard(puzzle));
        finder.setAssumeUnique(true);
        while (const auto step = finder.findNextStep()) {
            const auto links = HintChain::links(*step, shape);
            if (!links.empty()) {
                ++seen[step->technique];
            }
            for (size_t i = 0; i < links.size(); ++i) {
                const HintChain::Link& l = links[i];
                SCOPED_TRACE(static_cast<int>(step->technique));
                ASSERT_FALSE(l.from.cells.empty());
                ASSERT_FALSE(l.to.cells.empty());
                if (l.kind == LinkKind::THEN) {
                    // Drawn from a placement told before it that forced it.
                    ASSERT_FALSE(l.cause.cells.empty());
                    bool before = false;
                    for (size_t j = 0; j <= i && !before; ++j) {
                        before = links[j].from == l.cause || (j < i && links[j].to == l.cause);
                    }
                    EXPECT_TRUE(before);
                    EXPECT_TRUE(forces(finder.getBoard(), l.cause, l.to))
                        << l.cause.cells[0] << "=" << l.cause.number << " -> " << l.to.cells[0]
                        << "=" << l.to.number;
                    ++trialLinks;
                    trialLinksNotBefore += l.cause == l.from ? 0 : 1;
                    continue;
                }
                EXPECT_EQ(l.kind, i % 2 == 0 ? LinkKind::STRONG : LinkKind::WEAK);
                if (l.from.number == l.to.number) {
                    EXPECT_TRUE(sameUnit(shape, l.from.cells, l.to.cells));
                } else {
                    EXPECT_EQ(l.from.cells, l.to.cells);
                    EXPECT_EQ(l.from.cells.size(), 1u);
                }
                for (const ChainNode* n : {&l.from, &l.to}) {
                    for (int c : n->cells) {
                        EXPECT_NE(finder.getBoard().getCandidates(c) & (1 << (n->number - 1)), 0);
                    }
                }
                if (i > 0) {
                    EXPECT_EQ(links[i - 1].to, l.from);
                }
            }
            if (step->technique == PuzzleTechnique::FORCING_CHAIN && !links.empty()) {
                EXPECT_EQ(links[0].from,
                          (ChainNode{{step->keys.at(0).first}, step->keys.at(0).second}));
            }
            finder.applyStep(*step);
            if (finder.isFull()) {
                break;
            }
        }
    }
    for (PuzzleTechnique t :
         {PuzzleTechnique::XY_WING, PuzzleTechnique::W_WING, PuzzleTechnique::SKYSCRAPER,
          PuzzleTechnique::TWO_STRING_KITE, PuzzleTechnique::XY_CHAIN, PuzzleTechnique::AIC,
          PuzzleTechnique::FORCING_CHAIN}) {
        EXPECT_GT(seen[t], 0) << static_cast<int>(t);
    }
    EXPECT_GT(trialLinksNotBefore, 0);
    EXPECT_LT(trialLinksNotBefore, trialLinks);
}

// A chain too long for one text, climbed as the play screen does: the second rung shows the
// first link drawn and told, each walk one more, the last one what the chain proves; then
// the walk is over and the hint applies.
TEST(HintChainTest, ALongChainIsWalkedLinkByLink) {
    const auto keys =
        HintWording(MODE_9X9, [](const std::string& key) { return key + "(%s,%s,%s,%s)"; });
    bool walked = false;
    for (const HardPuzzle& hard : readHardPuzzles()) {
        if (walked) {
            break;
        }
        const std::string& puzzle = hard.puzzle;
        HintLadder::Position p;
        p.mode = MODE_9X9;
        p.grid = puzzle;
        p.answer = SudokuSolver::solveSudokuPuzzle(puzzle, MODE_9X9).at(0);
        for (int hint = 0; hint < 400 && p.grid != p.answer && !walked; ++hint) {
            HintLadder ladder = HintLadder::find(p);
            ASSERT_TRUE(ladder.getKind() == HintLadder::Kind::STEP ||
                        ladder.getKind() == HintLadder::Kind::NO_STEP);
            EXPECT_TRUE(ladder.getDrawnLinks().empty());  // nothing drawn on the first rung
            ladder.show();
            const size_t length = ladder.walkLength();
            if (length > 0) {
                walked = true;
                EXPECT_GT(length, HintWording::WALK_LINKS);
                std::vector<std::string> said;
                for (size_t k = 1; k <= length; ++k) {
                    ASSERT_EQ(ladder.getDrawnLinks().size(), k);
                    said.push_back(ladder.getMessage(keys));
                    EXPECT_EQ(said.back().rfind("hint_walk_step(" + std::to_string(k) + "," +
                                                    std::to_string(length) + ",",
                                                0),
                              0u)
                        << said.back();
                    EXPECT_EQ(ladder.canWalk(), k < length);
                    ladder.walk();
                }
                // What the chain proves comes after its last link only.
                for (const char* end : {"hint_walk_end", "hint_so_not", "hint_why_forcing"}) {
                    EXPECT_EQ(said.front().find(end), std::string::npos) << said.front();
                }
                EXPECT_TRUE(said.back().find("hint_walk_end") != std::string::npos ||
                            said.back().find("hint_so_not") != std::string::npos ||
                            said.back().find("hint_why_forcing") != std::string::npos)
                    << said.back();
                EXPECT_EQ(ladder.getDrawnLinks().size(), length);
            } else {
                EXPECT_FALSE(ladder.canWalk());
            }
            for (const auto& [cell, number] : ladder.getChange().place) {
                p.grid[cell] = SudokuUtils::convertSudokuNumToStr(number)[0];
            }
            p.eliminated.insert(p.eliminated.end(), ladder.getChange().eliminate.begin(),
                                ladder.getChange().eliminate.end());
        }
    }
    EXPECT_TRUE(walked);
}
