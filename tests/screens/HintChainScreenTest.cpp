// The hint's chains and reasons as the play screen shows them: a chain's links drawn on the
// board and walked one a press, a single's earlier eliminations marked, a wrong number's
// chain, and a Korean text; with pictures of a chain on both board sizes, window shapes and
// two themes, written to <build>/screenshots/.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "GameFixture.h"
#include "board/HintLines.h"
#include "core/EntryChecker.h"
#include "core/HintChain.h"
#include "core/StepFinder.h"
#include "core/SudokuSolver.h"
#include "support/HardPuzzles.h"

namespace fs = std::filesystem;

namespace {

// A board reached by the hint finder, steps applied, just before a step it wants.
struct ChainPosition {
    std::string grid;
    std::string answer;
    std::vector<std::pair<int, int>> eliminated;
    PuzzleFinding next;
};

std::optional<ChainPosition> walkTo(const std::string& puzzle, int mode,
                                    const std::function<bool(const PuzzleFinding&)>& want) {
    StepFinder finder(mode);
    if (!finder.setBoard(puzzle)) {
        return std::nullopt;
    }
    finder.setAssumeUnique(true);
    ChainPosition at;
    at.answer = SudokuSolver::solveSudokuPuzzle(puzzle, mode).at(0);
    while (const auto step = finder.findNextStep()) {
        if (want(*step)) {
            at.grid = finder.getBoard().getGridStr();
            at.next = *step;
            return at;
        }
        at.eliminated.insert(at.eliminated.end(), step->eliminations.begin(),
                             step->eliminations.end());
        finder.applyStep(*step);
        if (finder.isFull()) {
            break;
        }
    }
    return std::nullopt;
}

std::vector<std::string> hardPuzzles() {
    std::vector<std::string> out;
    for (const HardPuzzle& p : readHardPuzzles()) {
        out.push_back(p.puzzle);
    }
    return out;
}

const char* const kTwelve =
    "70050600030B6A3000500000000000085200000080901540000400A00970035B00000080C090040000000600"
    "000720A0000A00020050A00078000C0001094C0000000006A0004890";

bool longChain(const PuzzleFinding& f) {
    return f.technique != PuzzleTechnique::FORCING_CHAIN &&
           f.technique != PuzzleTechnique::FORCING_NET &&
           HintChain::links(f, SudokuShape::forMode(MODE_9X9)).size() > HintWording::WALK_LINKS;
}

}  // namespace

class HintChainScreenTest : public GameFixture {
protected:
    // The game on the position, its eliminations as earlier hints left them.
    GameLayer* play(const ChainPosition& at, SUDOKU_MODE mode) {
        GameData::getInstance()->addHint(20);
        GameData::getInstance()->removeUnfinishedGame(mode);
        GameLayer* layer = startGame(mode);
        if (layer == nullptr) {
            return nullptr;
        }
        BoardState state = BoardState::fromData("0#" + at.grid + "#" + at.answer, mode);
        state.apply(state.eliminateMove(at.eliminated, BoardState::Mark::Hint));
        layer->getController().load(state);
        step();
        return layer;
    }

    std::string message() { return game()->getTipsPanel()->getMsg(); }

    std::vector<std::string> buttonTexts() {
        std::vector<std::string> out;
        for (cw::Node* b : game()->getTipsPanel()->getButtons()) {
            std::function<void(cw::Node*)> find = [&](cw::Node* n) {
                if (auto* label = dynamic_cast<cw::Label*>(n)) {
                    out.push_back(label->getString());
                }
                for (const auto& c : n->getChildren()) {
                    find(c.get());
                }
            };
            find(b);
        }
        return out;
    }

    fs::path shoot(const std::string& name) {
        const fs::path dir = fs::path(CW_BINARY_DIR) / "screenshots";
        fs::create_directories(dir);
        const fs::path file = dir / ("chain_" + name + ".png");
        step();
        EXPECT_TRUE(director->saveScreenshot(file.string()));
        return file;
    }

    // Whether the drawn frame shows `color` within a pixel of a point of the board.
    bool drawnAt(const fs::path& picture, const cw::Vec2& boardPoint, const cw::Color4B& color) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(
            IMG_Load(picture.string().c_str()), &SDL_FreeSurface);
        if (!raw) {
            return false;
        }
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pic(
            SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
        const cw::Vec2 world = board()->getBackground()->convertToWorldSpace(boardPoint);
        const float k = director->getPixelsPerUnit();
        const int px = static_cast<int>(world.x * k);
        const int py = pic->h - static_cast<int>(world.y * k);
        for (int y = py - 1; y <= py + 1; ++y) {
            for (int x = px - 1; x <= px + 1; ++x) {
                if (x < 0 || y < 0 || x >= pic->w || y >= pic->h) {
                    continue;
                }
                const auto* p = static_cast<const uint8_t*>(pic->pixels) + y * pic->pitch + x * 4;
                if (std::abs(p[0] - color.r) + std::abs(p[1] - color.g) + std::abs(p[2] - color.b) <
                    40) {
                    return true;
                }
            }
        }
        return false;
    }
};

// A chain longer than one text: nothing drawn on the first rung; on the second the first
// link drawn (from a ringed start) and told, Next adds one link drawn and told a press, the
// last says what the chain proves and leaves Apply; weak links dashed, strong ones solid,
// the candidates taken away crossed; the lines show in the drawn frame; Apply takes the
// candidates away.
TEST_F(HintChainScreenTest, AChainIsDrawnAndWalkedLinkByLink) {
    std::optional<ChainPosition> at;
    for (const std::string& puzzle : hardPuzzles()) {
        if ((at = walkTo(puzzle, MODE_9X9, longChain))) {
            break;
        }
    }
    ASSERT_TRUE(at.has_value());
    GameLayer* layer = play(*at, MODE_9X9);
    ASSERT_NE(layer, nullptr);
    tapItem(layer->getHintButton());
    ASSERT_TRUE(layer->getIsShowHints());
    ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::STEP);
    ASSERT_EQ(layer->getHintLadder()->getStep()->technique, at->next.technique);
    HintLines* lines = board()->getHintLines();
    EXPECT_TRUE(lines == nullptr || lines->getLines().empty());

    tapItem(layer->getHintButton());
    lines = board()->getHintLines();
    ASSERT_NE(lines, nullptr);
    const auto links = HintChain::links(at->next, SudokuShape::forMode(MODE_9X9));
    const size_t total = links.size();
    ASSERT_GT(total, HintWording::WALK_LINKS);
    EXPECT_EQ(lines->getStarts().size(), 1u);
    EXPECT_EQ(lines->getCrosses().size(), at->next.eliminations.size());
    for (size_t k = 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(lines->getLines().size(), k);
        EXPECT_EQ(lines->getLines().back().dashed, links[k - 1].kind == HintChain::Kind::WEAK);
        const std::string said = message();
        EXPECT_NE(said.find("Link " + std::to_string(k) + " of " + std::to_string(total) + ": "),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("\u2026"), std::string::npos);
        if (k < total) {
            EXPECT_EQ(said.find("One of the two ends is true"), std::string::npos) << said;
        }
        if (k < total) {
            EXPECT_EQ(buttonTexts(), (std::vector<std::string>{"Next", "Apply"}));
            game()->getTipsPanel()->pressButton(0);
        } else {
            EXPECT_NE(said.find("One of the two ends is true"), std::string::npos) << said;
            EXPECT_EQ(buttonTexts(), (std::vector<std::string>{"Apply"}));
        }
    }
    // The longest solid line is there in the picture, in the line's colour.
    const HintLines::Line* longest = nullptr;
    float best = 0.f;
    for (const HintLines::Line& l : lines->getLines()) {
        const float d = std::hypot(l.to.x - l.from.x, l.to.y - l.from.y);
        if (!l.dashed && d > best) {
            best = d;
            longest = &l;
        }
    }
    ASSERT_NE(longest, nullptr);
    const fs::path picture = shoot("walked_9x9");
    EXPECT_TRUE(drawnAt(picture, lines->getMiddle(*longest), lines->getLineColor()));

    game()->getTipsPanel()->pressButton(0);  // Apply
    step();
    EXPECT_FALSE(layer->getIsShowHints());
    EXPECT_TRUE(board()->getHintLines()->getLines().empty());
    for (const auto& [cell, number] : at->next.eliminations) {
        EXPECT_NE(layer->getController().getState().getEliminationMark(cell, number),
                  BoardState::Mark::None);
    }
}

// A naked single whose other numbers earlier hints took away: the first rung names its box
// and leaves the selection; the second says which numbers the units hold and which earlier
// steps ruled out, and marks those crossed in the cell beside its number.
TEST_F(HintChainScreenTest, ANakedSingleAfterEliminationsNamesAndMarksThem) {
    const SudokuShape& shape = SudokuShape::forMode(MODE_9X9);
    std::optional<ChainPosition> at;
    std::vector<int> ruled;
    for (const std::string& puzzle : hardPuzzles()) {
        at = walkTo(puzzle, MODE_9X9, [&](const PuzzleFinding& f) {
            return f.technique == PuzzleTechnique::NAKED_SINGLE;
        });
        if (!at) {
            continue;
        }
        ruled.clear();
        for (int k = 1; k <= 9; ++k) {
            bool held = false;
            for (int p : shape.getPeers(at->next.cells[0])) {
                held = held || at->grid[p] == static_cast<char>('0' + k);
            }
            if (!held && k != at->next.number) {
                ruled.push_back(k);
            }
        }
        if (!ruled.empty()) {
            break;
        }
        at.reset();
    }
    ASSERT_TRUE(at.has_value());
    const int cell = at->next.cells[0];
    GameLayer* layer = play(*at, MODE_9X9);
    ASSERT_NE(layer, nullptr);
    board()->selectGridNode(-1);
    tapItem(layer->getHintButton());
    ASSERT_EQ(layer->getHintLadder()->getStep()->technique, PuzzleTechnique::NAKED_SINGLE);
    const int box = shape.getCellUnit(cell, SudokuShape::UNIT_GROUP) - 18;
    EXPECT_NE(message().find("Look at box " + std::to_string(box + 1) + ":"), std::string::npos)
        << message();
    EXPECT_EQ(message().find("R" + std::to_string(cell / 9 + 1) + "C"), std::string::npos);
    EXPECT_EQ(board()->getSelectedGridIndex(), -1);

    tapItem(layer->getHintButton());
    EXPECT_EQ(board()->getSelectedGridIndex(), cell);
    EXPECT_NE(message().find("earlier steps ruled out"), std::string::npos) << message();
    const std::vector<int>& marks = board()->getGridNode(cell)->getHintMarks();
    ASSERT_EQ(marks.size(), 9u);
    EXPECT_EQ(marks[at->next.number - 1], HINT_MARK_KEY);
    for (int k : ruled) {
        EXPECT_EQ(marks[k - 1], HINT_MARK_GONE) << k;
    }
    EXPECT_EQ(board()->getHintLines()->getCrosses().size(), ruled.size());
    EXPECT_TRUE(board()->getHintLines()->getLines().empty());
    shoot("naked_single_ruled");
}

// A wrong number shown wrong by the placements that follow from it: named with every
// placement, the chain drawn from the wrong cell, and erased by the panel's button.
TEST_F(HintChainScreenTest, AWrongNumberWhoseReasonIsAChain) {
    GameLayer* layer = startGame(MODE_9X9, 0, DIFFICULTY_HARD);
    ASSERT_NE(layer, nullptr);
    const BoardState& state = layer->getController().getState();
    const std::string grid = state.gridString();
    const std::string answer = state.answerString();
    int cell = -1;
    int wrong = 0;
    std::optional<EntryProblem> problem;
    for (int c = 0; c < 81 && cell < 0; ++c) {
        for (int k = 1; k <= 9 && grid[c] == '0' && cell < 0; ++k) {
            std::string board = grid;
            board[c] = static_cast<char>('0' + k);
            problem = EntryChecker::check(board, answer, MODE_9X9);
            if (problem && problem->reason == EntryProblem::Reason::CHAIN &&
                problem->chain.size() >= 2) {
                cell = c;
                wrong = k;
            }
        }
    }
    ASSERT_GE(cell, 0);
    enter(cell, wrong);
    tapItem(layer->getHintButton());
    ASSERT_TRUE(layer->getIsShowHints());
    ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::WRONG_NUMBER);
    const std::string said = message();
    EXPECT_NE(said.find("is not right"), std::string::npos) << said;
    for (size_t i = 1; i < problem->chain.size(); ++i) {
        const auto [c, k] = problem->chain[i];
        EXPECT_NE(said.find("R" + std::to_string(c / 9 + 1) + "C" + std::to_string(c % 9 + 1) +
                            " would be " + std::to_string(k)),
                  std::string::npos)
            << said;
    }
    HintLines* lines = board()->getHintLines();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getLines().size(), problem->chain.size() - 1);
    ASSERT_EQ(lines->getStarts().size(), 1u);
    // From the wrong number's cell, ringed; each placement marked where it would go.
    const cw::Vec2 start = board()->getGridNode(cell)->getPosition();
    EXPECT_NEAR(lines->getStarts()[0].centre.x, start.x, 0.01f);
    EXPECT_NEAR(lines->getStarts()[0].centre.y, start.y, 0.01f);
    for (size_t i = 1; i < problem->chain.size(); ++i) {
        const auto [c, k] = problem->chain[i];
        const std::vector<int>& marks = board()->getGridNode(c)->getHintMarks();
        ASSERT_EQ(marks.size(), 9u);
        EXPECT_EQ(marks[k - 1], HINT_MARK_LINK);
    }
    shoot("wrong_number_chain");
    game()->getTipsPanel()->pressButton(0);  // Erase
    step();
    EXPECT_EQ(layer->getController().getState().getNumber(cell), 0);
}

// Notes that leave out the cell's answer: the first rung names the cell, not the number;
// Show marks what the cell can still hold and says so; Apply puts the answer back in the
// notes. A note of a number the row holds is named with the row, and Apply takes it away.
TEST_F(HintChainScreenTest, NotesLeavingOutTheAnswerShowTheCandidates) {
    GameLayer* layer = startGame(MODE_9X9);
    ASSERT_NE(layer, nullptr);
    BoardState state = layer->getController().getState();
    const int cell = emptyCells().front();
    const int answer = answerOf(cell);
    const unsigned candidates = state.getCandidates(cell);
    int other = 0;
    for (int k = 1; k <= 9 && other == 0; ++k) {
        other = k != answer && (candidates & (1u << (k - 1))) != 0 ? k : 0;
    }
    ASSERT_GT(other, 0);
    state.apply(state.noteMove(cell, other, true));
    layer->getController().load(state);
    step();
    tapItem(layer->getHintButton());
    ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::WRONG_NOTES);
    const std::string name =
        "R" + std::to_string(cell / 9 + 1) + "C" + std::to_string(cell % 9 + 1);
    EXPECT_EQ(message(), "Your notes in " + name + " leave out a possible number.");
    EXPECT_EQ(buttonTexts(), (std::vector<std::string>{"Show", "Apply"}));
    tapItem(layer->getHintButton());
    EXPECT_NE(message().find("The numbers that can still go in " + name + ": "), std::string::npos)
        << message();
    const std::vector<int>& marks = board()->getGridNode(cell)->getHintMarks();
    ASSERT_EQ(marks.size(), 9u);
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(marks[k - 1],
                  (candidates & (1u << (k - 1))) != 0 ? HINT_MARK_KEY : HINT_MARK_NONE)
            << k;
    }
    game()->getTipsPanel()->pressButton(0);  // Apply
    step();
    EXPECT_TRUE(board()->getGridNode(cell)->getNoteNum(answer));

    // A note of a number its row already holds.
    int held = 0;
    for (int c = (cell / 9) * 9; c < (cell / 9) * 9 + 9 && held == 0; ++c) {
        held = layer->getController().getState().getNumber(c);
    }
    ASSERT_GT(held, 0);
    state = layer->getController().getState();
    state.apply(state.noteMove(cell, held, true));
    layer->getController().load(state);
    step();
    tapItem(layer->getHintButton());
    ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::WRONG_NOTES);
    EXPECT_NE(message().find("your note " + std::to_string(held) + " cannot be right"),
              std::string::npos)
        << message();
    EXPECT_EQ(buttonTexts(), (std::vector<std::string>{"Apply"}));
    game()->getTipsPanel()->pressButton(0);
    step();
    EXPECT_FALSE(board()->getGridNode(cell)->getNoteNum(held));
}

// In Korean a link's text takes each particle by the word before it: after a cell name
// (ending in a consonant) and after a number, each in the form it needs, never both forms.
TEST_F(HintChainScreenTest, AKoreanChainTextChoosesEachParticle) {
    useLanguage("ko");
    std::optional<ChainPosition> at;
    for (const std::string& puzzle : hardPuzzles()) {
        if ((at = walkTo(puzzle, MODE_9X9, longChain))) {
            break;
        }
    }
    ASSERT_TRUE(at.has_value());
    GameLayer* layer = play(*at, MODE_9X9);
    ASSERT_NE(layer, nullptr);
    tapItem(layer->getHintButton());
    tapItem(layer->getHintButton());
    const auto links = HintChain::links(at->next, SudokuShape::forMode(MODE_9X9));
    // Digits read 일 이 삼 사 오 육 칠 팔 구: a final consonant after 1, 3, 6, 7 and 8.
    auto consonant = [](int k) { return k == 1 || k == 3 || k == 6 || k == 7 || k == 8; };
    for (size_t k = 0; k < links.size(); ++k) {
        const std::string said = message();
        SCOPED_TRACE(said);
        for (const char* both : {"(는)", "(가)", "(이)", "(를)"}) {
            EXPECT_EQ(said.find(both), std::string::npos) << both;
        }
        // Every cell name ends in 열 (a consonant): 은, never 는.
        EXPECT_NE(said.find("열은 "), std::string::npos);
        EXPECT_EQ(said.find("열는 "), std::string::npos);
        const HintChain::Link& link = links[k];
        if (link.kind == HintChain::Kind::STRONG) {
            // "... is not k": 이 after a consonant, 가 after a vowel.
            const int n = link.from.number;
            EXPECT_NE(said.find(std::to_string(n) + (consonant(n) ? "이 아니므로" : "가 아니므로")),
                      std::string::npos);
        } else if (link.kind == HintChain::Kind::WEAK) {
            const int n = link.to.number;
            EXPECT_NE(said.find(std::to_string(n) + (consonant(n) ? "이 아닙니다" : "가 아닙니다")),
                      std::string::npos);
        }
        if (k == 0) {
            shoot("korean");
        }
        if (k + 1 < links.size()) {
            game()->getTipsPanel()->pressButton(0);
        }
    }
    useLanguage("en");
}

// Pictures of a chain walked halfway on 9x9 and on 12x12, on a phone, a tablet and a
// landscape window, in two themes.
TEST_F(HintChainScreenTest, PicturesOfAChainOnEveryWindowShape) {
    std::optional<ChainPosition> nine;
    for (const std::string& puzzle : hardPuzzles()) {
        if ((nine = walkTo(puzzle, MODE_9X9, longChain))) {
            break;
        }
    }
    const std::optional<ChainPosition> twelve =
        walkTo(kTwelve, MODE_12X12, [](const PuzzleFinding& f) {
            return f.technique != PuzzleTechnique::FORCING_CHAIN &&
                   f.technique != PuzzleTechnique::FORCING_NET &&
                   HintChain::links(f, SudokuShape::forMode(MODE_12X12)).size() >
                       HintWording::WALK_LINKS;
        });
    ASSERT_TRUE(nine.has_value());
    ASSERT_TRUE(twelve.has_value());
    const struct {
        const char* name;
        int width;
        int height;
        bool pad;
    } shapes[] = {
        {"phone", 540, 1170, false}, {"tablet", 900, 1200, true}, {"landscape", 1400, 1000, false}};
    for (const auto& shape : shapes) {
        for (int theme : {0, 3}) {
            for (const auto& [mode, at] : std::vector<std::pair<SUDOKU_MODE, const ChainPosition*>>{
                     {MODE_9X9, &*nine}, {MODE_12X12, &*twelve}}) {
                const std::string name = std::string(shape.name) + "_theme" +
                                         std::to_string(theme) +
                                         (mode == MODE_9X9 ? "_9x9" : "_12x12");
                SCOPED_TRACE(name);
                director->setFrameSize(shape.width, shape.height);
                hostQuery("isPad", shape.pad);
                GameData::getInstance()->setThemeId(theme);
                GameLayer* layer = play(*at, mode);
                ASSERT_NE(layer, nullptr);
                tapItem(layer->getHintButton());
                tapItem(layer->getHintButton());
                for (int k = 0; k < 3; ++k) {
                    game()->getTipsPanel()->pressButton(0);
                }
                shoot(name);
                EXPECT_EQ(board()->getHintLines()->getLines().size(), 4u);
                tap(cw::Vec2(5.f, 5.f));
                step();
            }
        }
    }
    // A trial (a forcing chain or net), on a phone, half walked where it is long.
    std::optional<ChainPosition> trial;
    for (const std::string& puzzle : hardPuzzles()) {
        if ((trial = walkTo(puzzle, MODE_9X9, [](const PuzzleFinding& f) {
                 return (f.technique == PuzzleTechnique::FORCING_CHAIN ||
                         f.technique == PuzzleTechnique::FORCING_NET) &&
                        HintChain::links(f, SudokuShape::forMode(MODE_9X9)).size() >= 4;
             }))) {
            break;
        }
    }
    ASSERT_TRUE(trial.has_value());
    director->setFrameSize(540, 1170);
    hostQuery("isPad", false);
    GameData::getInstance()->setThemeId(0);
    GameLayer* layer = play(*trial, MODE_9X9);
    ASSERT_NE(layer, nullptr);
    tapItem(layer->getHintButton());
    tapItem(layer->getHintButton());
    const size_t length = layer->getHintLadder()->walkLength();
    for (size_t k = 1; k < length / 2; ++k) {
        game()->getTipsPanel()->pressButton(0);
    }
    EXPECT_FALSE(board()->getHintLines()->getLines().empty());
    shoot("phone_trial");
}
