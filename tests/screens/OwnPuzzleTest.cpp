// A puzzle typed on the solver screen and played: Play opens it on the play screen with the
// typed numbers as givens, graded, with hints and mistakes against its answer, its own saved
// game (asked before another typed puzzle replaces it) and no trace in the levels' figures.
#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/GameCode.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/JavaBridge.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/MessageToast.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "screens/MenuLayer.h"
#include "screens/MenuScene.h"
#include "screens/SolverLayer.h"
#include "screens/SolverScene.h"

namespace {

// Both strings read the 4x4 board row by row, with 0 for an empty cell. The first row 4030 becomes
// 4231 in the answer, and the third row 2403 becomes 2413. Seven cells are empty. The two must be
// changed together, because the tests compare them index by index.
constexpr const char* kPuzzle = "4030030024030124";
constexpr const char* kAnswer = "4231134224133124";

class OwnPuzzleTest : public GameFixture {
protected:
    // Reports a failed create with EXPECT and a null return, since ASSERT cannot be used in a
    // function that returns a value. The returned layer belongs to its scene, so the pointer must
    // not be used after the next scene change.
    SolverLayer* openSolver(SUDOKU_MODE mode = MODE_4X4) {
        cw::RefPtr<SolverScene> scene = SolverScene::create(mode);
        EXPECT_TRUE(scene);
        if (!scene) {
            return nullptr;
        }
        showScene(scene, 2);
        return scene->getSolverLayer();
    }
    // Null when the running scene is not a solver screen, so a non-null check also proves which
    // screen is shown.
    [[nodiscard]] SolverLayer* solver() const {
        auto* scene = dynamic_cast<SolverScene*>(director->getRunningScene());
        return scene != nullptr ? scene->getSolverLayer() : nullptr;
    }
    // Pastes the puzzle on a fresh solver screen and presses Play.
    void playTyped(const std::string& puzzle) {
        // Each call opens a new solver scene, so nothing typed earlier is left over. The ASSERTs
        // below only leave this helper, not the calling test, which is why callers check game() or
        // solver() straight afterwards.
        SolverLayer* layer = openSolver();
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(layer->pasteText(puzzle));
        tapItem(layer->getPlayButton());
        step(2);
    }
    // Texts are listed in the order of the scene's children, and callers take the last one as the
    // newest toast.
    [[nodiscard]] std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (MessageToast* toast : sceneChildren<MessageToast>()) {
            out.push_back(toast->getLabel()->getString());
        }
        return out;
    }
    // Looks the expected text up by its key, so the tests compare with what the text manager gives
    // and hold no wording of their own.
    static std::string text(const char* key) {
        return ZnTextManager::getInstance()->getStringByName(key);
    }
    // Adds up the 4x4 game counts of every difficulty, so a typed puzzle wrongly counted under any
    // grade would show in the sum.
    [[nodiscard]] int levelGames() const {
        int games = 0;
        for (int d = 0; d < GameData::DIFFICULTY_COUNT; ++d) {
            games += GameData::getInstance()->getGameCount(MODE_4X4, d);
        }
        return games;
    }
};

TEST_F(OwnPuzzleTest, ATypedPuzzleIsPlayedToAWinWithAHintAndAMistake) {
    GameData* data = GameData::getInstance();
    // Level position and hint count are read before play, as the later checks compare against
    // them: the position must be unchanged and the hint count lower.
    const int levelIndex = data->getLevelIndex(MODE_4X4, 0);
    const int hints = data->getHintCount();
    playTyped(kPuzzle);
    GameLayer* layer = game();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isOwnGame());
    EXPECT_EQ(layer->getSudokuMode(), MODE_4X4);
    // The typed numbers are the givens, the answer is the puzzle's.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const GridNode* cell = board()->getGridNode(i);
        // A typed digit must be locked and a 0 must be open to entry. Index 0 holds '4', so it is
        // a given; index 1 holds '0', so it is editable and its answer is 2.
        EXPECT_EQ(cell->getIsEditable(), kPuzzle[i] == '0');
        EXPECT_EQ(cell->getAnswerNum(), kAnswer[i] - '0');
    }
    ASSERT_NE(layer->getLevelLabel(), nullptr);
    // The label joins the own-puzzle title with the grade worked out for the typed numbers, which
    // is easy for this puzzle.
    EXPECT_EQ(layer->getLevelLabel()->getString(),
              text("str_own_puzzle") + " · " + text("mode_easy"));

    // A mistake is made before any hint is asked for, so the hint button has something to clear
    // first.
    const int wrongCell = emptyCells().front();
    enter(wrongCell, wrongFor(wrongCell));
    EXPECT_EQ(layer->getErrorCount(), 1);
    EXPECT_EQ(layer->getErrorLabel()->getString(), "1/5");

    // The wrong number comes first and goes; then a step is looked at, shown and applied.
    for (int press = 0; press < 4 && board()->getGridNode(wrongCell)->getGridNum() != 0; ++press) {
        // The loop stops as soon as the cell is empty again. The limit of four presses keeps a
        // hint that never clears it from looping forever; the check after the loop then fails.
        tapItem(layer->getHintButton());
    }
    EXPECT_EQ(board()->getGridNode(wrongCell)->getGridNum(), 0);
    // Closes whatever hint is still open, so the three presses below start from the first stage.
    layer->hideSudokuHints();
    // With the wrong number gone, all seven open cells are empty again, and one applied hint must
    // leave six.
    const size_t emptyBefore = emptyCells().size();
    for (int press = 0; press < 3; ++press) {
        tapItem(layer->getHintButton());
    }
    EXPECT_FALSE(layer->getIsShowHints());
    EXPECT_EQ(emptyCells().size(), emptyBefore - 1);
    EXPECT_LT(data->getHintCount(), hints);
    // The game is kept in its own slot, the levels' slot stays empty.
    stepSeconds(GameLayer::SAVE_INTERVAL_SECONDS + 0.05f);
    // The wait just past the save interval lets the running game save itself without leaving the
    // screen.
    EXPECT_FALSE(data->getOwnGame(MODE_4X4).text.empty());
    EXPECT_TRUE(data->getUnfinishedGame(MODE_4X4).empty());

    // Fills the cells the hint left open with their answers, which completes the board and wins
    // the game.
    for (int cell : emptyCells()) {
        enter(cell, answerOf(cell));
    }
    stepSeconds(1.2f);
    // The panel is looked for only after the wait above, because it does not have to be there at
    // the moment of the last entry.
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    EXPECT_TRUE(sceneChildren<GameOverPanel>().front()->isSuccess());
    // No level list and no statistics count it.
    EXPECT_EQ(levelGames(), 0);
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, 0), levelIndex);
    // Winning also clears the puzzle's own slot, so a finished game is not offered again.
    EXPECT_TRUE(data->getOwnGame(MODE_4X4).text.empty());
}

TEST_F(OwnPuzzleTest, TheSavedGameComesBackAndAnotherPuzzleAsksFirst) {
    GameData* data = GameData::getInstance();
    playTyped(kPuzzle);
    ASSERT_NE(game(), nullptr);
    // One correct entry is enough to tell a resumed game from a fresh one.
    const int cell = emptyCells().front();
    enter(cell, answerOf(cell));
    // Leaves by the back button without waiting for the save interval; the slot must be filled by
    // the time the solver screen is back.
    tapItem(game()->getBackButton());
    step(2);
    ASSERT_NE(solver(), nullptr);
    ASSERT_FALSE(data->getOwnGame(MODE_4X4).text.empty());

    // The same puzzle again: the game goes on where it was left.
    playTyped(kPuzzle);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), answerOf(cell));
    // The move list returns along with the number on the board, so the resumed game still knows
    // its one entry.
    EXPECT_EQ(game()->getActionRecords().size(), 1u);

    // Another puzzle: asked first; Cancel keeps the solver screen and the saved game.
    const std::string other = "0030030024030124";
    // The other puzzle differs from the first only in its first cell, where the given 4 is blank.
    // The saved text is kept to prove that asking alone changes nothing.
    const std::string saved = data->getOwnGame(MODE_4X4).text;
    playTyped(other);
    ASSERT_EQ(sceneChildren<CommonConfirmPanel>().size(), 1u);
    EXPECT_EQ(sceneChildren<CommonConfirmPanel>().front()->getMessageLabel()->getString(),
              text("str_own_replace"));
    // The back key stands for Cancel here: the question closes and the typed puzzle stays on the
    // solver screen.
    backKey();
    step(2);
    ASSERT_NE(solver(), nullptr);
    EXPECT_EQ(data->getOwnGame(MODE_4X4).text, saved);
    // Play is pressed again without pasting, so the question must come a second time; this time it
    // is confirmed.
    tapItem(solver()->getPlayButton());
    ASSERT_EQ(sceneChildren<CommonConfirmPanel>().size(), 1u);
    tapItem(sceneChildren<CommonConfirmPanel>().front()->getConfirmButton());
    step(2);
    ASSERT_NE(game(), nullptr);
    // Cell 0 is a locked 4 in the saved puzzle and open in the new one, so this shows that the
    // board was really replaced. The empty move list shows that the old entry did not carry over.
    EXPECT_TRUE(board()->getGridNode(0)->getIsEditable());
    EXPECT_TRUE(game()->getActionRecords().empty());
}

TEST_F(OwnPuzzleTest, SolveThenPlayPlaysTheTypedPuzzleAndBackReturnsToIt) {
    SolverLayer* layer = openSolver();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->pasteText(kPuzzle));
    tapItem(layer->getAnswerButton());
    ASSERT_TRUE(layer->isShowingAnswer());
    EXPECT_EQ(layer->getGridPanel()->getState().gridString(), kAnswer);
    tapItem(layer->getPlayButton());
    step(2);
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(game()->isOwnGame());
    // The puzzle typed, not the answer shown over it.
    EXPECT_EQ(board()->getState().gridString(), kPuzzle);
    EXPECT_EQ(board()->getState().answerString(), kAnswer);
    EXPECT_FALSE(board()->getState().isGiven(1));

    // Back: the solver screen with that puzzle on it.
    tapItem(game()->getBackButton());
    step(3);
    ASSERT_NE(solver(), nullptr);
    EXPECT_EQ(solver()->getGridPanel()->getState().gridString(), kPuzzle);
    EXPECT_FALSE(solver()->isShowingAnswer());
}

TEST_F(OwnPuzzleTest, PuzzlesWithoutExactlyOneAnswerAreNotPlayed) {
    // In the first case only the top-left box is filled, so swapping the last two columns of one
    // solution gives another. In the second, the top-right box holds 1 and 2 in its lower row and
    // needs 3 and 4 above, but the top row already has its 4. No two typed numbers clash directly,
    // so the search itself must find that out.
    const struct {
        const char* name;
        const char* typed;
        const char* toast;
    } cases[] = {
        {"two answers", "1200340000000000", "str_own_several"},
        {"no answer", "4000001203000000", "str_no_answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playTyped(c.typed);
        ASSERT_NE(solver(), nullptr);
        const std::vector<std::string> shown = toasts();
        // Must stay an ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), text(c.toast));
        EXPECT_TRUE(GameData::getInstance()->getOwnGame(MODE_4X4).text.empty());
    }
    // The P key does what the button does.
    SolverLayer* layer = openSolver();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->pasteText(kPuzzle));
    // Key codes are reached by their distance from A: 'p' - 'a' is 15, which gives P.
    key(static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + ('p' - 'a')));
    step(2);
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(game()->isOwnGame());
}

// The pause and game-over panels of a typed puzzle offer a new puzzle, whatever the level
// lists hold (here at the end of the 4x4 easy list): their button and the game-over panel's
// back key go to the solver screen of that size, with no reward ad.
TEST_F(OwnPuzzleTest, PanelsOfATypedPuzzleOfferANewPuzzle) {
    GameData::getInstance()->setCurLevel(GameData::getLevelCount(MODE_4X4, 0) - 1);
    auto caption = [](cw::MenuItemSprite* button) {
        auto* label = button != nullptr
                          ? dynamic_cast<cw::Label*>(button->getChildByTag(BUTTON_LABEL_TAG))
                          : nullptr;
        return label != nullptr ? label->getString() : std::string();
    };
    auto expectSolver = [this] {
        step(2);
        ASSERT_NE(solver(), nullptr);
        EXPECT_EQ(solver()->getGridPanel()->getSide(), 4);
        EXPECT_EQ(hostCalls["showRewardAd"], 0);
    };

    playTyped(kPuzzle);
    ASSERT_NE(game(), nullptr);
    tapItem(game()->getPauseButton());
    ASSERT_EQ(sceneChildren<PausePanel>().size(), 1u);
    cw::MenuItemSprite* next = sceneChildren<PausePanel>().front()->getNextLevelButton();
    EXPECT_EQ(caption(next), text("btn_new_own"));
    EXPECT_TRUE(next->isEnabled());
    tapItem(next);
    expectSolver();

    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "button");
        GameData::getInstance()->removeOwnGame(MODE_4X4);
        playTyped(kPuzzle);
        ASSERT_NE(game(), nullptr);
        for (int cell : emptyCells()) {
            enter(cell, answerOf(cell));
        }
        stepSeconds(1.2f);
        ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
        GameOverPanel* over = sceneChildren<GameOverPanel>().front();
        EXPECT_EQ(caption(over->getNextLevelButton()), text("btn_new_own"));
        EXPECT_TRUE(over->getNextLevelButton()->isEnabled());
        if (byKey) {
            pressKey(cw::KeyCode::Enter);  // the focused first button
        } else {
            tapItem(over->getNextLevelButton());
        }
        expectSolver();
    }
}

// Every game has a code: Ctrl+C and the pause panel copy it, and the code pasted on the main
// menu (Ctrl+V) or the solver screen of another size opens the same board with the same moves.
TEST_F(OwnPuzzleTest, ACopiedCodePastedBackGivesTheSameBoardAndMoves) {
    GameLayer* level = startGame(MODE_4X4, 0);
    ASSERT_NE(level, nullptr);
    const std::vector<int> cells = emptyCells();
    ASSERT_GE(cells.size(), 2u);
    enter(cells[1], answerOf(cells[1]));
    enter(cells[0], wrongFor(cells[0]));
    auto boardNumbers = [this] {
        std::vector<int> numbers;
        for (int i = 0; i < board()->getGridCount(); ++i) {
            numbers.push_back(board()->getGridNode(i)->getGridNum() *
                              (board()->getGridNode(i)->getIsEditable() ? 1 : -1));
        }
        return numbers;
    };
    const std::vector<int> numbers = boardNumbers();
    cw::Clipboard::setText("");
    director->dispatchKey(static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + 2), true,
                          {.ctrl = true});
    const std::string code = cw::Clipboard::getText();
    EXPECT_EQ(code, level->getGameCode());
    const std::optional<GameCode> parsed = GameCode::parse(code);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->moves.size(), 2u);

    cw::Clipboard::setText("");
    tapItem(level->getPauseButton());
    ASSERT_EQ(sceneChildren<PausePanel>().size(), 1u);
    tapItem(sceneChildren<PausePanel>().front()->getCopyCodeButton());
    EXPECT_EQ(cw::Clipboard::getText(), code);

    for (bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu);
        if (fromMenu) {
            director->replaceScene(MenuScene::create());
            step(2);
            director->dispatchKey(static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + 21),
                                  true, {.ctrl = true});
        } else {
            ASSERT_NE(openSolver(MODE_9X9), nullptr);
            ASSERT_TRUE(solver()->pasteText(code));
        }
        step(4);
        ASSERT_NE(game(), nullptr);
        EXPECT_TRUE(game()->isOwnGame());
        EXPECT_EQ(boardNumbers(), numbers);
        EXPECT_EQ(game()->getGameCode(), code);
        ASSERT_EQ(game()->getActionRecords().size(), 2u);
        EXPECT_EQ(game()->getActionRecords()[0].changes.front().cell, parsed->moves[0].first);
        // Mistakes are counted from the code's own entries no more than once.
        EXPECT_EQ(game()->getErrorCount(), 0);
    }
}

TEST_F(OwnPuzzleTest, Screenshots) {
    const std::filesystem::path dir = std::filesystem::path(CW_BINARY_DIR) / "ui-shots";
    std::filesystem::create_directories(dir);
    const struct {
        const char* name;
        int width;
        int height;
    } sizes[] = {{"phone", 540, 1170}, {"tablet", 900, 1200}};
    for (const auto& size : sizes) {
        for (int themeId : {0, 3}) {
            SCOPED_TRACE(std::string(size.name) + " theme " + std::to_string(themeId));
            // The running scene is ended and a frame stepped before the window size changes, so
            // each round builds its screens at the new size.
            director->end();
            step();
            director->setFrameSize(size.width, size.height);
            // A window less than twice as high as wide counts as a tablet: 1200 is below 1800,
            // while the phone's 1170 is above 1080.
            const bool pad = size.height < 2 * size.width;
            // The flag is captured by value because the registered method can be called after this
            // round's variable is gone.
            cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, "isPad", "()Z",
                                               [pad](const cw::JavaArgs&) { return pad; });
            hostQuery("isShowPrintBtn", true);  // the desktop's pause panel
            GameData::getInstance()->setThemeId(themeId);
            // The same puzzle is played in every round, so an earlier round's saved game must not
            // be resumed in the next picture.
            GameData::getInstance()->removeOwnGame(MODE_9X9);
            SolverLayer* layer = openSolver(MODE_9X9);
            ASSERT_NE(layer, nullptr);
            ASSERT_TRUE(
                layer->pasteText("00804563250001070464020301520050400909417825070090600316040702880"
                                 "5060007473890500"));
            tapItem(layer->getPlayButton());
            step(3);
            ASSERT_NE(game(), nullptr);
            // Size and theme go into the name, for example own_phone_theme0_game.png, so no round
            // overwrites another's pictures.
            const std::string stem =
                (dir / (std::string("own_") + size.name + "_theme" + std::to_string(themeId)))
                    .string();
            EXPECT_TRUE(director->saveScreenshot(stem + "_game.png"));
            tapItem(game()->getPauseButton());
            step(20);
            EXPECT_TRUE(director->saveScreenshot(stem + "_pause.png"));
            tapItem(sceneChildren<PausePanel>().front()->getCopyCodeButton());
            step(20);
            EXPECT_TRUE(director->saveScreenshot(stem + "_share.png"));
        }
    }
}

}  // namespace
