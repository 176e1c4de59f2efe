// The game's scene: a theme change rebuilds the play screen and carries the game in
// progress over.
#include <string>

#include "GameFixture.h"
#include "core/ZnTools.h"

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
    const std::string boardText = board()->getSudokuData();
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
    EXPECT_EQ(board()->getSudokuData(), boardText);
    EXPECT_TRUE(fresh->getIsNoteState());
    EXPECT_TRUE(fresh->getNoteMenu()->isVisible());
    EXPECT_TRUE(board()->getIsNoteState());
    ASSERT_EQ(fresh->getActionRecords().size(), 2u);
    EXPECT_EQ(fresh->getActionRecords()[1].get(), old->getActionRecords()[1].get());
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
        EXPECT_EQ(now->getActionRecords()[2]->getActionGridIndex(), b);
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
            if (!board()->isGridConfilict(c)) {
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
