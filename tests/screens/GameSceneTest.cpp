// The game's scene: a theme change rebuilds the play screen and carries the game in
// progress over.
#include <string>

#include "GameFixture.h"
#include "core/ZnTools.h"

// Plays a game through taps, then replaces its screen by a theme change or by leaving and starting
// again, and checks that entries, notes, colours and history are still there. The layer and the
// board are new objects after such a swap, so they are fetched again through game() and board(),
// while cell indexes stay good and tie the two sides together. Undo is used as the last proof that
// the restored history acts on the new board.
class GameSceneTest : public GameFixture {};

TEST_F(GameSceneTest, ThemeRebuildKeepsTheGameInProgress) {
    GameData* data = GameData::getInstance();
    GameLayer* old = startGame();
    advance(12.f);
    const int a = emptyCells()[0];
    const int b = emptyCells()[1];
    enter(a, wrongFor(a));
    enter(b, answerOf(b));
    tapItem(old->getNotesButton());
    tapCell(a);
    const std::string boardText = board()->getState().toDataString();
    cw::RefPtr<GameLayer> keepOld(old);

    data->setThemeId(data->getThemeId() == 1 ? 2 : 1);
    GameLayer* fresh = game();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(fresh->getCostTime(), 12);
    EXPECT_EQ(fresh->getTimeLabel()->getString(), "00:12");
    EXPECT_EQ(fresh->getErrorCount(), 1);
    EXPECT_EQ(fresh->getErrorLabel()->getString(), "1/5");
    EXPECT_EQ(fresh->getRealErrCount(), 1);
    EXPECT_EQ(board()->getSelectedGridIndex(), a);
    EXPECT_EQ(board()->getState().toDataString(), boardText);
    EXPECT_TRUE(fresh->getIsNoteState());
    EXPECT_TRUE(fresh->getNoteMenu()->isVisible());
    EXPECT_TRUE(board()->getIsNoteState());
    ASSERT_EQ(fresh->getActionRecords().size(), 2u);
    EXPECT_EQ(fresh->getActionRecords(), old->getActionRecords());
    stepSeconds(1.f);
    EXPECT_EQ(fresh->getCostTime(), 13);
    EXPECT_EQ(old->getCostTime(), 12);

    tapItem(fresh->getUndoButton());
    tapItem(fresh->getUndoButton());
    EXPECT_EQ(board()->getGridNode(a)->getGridNum(), 0);
    EXPECT_EQ(board()->getGridNode(b)->getGridNum(), 0);

    // A paused game comes back paused, with its panel acting on the new screen.
    tapItem(fresh->getPauseButton());
    data->setThemeId(data->getThemeId() == 1 ? 2 : 1);
    GameLayer* third = game();
    ASSERT_NE(third, fresh);
    EXPECT_TRUE(third->getIsPaused());
    ASSERT_EQ(sceneChildren<PausePanel>().size(), 1u);
    EXPECT_EQ(sceneChildren<PausePanel>().front()->getGameLayer(), third);
    backKey();
    EXPECT_FALSE(third->getIsPaused());
}

TEST_F(GameSceneTest, NotesAndHistorySurviveBackContinueAndATheme) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    const int a = emptyCells()[0];
    const int b = emptyCells()[1];
    // Notes on a, written in note mode; then an entry in b outside it.
    tapCell(a);
    tapItem(layer->getNotesButton());
    tapItem(layer->getNoteButton(1));
    tapItem(layer->getNoteButton(3));
    tapItem(layer->getNotesButton());
    enter(b, answerOf(b));
    // Out of note mode the notes are still on the board.
    EXPECT_TRUE(board()->getGridNode(a)->getMarkLabels()[0]->isVisible());
    EXPECT_TRUE(board()->getGridNode(a)->getMarkLabels()[2]->isVisible());

    auto expectGame = [&](const char* when) {
        SCOPED_TRACE(when);
        GameLayer* now = game();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(board()->getGridNode(a)->getNoteNum(1));
        EXPECT_TRUE(board()->getGridNode(a)->getNoteNum(3));
        EXPECT_FALSE(board()->getGridNode(a)->getNoteNum(2));
        EXPECT_TRUE(board()->getGridNode(a)->getMarkLabels()[0]->isVisible());
        EXPECT_EQ(board()->getGridNode(b)->getGridNum(), answerOf(b));
        ASSERT_EQ(now->getActionRecords().size(), 3u);
        EXPECT_EQ(now->getActionRecords()[2].changes.front().cell, b);
    };
    tapItem(game()->getBackButton());
    step();
    EXPECT_EQ(data->getUnfinishedNotes(MODE_4X4), ZnTools::znIntToStr(a) + ":5");
    layer = startGame();
    expectGame("continued");
    data->setThemeId(data->getThemeId() == 1 ? 2 : 1);
    expectGame("after a theme change");

    // Undo walks the restored history back: the entry, then the notes.
    layer = game();
    for (int i = 0; i < 3; ++i) {
        tapItem(layer->getUndoButton());
    }
    EXPECT_EQ(board()->getGridNode(b)->getGridNum(), 0);
    EXPECT_FALSE(board()->getGridNode(a)->getNoteNum(1));
    EXPECT_FALSE(board()->getGridNode(a)->getNoteNum(3));
}

TEST_F(GameSceneTest, AWrongEntryStaysRedAfterContinueAndATheme) {
    GameData* data = GameData::getInstance();
    data->setSetting(Setting::CHECK_ANSWER, true);
    GameLayer* layer = startGame();
    // A wrong number that clashes with nothing: only answer checking makes it red.
    int cell = -1;
    int wrong = 0;
    for (int c : emptyCells()) {
        for (int k = 1; k <= board()->getSide() && cell < 0; ++k) {
            if (k == answerOf(c)) {
                continue;
            }
            enter(c, k);
            if (!board()->getState().isConflict(c)) {
                cell = c;
                wrong = k;
            } else {
                tapItem(layer->getUndoButton());
            }
        }
        if (cell >= 0) {
            break;
        }
    }
    ASSERT_GE(cell, 0);
    tapCell(emptyCells().front());
    auto red = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), wrong);
        EXPECT_EQ(board()->getGridNode(cell)->getColorState(), COLOR_STATE_CONFLICT);
    };
    red("entered");
    tapItem(game()->getBackButton());
    step();
    startGame();
    red("continued");
    data->setThemeId(data->getThemeId() == 1 ? 2 : 1);
    red("after a theme change");
    // Answer checking turned off: a wrong number that clashes with nothing is plain.
    data->setSetting(Setting::CHECK_ANSWER, false);
    data->dataChanged();
    EXPECT_NE(board()->getGridNode(cell)->getColorState(), COLOR_STATE_CONFLICT);
}

namespace {

// An elimination step bought with no notes on the board shows as notes, stays in the game
// through a theme change, quit and continue and undo and redo, and is not sold again.
TEST_F(GameSceneTest, APaidEliminationShowsAndStaysWithTheGame) {
    GameData* data = GameData::getInstance();
    data->addHint(5);
    GameLayer* layer = startGame(MODE_6X6);
    ASSERT_NE(layer, nullptr);
    layer->getController().load(BoardState::fromData(
        "0#310002206000100500060000001040030015#315462246351124536563124651243432615", MODE_6X6));
    tapItem(layer->getHintButton());
    ASSERT_TRUE(layer->getHintLadder().has_value());
    ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::STEP);
    const std::vector<std::pair<int, int>> gone = layer->getHintLadder()->getStep()->eliminations;
    ASSERT_FALSE(gone.empty());
    ASSERT_TRUE(layer->getHintLadder()->getChange().place.empty());
    tapItem(layer->getHintButton());
    tapItem(layer->getHintButton());  // applied
    ASSERT_FALSE(layer->getIsShowHints());

    // Each cell shows what is left of its candidates, as the hint's notes.
    auto expectShown = [&](const char* when) {
        SCOPED_TRACE(when);
        const BoardState& state = game()->getController().getState();
        for (const auto& [cell, number] : gone) {
            EXPECT_EQ(state.getEliminationMark(cell, number), BoardState::Mark::Hint) << cell;
            const GridNode* node = board()->getGridNode(cell);
            EXPECT_FALSE(node->getNoteNum(number)) << cell;
            EXPECT_NE(state.getNotes(cell), 0u) << cell;
            for (int k = 1; k <= 6; ++k) {
                const bool left = (state.getCandidates(cell) & (1u << (k - 1))) != 0;
                EXPECT_EQ(node->getNoteNum(k), left) << cell << " " << k;
                EXPECT_EQ(node->getMarkLabels()[k - 1]->isVisible(), left) << cell << " " << k;
            }
        }
    };
    expectShown("applied");
    data->setThemeId(data->getThemeId() == 1 ? 2 : 1);
    expectShown("after a theme change");
    backKey();
    step();
    layer = startGame(MODE_6X6);
    ASSERT_NE(layer, nullptr);
    expectShown("continued");

    // Undo takes the paid step back whole; redo brings it again.
    tapItem(layer->getUndoButton());
    for (const auto& [cell, number] : gone) {
        EXPECT_EQ(layer->getController().getState().getEliminated(cell), 0u) << cell;
        EXPECT_EQ(board()->getGridNode(cell)->getNoteNum(number), false) << cell;
    }
    tapItem(layer->getRedoButton());
    expectShown("redone");

    // The next hint is another step.
    const int hints = data->getHintCount();
    tapItem(layer->getHintButton());
    ASSERT_TRUE(layer->getHintLadder().has_value());
    if (layer->getHintLadder()->getStep()) {
        EXPECT_NE(layer->getHintLadder()->getStep()->eliminations, gone);
    }
    EXPECT_EQ(data->getHintCount(), hints);
}

}  // namespace
