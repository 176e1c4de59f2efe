/*
 * Checks the panel that ends a game, won or lost, in two ways. Some tests build it directly with
 * GameOverPanel::create, passing mode, difficulty, success, seconds and mistakes, and read back
 * its rows, buttons and positions. Others play a real game through the fixture, wait until the
 * panel turns up in the scene, use its buttons or keys, and then look at the game layer, the
 * stored counts and the screen shown. Panels built directly are held in a RefPtr; those found in
 * the scene are raw pointers, good only while the scene keeps the panel.
 */
#include "PlayFixture.h"
#include "core/ZnTools.h"
#include "engine/platform/Device.h"
#include "engine/platform/UserDefault.h"
#include "kit/ZnTextManager.h"

class GameOverPanelTest : public PlayFixture {};

TEST_F(GameOverPanelTest, WinRowsLeaveOutTheDifficultyOfOneDifficultySizes) {
    startGame();
    struct Case {
        SUDOKU_MODE mode;
        std::vector<std::string> names;
    };
    // The 4x4 case expects no difficulty row and the 9x9 case expects one on top; the other three
    // rows are the same in both.
    const Case cases[] = {
        {MODE_4X4, {"str_mistake", "str_time", "str_best_record"}},
        {MODE_9X9, {"str_difficulty", "str_mistake", "str_time", "str_best_record"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // 75 seconds and 7 mistakes differ from each other in value and format, so swapped rows
        // would show up below as "01:15" and "7" in the wrong places.
        cw::RefPtr<GameOverPanel> panel =
            GameOverPanel::create(c.mode, DIFFICULTY_HARD, true, 75, 7);
        ASSERT_TRUE(panel);
        const auto& names = panel->getRowNames();
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(names.size(), c.names.size());
        // Rows a tenth of the first height apart, down from the top (the box may have grown
        // at the bottom for the captions).
        const float h = 1.2f * director->getVisibleSize().width;
        const float top = panel->getBody()->getContentSize().height;
        // Rows are aligned at the bottom: three rows start at slot 1 and four at slot 0, so the
        // last row is at slot 3 in both cases, half of h below the top (0.2 + 0.1 * 3).
        const int first = 4 - static_cast<int>(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(names[i]->getString(),
                      ZnTextManager::getInstance()->getStringByName(c.names[i]));
            EXPECT_NEAR(names[i]->getPositionY(),
                        top - 0.2f * h - 0.1f * h * static_cast<float>(first + i), 1e-3);
        }
        const auto& values = panel->getRowValues();
        // Counted from the end, since the optional difficulty row shifts the indexes from the
        // front: mistakes are at index 0 of three rows but index 1 of four.
        EXPECT_EQ(values[values.size() - 3]->getString(), "7");
        EXPECT_EQ(values[values.size() - 2]->getString(), "01:15");
        // A first slot of 0 means four rows, so only then is value 0 the difficulty.
        if (first == 0) {
            EXPECT_EQ(values[0]->getString(),
                      ZnTextManager::getInstance()->getStringByName("mode_hard"));
        }
        EXPECT_NE(panel->getNextLevelButton(), nullptr);
        EXPECT_EQ(panel->getSecondChanceButton(), nullptr);
    }
    // A lost game has no result rows at all, and the second chance takes the place of the next
    // level.
    cw::RefPtr<GameOverPanel> loss = GameOverPanel::create(MODE_4X4, DIFFICULTY_EASY, false, 9, 6);
    ASSERT_TRUE(loss);
    EXPECT_TRUE(loss->getRowNames().empty());
    EXPECT_EQ(loss->getNextLevelButton(), nullptr);
    EXPECT_NE(loss->getSecondChanceButton(), nullptr);
}

// The captions under Home, Share and Statistics stay inside the box and clear of the button
// above them, won or lost, on phone and tablet windows; the title is plain text.
TEST_F(GameOverPanelTest, BottomCaptionsStayInsideTheBox) {
    startGame();
    const struct { int width, height; } sizes[] = {{540, 1170}, {900, 1200}, {768, 1024}};
    for (const auto& size : sizes) {
        // Size and language are set before the panel is created, so that each panel is laid out
        // for the combination under test.
        director->setFrameSize(size.width, size.height);
        for (const char* locale : {"en", "ko", "ru"}) {
            useLanguage(locale);
            for (bool success : {true, false}) {
                SCOPED_TRACE(std::string(locale) + " " + std::to_string(size.width) +
                             (success ? " win" : " loss"));
                cw::RefPtr<GameOverPanel> panel =
                    GameOverPanel::create(MODE_9X9, DIFFICULTY_EASY, success, 5, 6);
                ASSERT_TRUE(panel);
                EXPECT_FLOAT_EQ(panel->getTitleLabel()->getOutlineWidth(), 0.f);
                // World rectangles are used throughout because the captions are children of the
                // buttons, and their local positions could not be compared with the box.
                const cw::Rect body = panel->getBody()->getWorldBoundingBox();
                EXPECT_GE(body.getMinY(), 0.f);
                EXPECT_LE(body.getMaxY(), director->getVisibleSize().height);
                // The lower edge of the restart button is the ceiling for the three icons beneath
                // it.
                const float above = panel->getRestartButton()->getWorldBoundingBox().getMinY();
                for (cw::MenuItemSprite* button : {panel->getHomeButton(), panel->getShareButton(),
                                                   panel->getStatisticsButton()}) {
                    ASSERT_NE(button, nullptr);
                    const cw::Rect icon = button->getWorldBoundingBox();
                    EXPECT_LT(icon.getMaxY(), above);
                    int captions = 0;
                    for (const auto& child : button->getChildren()) {
                        if (auto* label = dynamic_cast<cw::Label*>(child.get())) {
                            const cw::Rect r = label->getWorldBoundingBox();
                            // The bottom needs more than 4 units of clearance, while the sides
                            // only have to be strictly inside the box.
                            EXPECT_GT(r.getMinY(), body.getMinY() + 4.f) << label->getString();
                            EXPECT_GT(r.getMinX(), body.getMinX()) << label->getString();
                            EXPECT_LT(r.getMaxX(), body.getMaxX()) << label->getString();
                            ++captions;
                        }
                    }
                    // Without this count a button with no label would pass, as the checks inside
                    // the loop would never run.
                    EXPECT_EQ(captions, 1);
                }
            }
        }
    }
    // Puts English back after the last locale of the loop, which is Russian.
    useLanguage("en");
}

TEST_F(GameOverPanelTest, BestTimeIsTheEarlierBestUnlessThisGameWasFaster) {
    GameData* data = GameData::getInstance();
    struct Case {
        // Each case has a difficulty list of its own, so the 40 seconds recorded for the medium
        // case cannot become the best time of the hard one.
        SUDOKU_DIFFICULTY list;
        int earlier;  // 0: no earlier win
        int cost;
        const char* shown;
    };
    const Case cases[] = {{DIFFICULTY_EASY, 0, 50, "00:50"},
                          {DIFFICULTY_MEDIUM, 40, 50, "00:40"},
                          {DIFFICULTY_HARD, 60, 50, "00:50"}};
    for (const Case& c : cases) {
        // With no earlier win nothing is recorded, and the panel has only its own 50 seconds to
        // show. Otherwise the smaller time is expected: 40 against 50 gives "00:40", 60 against 50
        // gives "00:50".
        if (c.earlier > 0) {
            data->recordGameData(MODE_6X6, c.list, 0, true, c.earlier, 0);
        }
        cw::RefPtr<GameOverPanel> panel = GameOverPanel::create(MODE_6X6, c.list, true, c.cost, 0);
        ASSERT_TRUE(panel);
        // The best time is the last row, whatever the number of rows above it.
        EXPECT_EQ(panel->getRowValues().back()->getString(), c.shown) << c.earlier;
    }
}

TEST_F(GameOverPanelTest, ShareAddressFollowsTheLanguageAndAHiddenShareLeavesAGap) {
    startGame();
    cw::RefPtr<GameOverPanel> panel = GameOverPanel::create(MODE_4X4, DIFFICULTY_EASY, true, 5, 0);
    ASSERT_TRUE(panel);
    ASSERT_NE(panel->getShareButton(), nullptr);
    panel->onShare();
    EXPECT_EQ(lastText, GameOverPanel::SHARE_ADDRESS);
    // The panel already exists when the language changes, so the address must be picked at the
    // moment of sharing and not when the panel is built.
    cw::Device::getInstance()->setLanguageOverride("zh");
    panel->onShare();
    EXPECT_EQ(lastText, GameOverPanel::SHARE_ADDRESS_ZH);
    cw::Device::getInstance()->setLanguageOverride("en");

    // The host's answer is changed before the new panel is created; the earlier panel was built
    // with a share button.
    hostQuery("isShowShareBtn", false);
    panel = GameOverPanel::create(MODE_4X4, DIFFICULTY_EASY, false, 5, 6);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getShareButton(), nullptr);
    const float w = panel->getBody()->getContentSize().width;
    // The two remaining buttons stay 0.24 of the width to either side of the middle (0.5 - 0.24
    // and 0.5 + 0.24) and do not close up over the gap.
    EXPECT_FLOAT_EQ(panel->getHomeButton()->getPositionX(), 0.26f * w);
    EXPECT_FLOAT_EQ(panel->getStatisticsButton()->getPositionX(), 0.74f * w);
    EXPECT_FLOAT_EQ(panel->getStatisticsButton()->getPositionY(), 0.12f * w);
}

TEST_F(GameOverPanelTest, AWinAfterASecondChanceCountsEveryMistakeAndRecordsTwice) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    advance(2.f);
    const int cell = emptyCells().front();
    // Six wrong entries in one cell lose the game. The second argument alternates between 0 and 1,
    // so neighbouring entries do not ask for the same wrong number.
    for (int i = 0; i < 6; ++i) {
        enter(cell, wrongFor(cell, i % 2));
    }
    stepSeconds(0.6f);
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    tapItem(sceneChildren<GameOverPanel>().front()->getSecondChanceButton());
    // The second chance depends on the reward ad, so the test answers for the host before the game
    // can go on.
    rewardAnswer(true);
    step();
    tapItem(layer->getEraseButton());
    // Leaves one cell open so that the winning entry is made separately, and the wait for the win
    // panel starts from it.
    const int last = fillAllButOne();
    enter(last, answerOf(last));
    stepSeconds(1.1f);
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    GameOverPanel* win = sceneChildren<GameOverPanel>().front();
    ASSERT_TRUE(win->isSuccess());
    // The row shows the six mistakes made before the second chance, although the perfect win below
    // counts only what came after it.
    EXPECT_EQ(win->getRowValues().front()->getString(), "6");
    // The loss was recorded when the first panel came up and the win adds a second game, hence two
    // games with one win.
    EXPECT_EQ(data->getGameCount(MODE_4X4, 0), 2);
    EXPECT_EQ(data->getWinCount(MODE_4X4, 0), 1);
    EXPECT_EQ(data->getPerfectWinCount(MODE_4X4, 0), 1);  // no mistake since the second chance

    // Statistics are pushed over the game; the panel is there again after the pop.
    tapItem(win->getStatisticsButton());
    step();
    EXPECT_EQ(RecordingNavigator::shown(), Screen::Statistics);
    director->popScene();
    step();
    ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
    EXPECT_TRUE(layer->getIsPaused());

    // Uses the pointer from before the statistics screen, which relies on the game scene having
    // kept the same panel underneath.
    tapItem(win->getRestartButton());
    step();
    EXPECT_TRUE(sceneChildren<GameOverPanel>().empty());
    EXPECT_FALSE(layer->getIsPaused());
    EXPECT_FALSE(board()->getState().isSolved());
}

TEST_F(GameOverPanelTest, EscapeGoesHomeAndEnterTakesTheFirstButtonOnBothPanels) {
    GameData* data = GameData::getInstance();
    // Level 1 has to be open for the win case in which Enter moves on to it.
    data->unlockLevel(MODE_4X4, DIFFICULTY_EASY);
    struct Case {
        bool win;
        cw::KeyCode key;
    };
    for (const Case& c : {Case{true, cw::KeyCode::Back}, Case{true, cw::KeyCode::Enter},
                          Case{false, cw::KeyCode::Back}, Case{false, cw::KeyCode::Space}}) {
        SCOPED_TRACE(std::string(c.win ? "win " : "loss ") +
                     (c.key == cw::KeyCode::Back ? "escape" : "enter"));
        // The winning Enter pass leaves the current level at 1, so every pass starts again from 0.
        data->setCurLevel(0);
        GameLayer* layer = startGame();
        ASSERT_NE(layer, nullptr);
        const int cell = emptyCells().front();
        if (c.win) {
            for (int k : emptyCells()) {
                enter(k, answerOf(k));
            }
        } else {
            for (int i = 0; i < 6; ++i) {
                enter(cell, wrongFor(cell, i % 2));
            }
        }
        // One wait for both outcomes: the tests above give a loss 0.6 seconds and a win 1.1
        // seconds to bring up the panel.
        stepSeconds(1.2f);
        ASSERT_EQ(sceneChildren<GameOverPanel>().size(), 1u);
        GameOverPanel* over = sceneChildren<GameOverPanel>().front();
        cw::Node* first = c.win ? static_cast<cw::Node*>(over->getNextLevelButton())
                                : static_cast<cw::Node*>(over->getSecondChanceButton());
        // Focus must already be on the first button when the panel appears, since the key is
        // pressed without any move before it.
        EXPECT_EQ(focused(), first);
        pressKey(c.key);
        step();
        if (c.key == cw::KeyCode::Back) {
            // Back is home, never the next level.
            EXPECT_EQ(game(), nullptr);
            EXPECT_EQ(RecordingNavigator::shown(), Screen::Menu);
            EXPECT_EQ(data->getCurLevel(), 0);
        } else if (c.win) {
            // The next level is loaded into the same layer, so the pointer stays the same while
            // the level goes from 0 to 1.
            ASSERT_EQ(game(), layer);
            EXPECT_TRUE(sceneChildren<GameOverPanel>().empty());
            EXPECT_EQ(layer->getLevel(), 1);
        } else {
            // The second chance: the reward ad is asked for.
            EXPECT_EQ(game(), layer);
        }
    }
}
