/*
 * Plays the game screen as a player would: a test opens a level, sends taps, keys, pad buttons or
 * passing time through the director, and then reads the screen's labels and panels, the board and
 * the saved data. The helpers come from PlayFixture; with no arguments startGame opens the first
 * easy 4x4 level. Time moves only when a test moves it, so delays are checked from both sides,
 * just before and just after they end. Scene changes need a step before their result can be read,
 * and a layer pointer is good only until the next startGame.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "PlayFixture.h"
#include "core/StepFinder.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LayerColor.h"
#include "kit/ColorThemeManager.h"
#include "kit/ForbidTouchPanel.h"
#include "kit/MessageToast.h"
#include "kit/SwitchNode.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnTextManager.h"

class GameLayerTest : public PlayFixture {};

TEST_F(GameLayerTest, ClockRunsOnlyWhileTheGameIsOnDisplayAndNotPaused) {
    GameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTimeLabel()->getString(), "00:00");
    EXPECT_EQ(layer->getErrorLabel()->getString(), "0/5");
    // 61 seconds takes the label past a full minute, so both the minutes and the seconds are
    // checked.
    advance(61.f);
    EXPECT_EQ(layer->getCostTime(), 61);
    EXPECT_EQ(layer->getTimeLabel()->getString(), ZnTools::znTimeToStr(61));

    // Settings and help pushed over the game stop the clock.
    tapItem(layer->getSettingsButton());
    // The new scene takes over on the next frame, so a step has to pass before the navigator is
    // asked what is shown.
    step();
    EXPECT_EQ(RecordingNavigator::shown(), Screen::Settings);
    // These seconds pass with the settings on top, and five more pass under help; the cost time
    // read after both must still be 61.
    advance(5.f);
    director->popScene();
    step();
    tapItem(layer->getHelpButton());
    step();
    EXPECT_EQ(RecordingNavigator::shown(), Screen::Help);
    advance(5.f);
    director->popScene();
    step();
    ASSERT_EQ(game(), layer);
    EXPECT_EQ(layer->getCostTime(), 61);

    tapItem(layer->getPauseButton());
    ASSERT_EQ(sceneChildren<PausePanel>().size(), 1u);
    // The pause panel lies on the game's own scene, which goes on running, so here the clock must
    // be held by the paused state and not by the scene change tested above.
    stepSeconds(5.f);
    EXPECT_EQ(layer->getCostTime(), 61);
    backKey();  // continues
    EXPECT_TRUE(sceneChildren<PausePanel>().empty());
    stepSeconds(2.f);
    // Two seconds after continuing, 61 + 2 = 63: the five paused seconds are not added later.
    EXPECT_EQ(layer->getCostTime(), 63);
}

TEST_F(GameLayerTest, TopBarNamesTheLevelAndDifficultyBetweenTheButtons) {
    struct Case {
        const char* locale;
        int width;
        int height;
        bool pad;
        SUDOKU_MODE mode;
        // Counted from zero, while the label counts from one: level 6 is shown as "Level 7".
        int level;
        SUDOKU_DIFFICULTY difficulty;
        // Null where the wording is a translation that the test does not spell out; then only the
        // level number is looked for.
        const char* text;
    };
    const Case cases[] = {
        {"en", 540, 1170, false, MODE_9X9, 6, DIFFICULTY_HARD, "Level 7 · Hard"},
        {"en", 900, 1200, true, MODE_6X6, 0, DIFFICULTY_EVIL, "Level 1 · Expert"},
        {"en", 540, 1170, false, MODE_4X4, 11, DIFFICULTY_EASY, "Level 12"},  // one difficulty
        {"ru", 540, 1170, false, MODE_9X9, 98, DIFFICULTY_MEDIUM, nullptr},
        {"fr", 900, 1200, true, MODE_9X9, 98, DIFFICULTY_MEDIUM, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.width));
        // Language, window size and the isPad answer are set before startGame, because the screen
        // is laid out from them when it is built.
        useLanguage(c.locale);
        director->setFrameSize(c.width, c.height);
        hostQuery("isPad", c.pad);
        GameLayer* layer = startGame(c.mode, c.level, c.difficulty);
        ASSERT_NE(layer, nullptr);
        cw::Label* label = layer->getLevelLabel();
        ASSERT_NE(label, nullptr);
        if (c.text != nullptr) {
            EXPECT_EQ(label->getString(), c.text);
        } else {
            // Level 98 is displayed as 99, the same in each language.
            EXPECT_NE(label->getString().find("99"), std::string::npos);
        }
        const cw::Rect box = label->getBoundingBox();
        const cw::Rect help = layer->getHelpButton()->getBoundingBox();
        // The long Russian and French titles are the hard cases here: the text must end before the
        // help button on the right and start after the back button on the left.
        EXPECT_GT(box.getMinX(), layer->getBackButton()->getBoundingBox().getMaxX());
        EXPECT_LT(box.getMaxX(), help.getMinX());
        EXPECT_NEAR(box.getMidY(), help.getMidY(), 1.f);
        EXPECT_LT(box.getMaxY(), layer->getContentSize().height);
        // Plain text in the screen's text colour, as the time and mistakes row.
        const cw::Color4B info =
            ColorThemeManager::getInstance()->getCurThemeData()->getLayerInfoFontColor();
        for (cw::Label* plain : {label, layer->getTimeLabel()}) {
            EXPECT_FLOAT_EQ(plain->getOutlineWidth(), 0.f);
            EXPECT_EQ(plain->getTextColor(), info);
        }
    }
    useLanguage("en");
}

TEST_F(GameLayerTest, ToolCaptionsStayClearOfTheNumberRow) {
    struct Case {
        const char* locale;
        int width;
        int height;
        bool pad;
        SUDOKU_MODE mode;
    };
    const Case cases[] = {
        {"en", 900, 1200, true, MODE_9X9},    {"de", 900, 1200, true, MODE_12X12},
        {"ru", 900, 1200, true, MODE_6X6},    {"en", 540, 1170, false, MODE_9X9},
        {"fr", 540, 1170, false, MODE_12X12}, {"ja", 768, 1024, true, MODE_9X9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.width) + " mode " +
                     std::to_string(c.mode));
        useLanguage(c.locale);
        director->setFrameSize(c.width, c.height);
        hostQuery("isPad", c.pad);
        GameLayer* layer = startGame(c.mode);
        ASSERT_NE(layer, nullptr);
        // Starts above any real coordinate, so the first caption replaces it; after the loop it
        // holds the lowest caption edge.
        float captionBottom = 1e9f;
        for (cw::MenuItemSprite* tool :
             {layer->getUndoButton(), layer->getHintButton(), layer->getAnswerButton()}) {
            cw::Node* caption = tool->getChildByTag(BUTTON_LABEL_TAG);
            ASSERT_NE(caption, nullptr);
            captionBottom = std::min(captionBottom, caption->getWorldBoundingBox().getMinY());
        }
        // Side by side, the captions of the tool row do not run into each other.
        std::vector<cw::Rect> captions;
        // Goes through the whole tool row by way of the undo button's parent, so a tool added to
        // the row is checked too. Children without a caption are passed over.
        for (const cw::RefPtr<cw::Node>& tool :
             layer->getUndoButton()->getParent()->getChildren()) {
            if (cw::Node* caption = tool->getChildByTag(BUTTON_LABEL_TAG)) {
                captions.push_back(caption->getWorldBoundingBox());
            }
        }
        ASSERT_GE(captions.size(), 5u);
        // Child order need not be screen order. Once sorted by left edge, comparing each caption
        // with the one before it is enough to find an overlap.
        std::sort(captions.begin(), captions.end(),
                  [](const cw::Rect& a, const cw::Rect& b) { return a.getMinX() < b.getMinX(); });
        for (size_t i = 1; i < captions.size(); ++i) {
            EXPECT_LT(captions[i - 1].getMaxX(), captions[i].getMinX()) << "caption " << i;
        }
        const int n = layer->getGridPanel()->getSide();
        for (int k = 1; k <= n; ++k) {
            // Y grows upwards, so the top of a button has to lie below the lowest caption. The
            // note buttons are checked as well, since they take the place of the number buttons in
            // note mode.
            EXPECT_LT(layer->getNumberButton(k)->getWorldBoundingBox().getMaxY(), captionBottom)
                << k;
            EXPECT_LT(layer->getNoteButton(k)->getWorldBoundingBox().getMaxY(), captionBottom) << k;
            // The count badges stay on the window.
            EXPECT_GT(layer->getNumberCountLabel(k)->getWorldBoundingBox().getMinY(), 0.f) << k;
        }
    }
    useLanguage("en");
}

TEST_F(GameLayerTest, HintPanelStaysBetweenTheBoardAndTheWindowBottom) {
    struct Case {
        int width;
        int height;
        bool pad;
        SUDOKU_MODE mode;
    };
    const Case cases[] = {
        {900, 1200, true, MODE_9X9},
        {768, 1024, true, MODE_12X12},
        {540, 1170, false, MODE_9X9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        director->setFrameSize(c.width, c.height);
        hostQuery("isPad", c.pad);
        GameLayer* layer = startGame(c.mode);
        ASSERT_NE(layer, nullptr);
        // With a single open cell left, the hint has a step to offer on any board size.
        fillAllButOne();
        tapItem(layer->getHintButton());
        TipsPanel* tips = layer->getTipsPanel();
        ASSERT_NE(tips, nullptr);
        step(30);  // the panel's opening animation
        const cw::Rect box = tips->getBackground()->getWorldBoundingBox();
        EXPECT_GE(box.getMinY(), 0.f);
        // Half a unit is allowed for rounding in the layout.
        EXPECT_LE(box.getMaxY(), layer->getBoardBottom() + 0.5f);
        // The text still fits inside.
        const cw::Rect text = tips->getMsgLabel()->getWorldBoundingBox();
        EXPECT_GE(text.getMinY(), box.getMinY());
        EXPECT_LE(text.getMaxY(), box.getMaxY());
    }
}

TEST_F(GameLayerTest, SixthMistakeLosesAfterTheBlockerAndASecondChanceCountsAgain) {
    // Mistakes reach the vibration call only through this setting, and the counter below relies on
    // it.
    GameData::getInstance()->setSetting(Setting::SHAKE, true);
    hostVoid("showVibrate", "()V");
    GameLayer* layer = startGame();
    advance(2.f);
    const int cell = emptyCells().front();
    for (int i = 0; i < 5; ++i) {
        // Alternates between two wrong numbers, because entering the number a cell already holds
        // is not counted. With i = 0 to 4 the cell ends up with the first of them, so the sixth
        // mistake below uses the second.
        enter(cell, wrongFor(cell, i % 2));
    }
    EXPECT_EQ(layer->getErrorLabel()->getString(), "5/5");
    EXPECT_EQ(hostCalls["showVibrate"], 5);
    EXPECT_TRUE(sceneChildren<ForbidTouchPanel>().empty());
    // The number a cell already holds is not a new mistake.
    enter(cell, board()->getGridNode(cell)->getGridNum());
    EXPECT_EQ(layer->getErrorCount(), 5);

    enter(cell, wrongFor(cell, 1));
    // The limit is the number of mistakes allowed and not the one that loses: at 5/5 the game goes
    // on, and the label passes the limit when it ends.
    EXPECT_EQ(layer->getErrorLabel()->getString(), "6/5");
    EXPECT_EQ(sceneChildren<ForbidTouchPanel>().size(), 1u);
    // The loss is written with the move, and the saved game is gone.
    EXPECT_EQ(GameData::getInstance()->getGameCount(MODE_4X4, 0), 1);
    EXPECT_TRUE(GameData::getInstance()->getUnfinishedGame(MODE_4X4).empty());
    // The panel comes about half a second after the losing move: not there at 0.4 s, there at 0.6
    // s. The touch blocker covers the gap.
    stepSeconds(0.4f);
    EXPECT_TRUE(sceneChildren<GameOverPanel>().empty());
    stepSeconds(0.2f);
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    GameOverPanel* over = sceneChildren<GameOverPanel>().front();
    EXPECT_FALSE(over->isSuccess());
    // The loss was already counted with the move, so opening the panel must leave the game count
    // at 1.
    EXPECT_TRUE(layer->getIsPaused());
    EXPECT_EQ(GameData::getInstance()->getGameCount(MODE_4X4, 0), 1);

    // A failed ad leaves the panel; a granted one resumes with the board as it was.
    tapItem(over->getSecondChanceButton());
    EXPECT_EQ(hostCalls["showRewardAd"], 1);
    // The ad ended without a reward, so the panel stays and the button can be tried again.
    rewardAnswer(false);
    EXPECT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    tapItem(over->getSecondChanceButton());
    rewardAnswer(true);
    step();
    EXPECT_TRUE(sceneChildren<GameOverPanel>().empty());
    EXPECT_FALSE(layer->getIsPaused());
    EXPECT_EQ(layer->getErrorLabel()->getString(), "0/5");
    // Two counts are kept: the displayed one starts again at zero, while the real one keeps the
    // six mistakes of the whole game.
    EXPECT_EQ(layer->getRealErrCount(), 6);
    // The game resumed is saved again at once.
    EXPECT_FALSE(GameData::getInstance()->getUnfinishedGame(MODE_4X4).empty());
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), wrongFor(cell, 1));

    // The cell still holds the second wrong number, so starting again with the first makes each of
    // the six entries a change.
    for (int i = 0; i < 6; ++i) {
        enter(cell, wrongFor(cell, i % 2));
    }
    stepSeconds(0.6f);
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    // 6 + 6 = 12 real mistakes, and the second loss counts as a second game.
    EXPECT_EQ(layer->getRealErrCount(), 12);
    EXPECT_EQ(GameData::getInstance()->getGameCount(MODE_4X4, 0), 2);
}

TEST_F(GameLayerTest, BackSavesTheSevenFieldTextOnlyAfterAnEntryAndReturnRestoresIt) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    tapItem(layer->getBackButton());
    step();
    // Opening a level and leaving it without a move must not create a saved game.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");
    EXPECT_EQ(RecordingNavigator::shown(), Screen::Level);

    layer = startGame();
    const int cell = emptyCells().front();
    const int wrong = wrongFor(cell);
    advance(75.f);
    enter(cell, wrong);
    // Taken before leaving, since the board belongs to the layer that is about to go.
    const std::string boardText = board()->getState().toDataString();
    tapItem(layer->getBackButton());
    step();
    // The fields are mode, difficulty, level, seconds, the two mistake counts and the board. The
    // board text uses "#" inside, so splitting at "-" gives exactly seven parts.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "0-0-0-75-1-1-" + boardText);
    EXPECT_EQ(ZnTools::znSplit(data->getUnfinishedGame(MODE_4X4), "-").size(), 7u);

    data->setCurLevel(5);  // the saved level wins over the store's
    // Level 5 is asked for, but the unfinished game was on level 0. The screen has to follow the
    // saved game and also set the stored current level back to 0.
    layer = startGame(MODE_4X4, 5);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLevel(), 0);
    EXPECT_EQ(data->getCurLevel(), 0);
    EXPECT_EQ(layer->getCostTime(), 75);
    EXPECT_EQ(layer->getTimeLabel()->getString(), "01:15");
    EXPECT_EQ(layer->getErrorLabel()->getString(), "1/5");
    EXPECT_EQ(layer->getRealErrCount(), 1);
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), wrong);
    // Loading does not consume it: the store holds the game on the board.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "0-0-0-75-1-1-" + boardText);
}

TEST_F(GameLayerTest, EveryChangeIsWrittenWithinAQuarterSecondAndADecidedGameIsRemoved) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    const int cell = emptyCells().front();
    enter(cell, answerOf(cell));
    // Coalesced: not yet at once, but after one save interval.
    EXPECT_TRUE(layer->getIsSavePending());
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");
    // A little more than the interval, so that rounding in the steps can't leave the save just
    // short of due.
    stepSeconds(GameLayer::SAVE_INTERVAL_SECONDS + 0.05f);
    EXPECT_FALSE(layer->getIsSavePending());
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), layer->getSavedGameText());

    // The clock is part of the game.
    stepSeconds(1.3f);
    // No move was made in these 1.3 seconds, so the text can match only if the passing time is
    // saved as well.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), layer->getSavedGameText());
    EXPECT_EQ(ZnTools::znSplit(data->getUnfinishedGame(MODE_4X4), "-")[3],
              ZnTools::znIntToStr(layer->getCostTime()));

    // Undo back to the untouched board keeps the move for redo; a restart leaves nothing.
    tapItem(layer->getUndoButton());
    stepSeconds(0.3f);
    EXPECT_EQ(data->getUnfinishedHistory(MODE_4X4), "");
    // A record is written as type, cell, number and a fourth field, which is 0 for this entry into
    // an empty cell. The history is empty because its one move was undone, and the move is kept in
    // the redo text instead.
    EXPECT_EQ(data->getUnfinishedRedo(MODE_4X4),
              "1." + ZnTools::znIntToStr(cell) + "." + ZnTools::znIntToStr(answerOf(cell)) + ".0");
    layer->restartGame();
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");

    // Leaving for another screen writes at once; a win removes the game.
    enter(cell, answerOf(cell));
    tapItem(layer->getSettingsButton());
    step();
    // No time was stepped for the save interval here, so this write comes from leaving the screen.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), layer->getSavedGameText());
    director->popScene();
    step();
    const int last = fillAllButOne();
    stepSeconds(0.3f);
    EXPECT_FALSE(data->getUnfinishedGame(MODE_4X4).empty());
    enter(last, answerOf(last));
    // Read straight after the last entry: a finished game is removed with the move and does not
    // wait for the panel.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");
    stepSeconds(2.f);
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    tapItem(layer->getBackButton());  // covered: nothing happens, and nothing is written
    step();
    // Leaving normally saves the game, which must not bring back the one just won.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");
}

TEST_F(GameLayerTest, BackgroundAndQuitWriteTheGame) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    const int cell = emptyCells().front();
    enter(cell, answerOf(cell));
    director->enterBackground();
    // Read directly after the entry, within the save interval: going to the background can't wait
    // for it, as the process may not come back.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), layer->getSavedGameText());
    director->enterForeground();

    // Changes the board after the first save, so the text found at the end can't be the one left
    // from the background.
    tapItem(layer->getUndoButton());
    enter(cell, wrongFor(cell));
    // Taken now because the layer may no longer exist once the director has ended.
    const std::string expected = layer->getSavedGameText();
    // The end of the frame loop (window closed, signal) takes every scene down.
    director->end();
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), expected);
}

TEST_F(GameLayerTest, SavedGamesOfOtherSizesTooFewFieldsOrBadBoardsAreDropped) {
    GameData* data = GameData::getInstance();
    struct Case {
        const char* saved;
        int level;  // expected
    };
    // All are stored in the 4x4 slot. The first starts with mode 2 where 4x4 is 0, and the screen
    // opens level 0. The second has four fields of seven, so the requested level 3 stands. The
    // third can't be read as a board because of the "x", but its level field 2 is still used.
    const Case cases[] = {
        {"2-0-7-75-1-1-0#4230030024030124#4231134224133124#1010010011010111", 0},
        {"0-0-7-75", 3},
        {"0-0-2-75-1-1-0#42x0#1", 2},  // an unreadable board starts its level over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        data->saveUnfinishedGame(MODE_4X4, c.saved);
        GameLayer* layer = startGame(MODE_4X4, 3);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLevel(), c.level);
        EXPECT_EQ(layer->getCostTime(), 0);
        // The text of a puzzle is split at "#" and its second part is the starting grid, so this
        // shows that nothing of the dropped game reached the board.
        EXPECT_EQ(board()->getState().gridString(),
                  ZnTools::znSplit(data->getSudokuPuzzle(MODE_4X4, 0, c.level), "#")[1]);
        EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");
    }
}

TEST_F(GameLayerTest, WinByEntryIsRecordedAtTheMoveThenThePanelShowsAfterOneSecond) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    ASSERT_EQ(data->getLevelIndex(MODE_4X4, 0), 0);
    // Three seconds of play, which are expected below as the cost time, the level time and the
    // best record.
    stepSeconds(3.f);
    const int last = fillAllButOne();
    EXPECT_TRUE(sceneChildren<ForbidTouchPanel>().empty());
    enter(last, answerOf(last));
    EXPECT_TRUE(board()->getState().isSolved());
    // The win, its time, the unlock and the saved game's removal are written with the move.
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, 0), 1);
    EXPECT_EQ(data->getWinCount(MODE_4X4, 0), 1);
    EXPECT_EQ(data->getBestRecord(MODE_4X4, 0), 3);
    EXPECT_EQ(data->getLevelTime(MODE_4X4, 0, 0), 3);
    EXPECT_TRUE(data->getUnfinishedGame(MODE_4X4).empty());
    // Nothing is left waiting to be written, so closing the program during the delay before the
    // panel would not lose the win.
    EXPECT_EQ(cw::UserDefault::getInstance()->pendingCount(), 0u);
    EXPECT_EQ(sceneChildren<ForbidTouchPanel>().size(), 1u);
    // A win waits about one second, longer than a loss: no panel at 0.9 s, a panel at 1.1 s.
    stepSeconds(0.9f);
    EXPECT_TRUE(sceneChildren<GameOverPanel>().empty());
    stepSeconds(0.2f);
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    EXPECT_TRUE(sceneChildren<GameOverPanel>().front()->isSuccess());
    // The clock stopped at the move; the panel opening records nothing more.
    EXPECT_EQ(layer->getCostTime(), 3);
    EXPECT_EQ(data->getWinCount(MODE_4X4, 0), 1);
    EXPECT_EQ(data->getGameCount(MODE_4X4, 0), 1);
    // The clock has to stay at 3 with the panel open, or a win left on the screen would grow
    // slower.
    stepSeconds(3.f);
    EXPECT_EQ(layer->getCostTime(), 3);

    // Enter takes the panel's first button, the next level.
    pressKey(cw::KeyCode::Enter);
    step();
    // The same layer goes on with the next level, so what belonged to the old one must be reset:
    // the pause, the clock, the move records and the mistake count.
    EXPECT_TRUE(sceneChildren<GameOverPanel>().empty());
    EXPECT_EQ(layer->getLevel(), 1);
    EXPECT_EQ(data->getCurLevel(), 1);
    EXPECT_FALSE(layer->getIsPaused());
    EXPECT_EQ(layer->getCostTime(), 0);
    EXPECT_EQ(board()->getState().gridString(),
              ZnTools::znSplit(data->getSudokuPuzzle(MODE_4X4, 0, 1), "#")[1]);
    EXPECT_TRUE(layer->getActionRecords().empty());
    EXPECT_EQ(layer->getErrorLabel()->getString(), "0/5");
}

TEST_F(GameLayerTest, ToolsRefuseGivensAndUndoRestoresNotesAndErasedNumbers) {
    GameLayer* layer = startGame();
    const int given = givenCell();
    const int cell = emptyCells().front();
    const int givenNum = board()->getGridNode(given)->getGridNum();

    // Picks a number that differs from the given, so that an accepted entry would show on the
    // board.
    enter(given, givenNum == 1 ? 2 : 1);
    tapItem(layer->getEraseButton());
    EXPECT_EQ(board()->getGridNode(given)->getGridNum(), givenNum);
    EXPECT_TRUE(layer->getActionRecords().empty());

    // A finger that slides selects the cell under it; one that starts off the board is not
    // taken.
    const cw::Rect from = board()->getGridNode(0)->getWorldBoundingBox();
    // Cell 5 is the second cell of the second row on a 4x4 board, so the finger moves both across
    // and down.
    const cw::Rect to = board()->getGridNode(5)->getWorldBoundingBox();
    director->dispatchTouchBegan(1, cw::Vec2(from.getMidX(), from.getMidY()));
    EXPECT_EQ(board()->getSelectedGridIndex(), 0);
    director->dispatchTouchMoved(1, cw::Vec2(to.getMidX(), to.getMidY()));
    EXPECT_EQ(board()->getSelectedGridIndex(), 5);
    director->dispatchTouchEnded(1, cw::Vec2(to.getMidX(), to.getMidY()));
    // A second finger starts in the corner outside the board and slides over cell 0. The selection
    // has to stay on 5, as the start of a touch decides who gets it.
    director->dispatchTouchBegan(2, cw::Vec2(10.f, 10.f));
    director->dispatchTouchMoved(2, cw::Vec2(from.getMidX(), from.getMidY()));
    director->dispatchTouchEnded(2, cw::Vec2(from.getMidX(), from.getMidY()));
    EXPECT_EQ(board()->getSelectedGridIndex(), 5);

    // Erase, then undo, brings the number back.
    enter(cell, answerOf(cell));
    tapItem(layer->getEraseButton());
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), 0);
    tapItem(layer->getEraseButton());  // an empty cell: nothing recorded
    // The entry and the first erase make two records; the erase of the empty cell adds none, so
    // undo never has a step that changes nothing.
    ASSERT_EQ(layer->getActionRecords().size(), 2u);
    // Moves the selection away, so the check after the undo shows that undo selects the cell it
    // changed.
    tapCell(given);
    tapItem(layer->getUndoButton());
    EXPECT_EQ(board()->getSelectedGridIndex(), cell);
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), answerOf(cell));

    // A note on, then undone, is off again; the note row follows the cell.
    tapItem(layer->getNotesButton());
    ASSERT_TRUE(layer->getIsNoteState());
    EXPECT_TRUE(layer->getNoteMenu()->isVisible());
    EXPECT_FALSE(layer->getNumberMenu()->isVisible());
    // The first open cell now holds its number again, so this returns a different one.
    const int other = emptyCells().front();
    tapCell(other);
    tapItem(layer->getNoteButton(2));
    EXPECT_TRUE(board()->getGridNode(other)->getNoteNum(2));
    // Index 1 of the toggle is "on". The row must show the notes of the selected cell, which is
    // why it goes to 0 when another cell is tapped and again when the note is undone.
    EXPECT_EQ(layer->getNoteButton(2)->getSelectedIndex(), 1u);
    tapCell(cell);
    EXPECT_EQ(layer->getNoteButton(2)->getSelectedIndex(), 0u);
    tapItem(layer->getUndoButton());
    EXPECT_EQ(board()->getSelectedGridIndex(), other);
    EXPECT_FALSE(board()->getGridNode(other)->getNoteNum(2));
    EXPECT_EQ(layer->getNoteButton(2)->getSelectedIndex(), 0u);

    tapItem(layer->getUndoButton());  // the first entry
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), 0);
    EXPECT_TRUE(layer->getActionRecords().empty());
    // Counted before and after, because toasts from earlier steps may still be on the screen.
    const size_t toasts = sceneChildren<MessageToast>().size();
    tapItem(layer->getUndoButton());
    EXPECT_EQ(sceneChildren<MessageToast>().size(), toasts + 1);
}

TEST_F(GameLayerTest, ShowAnswerSpendsOneHintAndNoneOnACorrectCell) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    const int start = data->getHintCount();
    // One hint is spent below, and a second must remain so that the checks for free presses mean
    // something.
    ASSERT_GE(start, 2);
    EXPECT_EQ(layer->getHintBadgeLabel()->getString(), ZnTools::znIntToStr(start));
    const int cell = emptyCells().front();
    enter(cell, wrongFor(cell));
    // Works on the selected cell, which is still the one just entered. The wrong number is
    // replaced without being erased first.
    tapItem(layer->getAnswerButton());
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), answerOf(cell));
    EXPECT_EQ(data->getHintCount(), start - 1);
    EXPECT_EQ(layer->getAnswerBadgeLabel()->getString(), ZnTools::znIntToStr(start - 1));
    EXPECT_EQ(layer->getErrorCount(), 1);  // only the wrong entry
    // The cell already holds its answer, so there is nothing to pay for; the same goes for the
    // given cell tapped next.
    tapItem(layer->getAnswerButton());
    EXPECT_EQ(data->getHintCount(), start - 1);
    tapCell(givenCell());
    tapItem(layer->getAnswerButton());
    EXPECT_EQ(data->getHintCount(), start - 1);

    // No hint left: both badges warn, the tools ask for an ad, a granted ad gives three.
    data->reduceHint(start);
    // Only start - 1 hints were left when start were taken away. The count of exactly 3 after the
    // ad shows that it stopped at zero and did not go below.
    EXPECT_EQ(layer->getHintBadgeLabel()->getString(), "AD");
    EXPECT_TRUE(layer->getIsNoHintLeft());
    // An open cell has to be selected, since a solved one would need no hint and never get as far
    // as the ad.
    tapCell(emptyCells().front());
    tapItem(layer->getAnswerButton());
    EXPECT_EQ(hostCalls["showRewardAd"], 1);
    rewardAnswer(true);
    EXPECT_EQ(data->getHintCount(), 3);
    EXPECT_EQ(layer->getAnswerBadgeLabel()->getString(), "3");
    EXPECT_FALSE(layer->getIsNoHintLeft());
}

// The hint ladder on a single: the first press says where to look and writes nothing, the
// second (the hint tool again) draws the step, Apply writes it and spends the hint; the
// board is then solved.
TEST_F(GameLayerTest, HintLooksThenShowsThenApplies) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    const int start = data->getHintCount();
    // Returns the one cell left open, so the only step to find is that cell's answer.
    const int last = fillAllButOne();
    const size_t records = layer->getActionRecords().size();
    const int selected = board()->getSelectedGridIndex();
    tapItem(layer->getHintButton());
    ASSERT_TRUE(layer->getIsShowHints());
    EXPECT_EQ(board()->getSelectedGridIndex(), selected);  // the first rung names a region
    EXPECT_EQ(board()->getGridNode(last)->getGridNum(), 0);
    EXPECT_EQ(data->getHintCount(), start);
    auto* mask = dynamic_cast<cw::LayerColor*>(layer->getChildByTag(HintPanel::MASK_TAG));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getOpacity(), 150);
    TipsPanel* tips = layer->getTipsPanel();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getLocalZOrder(), TipsPanel::PANEL_Z_ORDER);
    // The panel is centred between the bottom of the window and the bottom of the board.
    EXPECT_FLOAT_EQ(tips->getPositionY(), layer->getBoardBottom() / 2.f);
    EXPECT_NE(tips->getMsg().find("Look at"), std::string::npos) << tips->getMsg();
    // A percent sign in the message would mean that a placeholder was not filled in.
    EXPECT_EQ(tips->getMsg().find('%'), std::string::npos);
    EXPECT_EQ(tips->getButtons().size(), 2u);  // Show, Apply
    EXPECT_TRUE(board()->getGridNode(last)->getHintMarks().empty());

    tapItem(layer->getHintButton());  // the tool climbs the hint through the panel
    ASSERT_TRUE(layer->getIsShowHints());
    ASSERT_TRUE(layer->getHintLadder().has_value());
    EXPECT_EQ(layer->getHintLadder()->getRung(), 2);
    // The selection moves to the cell on the second rung and not before; until then the player is
    // told only where to look.
    EXPECT_EQ(board()->getSelectedGridIndex(), last);
    // One mark per number, at index number - 1, so a 4x4 cell has four. The mark at the answer's
    // index is the key one.
    const std::vector<int>& marks = board()->getGridNode(last)->getHintMarks();
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[answerOf(last) - 1], HINT_MARK_KEY);
    EXPECT_EQ(tips->getButtons().size(), 1u);  // Apply
    EXPECT_EQ(board()->getGridNode(last)->getGridNum(), 0);

    // With Show gone, Apply is the first button and has index 0.
    tips->pressButton(0);
    EXPECT_FALSE(layer->getIsShowHints());
    EXPECT_EQ(board()->getGridNode(last)->getGridNum(), answerOf(last));
    EXPECT_EQ(data->getHintCount(), start - 1);
    EXPECT_EQ(layer->getActionRecords().size(), records + 1);
    EXPECT_EQ(layer->getChildByTag(HintPanel::MASK_TAG), nullptr);
    // The panel is taken off the scene on the next frame, although the hint state is already over.
    step();
    EXPECT_TRUE(sceneChildren<TipsPanel>().empty());
    // A win by a hint also ends the game, and its panel must be there within this time.
    stepSeconds(0.6f);
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    EXPECT_TRUE(sceneChildren<GameOverPanel>().front()->isSuccess());
}

// A tap anywhere else closes the hint without writing or spending anything.
TEST_F(GameLayerTest, HintClosedEarlySpendsNothing) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    const int start = data->getHintCount();
    // Includes what is on the board in full, so any change made by the first press would show.
    const std::string before = board()->getState().toDataString();
    tapItem(layer->getHintButton());
    ASSERT_TRUE(layer->getIsShowHints());
    // A corner point outside both the board and the panel.
    tap(cw::Vec2(5.f, 5.f));
    step();
    EXPECT_FALSE(layer->getIsShowHints());
    EXPECT_EQ(data->getHintCount(), start);
    EXPECT_EQ(board()->getState().toDataString(), before);
    EXPECT_TRUE(layer->getActionRecords().empty());
    EXPECT_TRUE(sceneChildren<TipsPanel>().empty());
}

// A wrong number is found before any step, said so, and erased by the second press: one
// hint, no mistake; undo brings it back.
TEST_F(GameLayerTest, WrongEntryFoundFirstAndErasedBySecondPress) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    // The last open cell is used for the mistake, and the first is selected afterwards, so the
    // hint has to find the wrong number by itself and move the selection there.
    const int cell = emptyCells().back();
    enter(cell, wrongFor(cell));
    ASSERT_EQ(layer->getErrorCount(), 1);
    tapCell(emptyCells().front());
    const int start = data->getHintCount();
    tapItem(layer->getHintButton());
    ASSERT_TRUE(layer->getIsShowHints());
    EXPECT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::WRONG_NUMBER);
    EXPECT_EQ(board()->getSelectedGridIndex(), cell);
    TipsPanel* tips = layer->getTipsPanel();
    ASSERT_NE(tips, nullptr);
    // Names the number that the player entered, which proves that the message was formatted for
    // this cell.
    EXPECT_NE(tips->getMsg().find("This " + std::to_string(wrongFor(cell)) + " is not right"),
              std::string::npos)
        << tips->getMsg();
    EXPECT_EQ(data->getHintCount(), start);

    // For a wrong number there is no further rung: the second press acts at once, without Apply.
    tapItem(layer->getHintButton());
    EXPECT_FALSE(layer->getIsShowHints());
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), 0);
    EXPECT_EQ(data->getHintCount(), start - 1);
    // Neither the erase nor the undo that puts the wrong number back counts as a new mistake, so
    // the count stays at 1 from the original entry.
    EXPECT_EQ(layer->getErrorCount(), 1);
    tapItem(layer->getUndoButton());
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), wrongFor(cell));
    EXPECT_EQ(layer->getErrorCount(), 1);
}

// Steps past the singles on 9x9 and 6x6 positions: drawn with their eliminations, applied
// (the player's notes of the eliminated candidates go, as one undoable action), remembered
// for the next hint, and undone in one go.
TEST_F(GameLayerTest, EliminationStepsAreDrawnAppliedAndUndone) {
    struct Case {
        SUDOKU_MODE mode;
        PuzzleTechnique technique;
        std::string grid;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {MODE_9X9, PuzzleTechnique::POINTING,
         "080096007700048900050137008308904005000705800605382109800451760167823594500679081",
         "284596317731248956956137428328914675419765832675382149892451763167823594543679281"},
        {MODE_9X9, PuzzleTechnique::X_WING,
         "008751003000823006070964010034006050000009000197538624020305060000097000700082400",
         "268751943941823576375964812834276159652149387197538624429315768586497231713682495"},
        {MODE_9X9, PuzzleTechnique::TWO_STRING_KITE,
         "080096007700048900050137028308904075000705830675382149800451760167823594500679081",
         "284596317731248956956137428328914675419765832675382149892451763167823594543679281"},
        {MODE_6X6, PuzzleTechnique::POINTING, "310002206000100500060000001040030015",
         "315462246351124536563124651243432615"},
        {MODE_6X6, PuzzleTechnique::X_WING, "410200006000134625562134640302000000",
         "415263326541134625562134641352253416"},
        {MODE_6X6, PuzzleTechnique::XY_CHAIN, "005601001004010300523416100063300140",
         "245631631524416352523416154263362145"},
    };
    GameData* data = GameData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(TechniqueTable::row(c.technique).id);
        GameLayer* layer = startGame(c.mode);
        // Replaces the level's board with the position of the case, written as its grid and answer
        // with "#" between.
        layer->getController().load(BoardState::fromData("0#" + c.grid + "#" + c.answer, c.mode));
        const int n = board()->getSide();
        // A careful player: every open cell noted with what its row, column and box allow.
        ASSERT_TRUE(layer->getController().fillNotes());
        // Adds hints in each round, as each case spends one and running out would ask for an ad.
        data->addHint(2);
        const int start = data->getHintCount();
        tapItem(layer->getHintButton());
        ASSERT_TRUE(layer->getHintLadder().has_value());
        ASSERT_EQ(layer->getHintLadder()->getKind(), HintLadder::Kind::STEP);
        // The positions are chosen so that this technique is the first step found. If the order in
        // which techniques are tried changes, this check fails before the rest is reached.
        ASSERT_EQ(layer->getHintLadder()->getStep()->technique, c.technique);
        // A copy, because the ladder is replaced when the next hint opens and the list is still
        // needed after that.
        const std::vector<std::pair<int, int>> gone =
            layer->getHintLadder()->getStep()->eliminations;
        ASSERT_FALSE(gone.empty());
        tapItem(layer->getHintButton());
        for (const auto& [cell, number] : gone) {
            const std::vector<int>& marks = board()->getGridNode(cell)->getHintMarks();
            // One mark per number of the board, so the number has to be turned into an index by
            // subtracting one.
            ASSERT_EQ(marks.size(), static_cast<size_t>(n));
            EXPECT_EQ(marks[number - 1], HINT_MARK_GONE) << cell;
        }
        const size_t records = layer->getActionRecords().size();
        // Apply (after Next where the chain is told link by link)
        layer->getTipsPanel()->pressButton(layer->getTipsPanel()->getButtons().size() - 1);
        EXPECT_FALSE(layer->getIsShowHints());
        EXPECT_EQ(data->getHintCount(), start - 1);
        for (const auto& [cell, number] : gone) {
            EXPECT_FALSE(board()->getGridNode(cell)->getNoteNum(number)) << cell;
            // An elimination only takes notes away; the cell itself must stay open.
            EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), 0);
        }
        EXPECT_EQ(layer->getActionRecords().size(), records + 1);  // one move
        // The remembered eliminations are kept in sorted order, while a step lists them as it
        // finds them, so the copy is sorted before comparing.
        std::vector<std::pair<int, int>> sorted = gone;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(layer->getHintEliminated(), sorted);

        // The next hint is a new step.
        tapItem(layer->getHintButton());
        ASSERT_TRUE(layer->getHintLadder().has_value());
        // The eliminations already applied are remembered, so the finder must not offer the same
        // ones again.
        EXPECT_NE(layer->getHintLadder()->getStep()->eliminations, gone);
        tap(cw::Vec2(5.f, 5.f));
        step();

        tapItem(layer->getUndoButton());
        for (const auto& [cell, number] : gone) {
            // A single undo brings back each note that the step removed, however many there were.
            EXPECT_TRUE(board()->getGridNode(cell)->getNoteNum(number)) << cell;
        }
        EXPECT_EQ(layer->getActionRecords().size(), records);
    }
}

// On 12x12 the hint names 10, 11 and 12 as the board writes them.
TEST_F(GameLayerTest, TwelveByTwelveHintsSayABC) {
    GameLayer* layer = startGame(MODE_12X12);
    // More hints than the 144 cells of the board, so the loop can't run dry and be asked to watch
    // an ad.
    GameData::getInstance()->addHint(200);
    bool letter = false;
    // The limit of one hint per cell keeps the loop finite; it normally ends at the first step on
    // a number above 9.
    for (int hint = 0; hint < 144 && !letter; ++hint) {
        tapItem(layer->getHintButton());
        ASSERT_TRUE(layer->getIsShowHints());
        const HintLadder& ladder = *layer->getHintLadder();
        ASSERT_EQ(ladder.getKind(), HintLadder::Kind::STEP);
        // Copied before the next press, which changes the ladder.
        const int number = ladder.getStep()->number;
        tapItem(layer->getHintButton());
        const std::string said = layer->getTipsPanel()->getMsg();
        if (number >= 10) {
            const std::string name = SudokuUtils::convertSudokuNumToStr(number);
            // The spaces around the name keep a letter inside a word from matching. In the same
            // way 10 is looked for as a separate word, so other figures in the text do no harm.
            EXPECT_NE(said.find(" " + name + " "), std::string::npos) << said;
            EXPECT_EQ(said.find(" " + std::to_string(number) + " "), std::string::npos) << said;
            letter = true;
        }
        // Applying the step changes the position, so the next round gets a different hint.
        layer->getTipsPanel()->pressButton(0);
        step();
    }
    // Without this the test would pass even if no hint had ever been about a number above 9.
    EXPECT_TRUE(letter);
}

TEST_F(GameLayerTest, CountBadgesAndFilteringFollowTheSelection) {
    GameData* data = GameData::getInstance();
    data->setSetting(Setting::HIDE_USED, true);
    GameLayer* layer = startGame();
    const int cell = emptyCells().front();
    tapCell(cell);
    // A bit mask in which bit k - 1 stands for number k: neighbours holding 1 and 3 give 0b0101,
    // which is 5.
    const unsigned filtered = board()->getState().getPeerNumbers(cell);
    ASSERT_NE(filtered, 0u);
    std::vector<int> counts = board()->getState().getRemainingCounts();
    for (int k = 1; k <= 4; ++k) {
        const bool ruled = (filtered & (1u << (k - 1))) != 0;
        // A button needs both: the number is not ruled out by a neighbour, and copies of it remain
        // to be placed.
        EXPECT_EQ(layer->getNumberButton(k)->isEnabled(), !ruled && counts[k - 1] > 0) << k;
        EXPECT_EQ(layer->getNumberCountLabel(k)->getString(), ZnTools::znIntToStr(counts[k - 1]));
    }
    data->setSetting(Setting::HIDE_USED, false);
    // A placed number refreshes the row with the next selection change.
    const int k = answerOf(cell);
    tapItem(layer->getNumberButton(k));
    tapCell(emptyCells().front());
    counts = board()->getState().getRemainingCounts();
    EXPECT_EQ(layer->getNumberCountLabel(k)->getString(), ZnTools::znIntToStr(counts[k - 1]));
    // With the setting off, the neighbours no longer matter and only the remaining count decides.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(layer->getNumberButton(n)->isEnabled(), counts[n - 1] > 0) << n;
    }
}

TEST_F(GameLayerTest, ADamagedNotesOrHistoryTextIsDroppedAndTheBoardKept) {
    GameData* data = GameData::getInstance();
    const std::string board4 = "0-0-0-75-1-1-0#4230030024030124#4231134224133124#1010010011010111";
    struct Case {
        const char* notes;
        const char* history;
        size_t records;
        bool note;  // note 2 on cell 3 kept
    };
    // A note text is a cell and a bit mask: "3:2" sets bit 1 and so note 2 on cell 3, while "3:64"
    // sets bit 6, which is note 7. A history with an unreadable record is dropped as a whole, but
    // a record on a given is left out by itself.
    const Case cases[] = {
        {"3:2", "1.1.2.0", 1, true},
        {"3:2", "1.1.2", 0, true},      // a field short
        {"3:2", "9.1.2.0", 0, true},    // unknown type
        {"3:2", "1.99.2.0", 0, true},   // cell off the board
        {"99:2", "1.1.2.0", 1, false},  // cell off the board
        {"3:64", "1.1.2.0", 1, false},  // note 7 on a 4x4
        {"3:x", "", 0, false},
        {"2:2", "1.0.1.4,1.1.2.0", 1, false},  // a given: neither its note nor its record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notes) + " / " + c.history);
        data->saveUnfinishedGame(MODE_4X4, board4, c.notes, c.history);
        GameLayer* layer = startGame();
        ASSERT_NE(layer, nullptr);
        // Checked in each case: damage in the notes or the history must not cost the player the
        // board or the time.
        EXPECT_EQ(layer->getCostTime(), 75);
        EXPECT_EQ(board()->getGridNode(1)->getGridNum(), 2);
        EXPECT_EQ(layer->getActionRecords().size(), c.records);
        EXPECT_EQ(board()->getGridNode(3)->getNoteNum(2), c.note);
        EXPECT_EQ(board()->getGridNode(0)->getGridNum(), 4);
    }
}

TEST_F(GameLayerTest, KeyboardDrivesTheSameHandlers) {
    GameLayer* layer = startGame();
    board()->selectGridNode(0);
    struct Move {
        cw::KeyCode key;
        int expected;
    };
    // The arrows wrap at the edges of the 4x4 board: left from 0 goes to 3 in the same row, up
    // from 3 to 15 in the same column, right from 15 to 12, and down from 12 back to 0.
    const Move moves[] = {
        {cw::KeyCode::Left, 3}, {cw::KeyCode::Up, 15},   {cw::KeyCode::Right, 12},
        {cw::KeyCode::Down, 0}, {cw::KeyCode::Right, 1}, {cw::KeyCode::Down, 5},
    };
    for (const Move& m : moves) {
        key(m.key);
        EXPECT_EQ(board()->getSelectedGridIndex(), m.expected) << static_cast<int>(m.key);
    }
    // Counts on from Digit0, so it relies on the digit keys having consecutive codes; the letter
    // helper relies on the same from A.
    const auto digit = [](int k) {
        return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + k);
    };
    const auto letter = [](char c) {
        return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (c - 'a'));
    };
    key(letter('h'));
    ASSERT_TRUE(layer->getIsShowHints());
    EXPECT_TRUE(layer->getActionRecords().empty());  // the first press writes nothing
    key(letter('h'));                                // H climbs the hint
    EXPECT_EQ(layer->getHintLadder()->getRung(), 2);
    const int hinted = board()->getSelectedGridIndex();
    // The key that closes the hint is used up by it, so the selection does not move as well.
    key(cw::KeyCode::Left);  // any other key only closes it
    EXPECT_FALSE(layer->getIsShowHints());
    EXPECT_EQ(board()->getSelectedGridIndex(), hinted);
    EXPECT_TRUE(layer->getActionRecords().empty());

    const int cell = emptyCells().front();
    board()->selectGridNode(cell);
    key(digit(wrongFor(cell)));
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), wrongFor(cell));
    EXPECT_EQ(layer->getErrorCount(), 1);
    // Letters from "a" stand for numbers from 10 on larger boards. Here both this key and 9 are
    // outside 1 to 4, and the record count must stay at one.
    key(letter('a'));  // no 10 on a 4x4 board
    key(digit(9));
    EXPECT_EQ(layer->getActionRecords().size(), 1u);
    key(cw::KeyCode::Delete);
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), 0);
    key(letter('u'));
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), wrongFor(cell));
    key(cw::KeyCode::Backspace);
    key(letter('z'));  // without Ctrl, nothing
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), 0);
    // With Ctrl the same key is undo, here of the Backspace just pressed. Press and release are
    // sent by hand in order to carry the modifier.
    director->dispatchKey(letter('z'), true, {.ctrl = true});
    director->dispatchKey(letter('z'), false, {.ctrl = true});
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), wrongFor(cell));

    key(letter('n'));
    EXPECT_TRUE(layer->getIsNoteState());
    key(digit(3));
    EXPECT_TRUE(board()->getGridNode(cell)->getNoteNum(3));
    key(letter('n'));
    EXPECT_FALSE(layer->getIsNoteState());
    // The entry and the note are left; the two erases were each undone.
    ASSERT_EQ(layer->getActionRecords().size(), 2u);

    // Behind a panel the keys do nothing; Escape stays the back key.
    tapItem(layer->getPauseButton());
    key(letter('u'));
    EXPECT_EQ(layer->getActionRecords().size(), 2u);
    // The back key goes to the panel on top and continues the game; it does not leave the screen.
    backKey();
    EXPECT_TRUE(sceneChildren<PausePanel>().empty());
    EXPECT_EQ(game(), layer);
}

// P, Escape and a gamepad's Start pause; F1 opens help; the gamepad's X, Y, shoulders and
// A are the notes switch, the hint, the number to enter and the entry.
TEST_F(GameLayerTest, ScreenKeysPauseAndHelpAndAGamepadPlaysTheBoard) {
    GameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    const auto letter = [](char c) {
        return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (c - 'a'));
    };
    // The three ways to pause, run one after another through the same checks.
    const std::function<void()> pausers[] = {
        [&] { key(letter('p')); },
        [&] { backKey(); },
        [&] {
            director->dispatchPadButton(cw::PadButton::Start, true);
            director->dispatchPadButton(cw::PadButton::Start, false);
        },
    };
    for (const auto& pause : pausers) {
        pause();
        ASSERT_EQ(sceneChildren<PausePanel>().size(), 1u);
        EXPECT_TRUE(layer->getIsPaused());
        // On the panel the same key is its back: Continue.
        director->dispatchPadButton(cw::PadButton::B, true);
        director->dispatchPadButton(cw::PadButton::B, false);
        EXPECT_TRUE(sceneChildren<PausePanel>().empty());
        EXPECT_FALSE(layer->getIsPaused());
    }
    key(cw::KeyCode::F1);
    step();
    EXPECT_EQ(RecordingNavigator::shown(), Screen::Help);
    director->popScene();
    step();
    ASSERT_EQ(game(), layer);

    // Press and release together, since a button left down could be taken as held.
    auto pad = [&](cw::PadButton b) {
        director->dispatchPadButton(b, true);
        director->dispatchPadButton(b, false);
    };
    const int cell = emptyCells().front();
    board()->selectGridNode(cell);
    const int answer = answerOf(cell);
    // The right shoulder counts up from nothing locked, the left one down round the ends.
    pad(cw::PadButton::RightShoulder);
    EXPECT_EQ(layer->getLockedNumber(), 1);
    pad(cw::PadButton::LeftShoulder);
    // The number goes round the ends, so one down from 1 is 4 on this board.
    EXPECT_EQ(layer->getLockedNumber(), 4);
    // Ends only because the right shoulder also goes round and reaches each number of the board in
    // turn.
    while (layer->getLockedNumber() != answer) {
        pad(cw::PadButton::RightShoulder);
    }
    pad(cw::PadButton::A);
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), answer);
    pad(cw::PadButton::X);
    EXPECT_TRUE(layer->getIsNoteState());
    // Switched off again, so the hint below starts from plain number entry.
    pad(cw::PadButton::X);
    EXPECT_FALSE(layer->getIsNoteState());
    pad(cw::PadButton::Y);
    EXPECT_TRUE(layer->getIsShowHints());
}

TEST_F(GameLayerTest, RedoDoesAgainEachKindOfMoveAndANewMoveClearsIt) {
    GameLayer* layer = startGame();
    const int a = emptyCells()[0];
    const int b = emptyCells()[1];
    auto letter = [](char c) {
        return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (c - 'a'));
    };
    auto keyWith = [&](cw::KeyCode code, cw::KeyModifiers modifiers) {
        director->dispatchKey(code, true, modifiers);
        director->dispatchKey(code, false, modifiers);
    };
    // The board with its notes.
    auto state = [&] {
        // Two strings joined, because the board text alone would not show a note that was lost or
        // added.
        return board()->getState().toDataString() + "|" + layer->getSavedNotesText();
    };
    struct Kind {
        const char* name;
        std::function<void()> move;
    };
    // The order matters, as each kind starts from what the one before left: the erase needs the
    // entry in cell a, and the answer needs a to be empty again.
    const Kind kinds[] = {
        {"entry", [&] { enter(a, wrongFor(a)); }},
        {"erase",
         [&] {
             tapCell(a);
             tapItem(layer->getEraseButton());
         }},
        {"note",
         [&] {
             tapCell(b);
             tapItem(layer->getNotesButton());
             tapItem(layer->getNoteButton(2));
             tapItem(layer->getNotesButton());
         }},
        {"show answer",
         [&] {
             tapCell(a);
             tapItem(layer->getAnswerButton());
         }},
        {"hint",
         [&] {
             // A hint explains step by step before it writes: the hint tool again goes on.
             const size_t before = layer->getActionRecords().size();
             // A step may take several presses to explain, so the tool is pressed until a move is
             // recorded. The limit of eight keeps a hint that never writes from hanging the test.
             for (int i = 0; i < 8 && layer->getActionRecords().size() == before; ++i) {
                 tapItem(layer->getHintButton());
             }
             if (layer->getIsShowHints()) {
                 tap(cw::Vec2(10.f, 10.f));  // closes the explanation
             }
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string before = state();
        const size_t records = layer->getActionRecords().size();
        kind.move();
        ASSERT_FALSE(layer->getIsShowHints());
        ASSERT_GT(layer->getActionRecords().size(), records);
        const std::string after = state();
        // A move that changed nothing would make the undo and redo checks below pass for no
        // reason.
        ASSERT_NE(after, before);
        const size_t done = layer->getActionRecords().size();
        // Undo and redo by the tools, Ctrl+Y and Ctrl+Shift+Z.
        for (int way = 0; way < 3; ++way) {
            tapItem(layer->getUndoButton());
            EXPECT_EQ(state(), before) << way;
            // One undo must take back the whole move, so a kind that made two records would fail
            // here.
            EXPECT_EQ(layer->getActionRecords().size(), records);
            if (way == 0) {
                tapItem(layer->getRedoButton());
            } else if (way == 1) {
                keyWith(letter('y'), {.ctrl = true});
            } else {
                keyWith(letter('z'), {.ctrl = true, .shift = true});
            }
            // The redone move stays on the board, so each way starts from the same state, and
            // after the third the next kind builds on it.
            EXPECT_EQ(state(), after) << way;
            EXPECT_EQ(layer->getActionRecords().size(), done);
        }
    }
    // A new move after an undo drops what could be redone.
    tapItem(layer->getUndoButton());
    // Makes sure that there is something to redo; otherwise the check after the new move would
    // prove nothing.
    ASSERT_FALSE(layer->getController().getRedoMoves().empty());
    const int c = emptyCells().back();
    enter(c, answerOf(c));
    EXPECT_TRUE(layer->getController().getRedoMoves().empty());
    const std::string now = state();
    tapItem(layer->getRedoButton());  // nothing: a toast
    // With nothing left to redo, the board and the notes must stay as they are.
    EXPECT_EQ(state(), now);
}

TEST_F(GameLayerTest, TheNumberRowIsRightAfterEveryKindOfMove) {
    // With this setting off a button depends on the remaining count alone, which is the rule that
    // expectRow checks.
    GameData::getInstance()->setSetting(Setting::HIDE_USED, false);
    GameLayer* layer = startGame();
    // The row as the board's counts say, read straight after each move.
    auto expectRow = [&](const char* when) {
        SCOPED_TRACE(when);
        // Read again on each call, so the labels are compared with the board as it is now and not
        // with an earlier count.
        const std::vector<int> counts = board()->getState().getRemainingCounts();
        for (int k = 1; k <= board()->getSide(); ++k) {
            EXPECT_EQ(layer->getNumberCountLabel(k)->getString(),
                      ZnTools::znIntToStr(counts[k - 1]))
                << k;
            EXPECT_EQ(layer->getNumberButton(k)->isEnabled(), counts[k - 1] > 0) << k;
        }
    };
    const std::vector<int> cells = emptyCells();
    const int a = cells[0];
    const int k = answerOf(a);
    board()->selectGridNode(a);
    tapItem(layer->getNumberButton(k));
    expectRow("entry");
    tapItem(layer->getEraseButton());
    expectRow("erase");
    tapItem(layer->getUndoButton());
    expectRow("undo");
    // The first undo took back the erase and this one takes back the entry. The redo that follows
    // restores the entry, the move undone last.
    tapItem(layer->getUndoButton());
    tapItem(layer->getRedoButton());
    expectRow("redo");
    tapItem(layer->getAnswerButton());
    expectRow("show answer");
    tapItem(layer->getHintButton());
    expectRow("hint");
    tap(cw::Vec2(10.f, 10.f));
    // Every copy of k placed: its button goes off at once.
    for (int c : emptyCells()) {
        if (answerOf(c) == k) {
            board()->selectGridNode(c);
            tapItem(layer->getNumberButton(k));
        }
    }
    expectRow("last copy");
    // The count of k has reached zero, so the button goes off although no other cell was selected.
    EXPECT_FALSE(layer->getNumberButton(k)->isEnabled());
    layer->restartGame();
    expectRow("restart");
    // Restarting takes the player's copies off the board, which must switch the button on again.
    EXPECT_TRUE(layer->getNumberButton(k)->isEnabled());
}

TEST_F(GameLayerTest, HideUsedNumbersHidesWhatTheRowColumnOrBoxHolds) {
    GameData::getInstance()->setSetting(Setting::HIDE_USED, true);
    GameLayer* layer = startGame();
    for (int cell : emptyCells()) {
        SCOPED_TRACE(cell);
        tapCell(cell);
        // One bit per number, bit k - 1 for k, taken from the cells that share a row, column or
        // box with this one.
        const unsigned used = board()->getState().getPeerNumbers(cell);
        const std::vector<int> counts = board()->getState().getRemainingCounts();
        for (int k = 1; k <= board()->getSide(); ++k) {
            const bool isUsed = (used & (1u << (k - 1))) != 0;
            EXPECT_EQ(layer->getNumberButton(k)->isEnabled(), !isUsed && counts[k - 1] > 0) << k;
        }
        // The answer is never among them.
        EXPECT_EQ(used & (1u << (answerOf(cell) - 1)), 0u);
    }
}

TEST_F(GameLayerTest, ALockedNumberGoesIntoEveryCellTappedUntilTappedAgain) {
    GameLayer* layer = startGame();
    const std::vector<int> cells = emptyCells();
    // The test uses one cell for entries, one for notes and one for the long press, so that they
    // do not disturb each other.
    ASSERT_GE(cells.size(), 3u);
    const int k = answerOf(cells[0]);
    auto frameShown = [&](cw::MenuItem* item) {
        // A button without a frame node counts as not locked, so the check also works before any
        // lock has been made.
        cw::Node* frame = item->getChildByName("lock_frame");
        return frame != nullptr && frame->isVisible();
    };
    // By a long press on the button: its release writes nothing.
    board()->selectGridNode(cells[2]);
    cw::MenuItemSprite* button = layer->getNumberButton(k);
    const cw::Rect box = button->getWorldBoundingBox();
    const cw::Vec2 at(box.getMidX(), box.getMidY());
    director->dispatchTouchBegan(1, at);
    // The finger stays down just longer than the press time, so the lock is made while it is held
    // and the release has nothing left to do.
    stepSeconds(GameLayer::LONG_PRESS_SECONDS + 0.1f);
    director->dispatchTouchEnded(1, at);
    step();
    EXPECT_EQ(layer->getLockedNumber(), k);
    EXPECT_TRUE(frameShown(button));
    // The lock holds in both modes, so the note button of the same number carries the frame too,
    // although its row is hidden.
    EXPECT_TRUE(frameShown(layer->getNoteButton(k)));
    EXPECT_EQ(board()->getGridNode(cells[2])->getGridNum(), 0);
    // A short press is a plain entry.
    board()->selectGridNode(cells[2]);
    // Any number but k will do, because a tap on the locked button would unlock it and not enter
    // anything.
    tapItem(
        layer->getNumberButton(answerOf(cells[2]) == k ? wrongFor(cells[2]) : answerOf(cells[2])));
    EXPECT_EQ(layer->getLockedNumber(), k);

    // Every cell tapped takes it; in note mode its note.
    tapCell(cells[0]);
    EXPECT_EQ(board()->getGridNode(cells[0])->getGridNum(), k);
    tapItem(layer->getNotesButton());
    tapCell(cells[1]);
    EXPECT_TRUE(board()->getGridNode(cells[1])->getNoteNum(k));
    // In note mode each tap toggles, so the second tap on the same cell takes the note off again.
    tapCell(cells[1]);
    EXPECT_FALSE(board()->getGridNode(cells[1])->getNoteNum(k));
    tapItem(layer->getNotesButton());

    // Tapped again: unlocked, and a tap on a cell only selects it.
    tapItem(button);
    EXPECT_EQ(layer->getLockedNumber(), 0);
    EXPECT_FALSE(frameShown(button));
    // The cell is still empty and nothing is locked, so the tap must leave it at 0.
    tapCell(cells[1]);
    EXPECT_EQ(board()->getGridNode(cells[1])->getGridNum(), 0);

    // By Shift and the number key; another lock replaces it; leaving the screen ends it.
    director->dispatchKey(static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + k), true,
                          {.shift = true});
    EXPECT_EQ(layer->getLockedNumber(), k);
    // A number different from k, to show that a new lock replaces the old one and that two are
    // never held together.
    const int other = k == 1 ? 2 : 1;
    director->dispatchKey(static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + other),
                          true, {.shift = true});
    EXPECT_EQ(layer->getLockedNumber(), other);
    EXPECT_FALSE(frameShown(button));
    tapItem(layer->getSettingsButton());
    step();
    director->popScene();
    step();
    // The lock ends on leaving, so a player who comes back does not fill a cell with a number
    // chosen earlier.
    EXPECT_EQ(layer->getLockedNumber(), 0);
}
