// The statistics screen: the figures and their formats, the board size and difficulty
// tabs, the reset behind a confirmation, and the way back.
#include <filesystem>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "data/GameData.h"
#include "engine/platform/JavaBridge.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "screens/StatisticsScene.h"

namespace {

using Values = std::vector<std::string>;

// Figures in the order of the layer's value labels: unlocked count, games, wins, win rate, perfect
// wins, their share of the wins, total time, average time of a win, best time. The tests compare
// whole lists, so a new or moved figure has to change here and in every expected list below.
const Values kNeverPlayed = {"0", "0", "0", "0.0%", "0", "0.0%", "00:00", "00:00", "00:00"};

class StatisticsLayerTest : public UiFixture {
protected:
    // The host methods go first: the banner test registers a lambda that holds a reference to a
    // local vector, and that vector is gone by the time the fixture is torn down.
    void TearDown() override {
        cw::JavaBridge::clearHostMethods();
        UiFixture::TearDown();
    }

    // Pushes a statistics screen over a plain scene.
    StatisticsLayer* open() {
        // Kept so that a test can check that leaving the screen returns to this very scene.
        base = runPlainScene();
        scene = StatisticsScene::create();
        // A function that returns a value cannot use ASSERT_TRUE, so a failed create is reported
        // here and handed on as null. Each caller stops on it with ASSERT_NE.
        EXPECT_TRUE(scene);
        if (!scene) {
            return nullptr;
        }
        director->pushScene(scene);
        step(2);
        EXPECT_EQ(director->getRunningScene(), scene.get());
        return scene->getStatisticsLayer();
    }

    // Looks up the wording by key, so that the expectation follows the language in use.
    static std::string text(const char* key) {
        return ZnTextManager::getInstance()->getStringByName(key);
    }

    // Reads the texts from the labels themselves, in label order, so the check covers the
    // formatting as well as the stored numbers.
    static Values shown(const StatisticsLayer* layer) {
        Values out;
        for (const auto& label : layer->getValueLabels()) {
            out.push_back(label->getString());
        }
        return out;
    }

    // Records one finished game, always against level 0, the level whose time the reset test reads
    // back. A win with no errors counts as perfect.
    static void play(int mode, int difficulty, bool win, int seconds, int errors) {
        GameData::getInstance()->recordGameData(mode, difficulty, 0, win, seconds, errors);
    }

    // Not owned, and only compared with the running scene.
    cw::Scene* base = nullptr;
    // A reference of the test's own, which keeps the scene alive even after a pop. Tests that end
    // the director set it to null first.
    cw::RefPtr<StatisticsScene> scene;
};

TEST_F(StatisticsLayerTest, TabsShowTheListsAndTheNeverPlayedFigures) {
    StatisticsLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Built on 9x9 with easy selected.
    EXPECT_EQ(layer->getCurMode(), MODE_9X9);
    // A tab is a toggle with two faces: index 1 is the selected one, 0 the other.
    EXPECT_EQ(layer->getModeTab(MODE_9X9)->getSelectedIndex(), 1u);
    EXPECT_EQ(shown(layer), kNeverPlayed);

    // A size with one difficulty shows no difficulty bar, so its difficulty menu is null.
    struct Case {
        SUDOKU_MODE mode;
        int difficulties;
    };
    // Every tap changes the size, as the screen opens on 9x9 and no size follows itself. 9x9 comes
    // last because the checks after the loop need its difficulty bar.
    const Case cases[] = {{MODE_4X4, 1}, {MODE_6X6, 4}, {MODE_12X12, 1}, {MODE_9X9, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        tapItem(layer->getModeTab(c.mode));
        ASSERT_EQ(layer->getCurMode(), c.mode);
        EXPECT_EQ(layer->getCurDifficulty(), DIFFICULTY_EASY);
        for (int m = MODE_4X4; m <= MODE_12X12; ++m) {
            EXPECT_EQ(layer->getModeTab(m)->getSelectedIndex(), m == c.mode ? 1u : 0u) << m;
        }
        if (c.difficulties == 1) {
            EXPECT_EQ(layer->getDifficultyMenu(), nullptr);
            EXPECT_EQ(shown(layer), kNeverPlayed);
            continue;
        }
        ASSERT_NE(layer->getDifficultyMenu(), nullptr);
        ASSERT_EQ(layer->getDifficultyMenu()->getItems().size(), 4u);
        // Runs from evil down to easy. Easy is selected on arrival, so in this order each tap, the
        // first included, moves to another tab.
        for (int d = DIFFICULTY_EVIL; d >= DIFFICULTY_EASY; --d) {
            tapItem(layer->getDifficultyTab(d));
            EXPECT_EQ(layer->getCurDifficulty(), d);
            for (int other = 0; other < 4; ++other) {
                EXPECT_EQ(layer->getDifficultyTab(other)->getSelectedIndex(), other == d ? 1u : 0u);
            }
            EXPECT_EQ(shown(layer), kNeverPlayed);
        }
    }

    // The size already shown rebuilds nothing, keeps its difficulty and its tab selected.
    tapItem(layer->getDifficultyTab(DIFFICULTY_HARD));
    // Hard is not what a fresh bar starts with, so a rebuild would show as a lost selection. The
    // counter is compared as well as the pointer, since a new menu could be allocated at the old
    // one's address.
    const int builds = layer->getDifficultyBarBuilds();
    cw::Menu* bar = layer->getDifficultyMenu();
    tapItem(layer->getModeTab(MODE_9X9));
    EXPECT_EQ(layer->getDifficultyBarBuilds(), builds);
    EXPECT_EQ(layer->getDifficultyMenu(), bar);
    EXPECT_EQ(layer->getCurDifficulty(), DIFFICULTY_HARD);
    // A tap on the selected tab must not flip it to its other face.
    EXPECT_EQ(layer->getModeTab(MODE_9X9)->getSelectedIndex(), 1u);
    EXPECT_EQ(layer->getDifficultyTab(DIFFICULTY_HARD)->getSelectedIndex(), 1u);
}

TEST_F(StatisticsLayerTest, TabNamesFitTheirTabsInEveryLanguage) {
    for (const char* locale : {"ru", "de", "fr", "it", "en"}) {
        SCOPED_TRACE(locale);
        useLanguage(locale);
        for (bool pad : {false, true}) {
            // Set before open(), so that the screen is built for this window: a tall phone shape
            // or a wider tablet one.
            director->setFrameSize(pad ? 900 : 540, pad ? 1200 : 1170);
            StatisticsLayer* layer = open();
            ASSERT_NE(layer, nullptr);
            std::vector<cw::MenuItemToggle*> tabs;
            for (int m = MODE_4X4; m <= MODE_12X12; ++m) {
                tabs.push_back(layer->getModeTab(m));
            }
            // Makes sure of a size with four difficulties, without which there would be no
            // difficulty tabs to collect.
            layer->onModeTab(MODE_9X9);
            for (int d = 0; d < GameData::DIFFICULTY_COUNT; ++d) {
                tabs.push_back(layer->getDifficultyTab(d));
            }
            for (cw::MenuItemToggle* tab : tabs) {
                ASSERT_NE(tab, nullptr);
                // Both faces are checked, as the selected and the plain one each carry a label of
                // their own.
                for (const auto& face : tab->getSubItems()) {
                    auto* item = dynamic_cast<cw::MenuItemSprite*>(face.get());
                    ASSERT_NE(item, nullptr);
                    cw::Node* image = item->getNormalImage();
                    for (const auto& child : image->getChildren()) {
                        if (auto* label = dynamic_cast<cw::Label*>(child.get())) {
                            // The label's bounding box is in the image's coordinates and includes
                            // the label's scale, so a name shrunk to fit is measured as it is
                            // drawn.
                            EXPECT_LE(label->getBoundingBox().size.width,
                                      image->getContentSize().width)
                                << label->getString();
                        }
                    }
                }
            }
        }
    }
    // Put back so that the last language does not carry over into a later test of the same run.
    useLanguage("en");
}

TEST_F(StatisticsLayerTest, FiguresOfEachListInTheirFormats) {
    // 9x9 medium: 3 games, 2 wins, 1 of them perfect.
    play(MODE_9X9, DIFFICULTY_MEDIUM, true, 60, 0);
    play(MODE_9X9, DIFFICULTY_MEDIUM, true, 90, 2);
    play(MODE_9X9, DIFFICULTY_MEDIUM, false, 30, 6);
    // 12x12: wins of 100 and 201 seconds and a loss of 50.
    play(MODE_12X12, DIFFICULTY_EASY, true, 100, 1);
    // An odd sum on purpose: the average win is (100 + 201) / 2 = 150.5 seconds, shown as 02:30,
    // so the half second is dropped.
    play(MODE_12X12, DIFFICULTY_EASY, true, 201, 0);
    play(MODE_12X12, DIFFICULTY_EASY, false, 50, 6);
    // Only this list has a level unlocked, so only its first figure is 1. Playing games alone
    // leaves that figure at 0.
    GameData::getInstance()->unlockLevel(MODE_12X12, DIFFICULTY_EASY);
    // Over an hour of play.
    play(MODE_6X6, DIFFICULTY_EVIL, true, 3725, 0);

    StatisticsLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(shown(layer), kNeverPlayed);  // 9x9 easy

    struct Case {
        SUDOKU_MODE mode;
        SUDOKU_DIFFICULTY difficulty;
        Values values;
    };
    // Total time counts lost games, average and best only wins. For 9x9 medium 60 + 90 + 30 = 180
    // seconds gives 03:00, and (60 + 90) / 2 = 75 gives 01:15. From an hour on the hours are
    // added: 3725 seconds is 01:02:05.
    const Case cases[] = {
        {MODE_9X9,
         DIFFICULTY_MEDIUM,
         {"0", "3", "2", "66.7%", "1", "50.0%", "03:00", "01:15", "01:00"}},
        {MODE_12X12,
         DIFFICULTY_EASY,
         {"1", "3", "2", "66.7%", "1", "50.0%", "05:51", "02:30", "01:40"}},
        {MODE_6X6,
         DIFFICULTY_EVIL,
         {"0", "1", "1", "100.0%", "1", "100.0%", "01:02:05", "01:02:05", "01:02:05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        tapItem(layer->getModeTab(c.mode));
        // A change of size already lands on easy, and 12x12 has no difficulty tab to tap.
        if (c.difficulty != DIFFICULTY_EASY) {
            tapItem(layer->getDifficultyTab(c.difficulty));
        }
        EXPECT_EQ(shown(layer), c.values);
    }

    // Figures are read on a tab change, not while the tab stays.
    play(MODE_6X6, DIFFICULTY_EVIL, false, 10, 6);
    // Index 1 is the number of games.
    EXPECT_EQ(shown(layer)[1], "1");
    // Evil is already selected here, so a tap on the current difficulty reads the figures again,
    // too.
    tapItem(layer->getDifficultyTab(DIFFICULTY_EVIL));
    EXPECT_EQ(shown(layer)[1], "2");
}

TEST_F(StatisticsLayerTest, ResetClearsTheShownListAfterConfirmationOnly) {
    GameData* data = GameData::getInstance();
    play(MODE_9X9, DIFFICULTY_HARD, true, 120, 0);
    play(MODE_9X9, DIFFICULTY_HARD, false, 40, 6);
    play(MODE_9X9, DIFFICULTY_EASY, true, 75, 0);
    data->unlockLevel(MODE_9X9, DIFFICULTY_HARD);
    // Total 120 + 40 = 160 seconds, or 02:40; the one win sets both the average and the best time.
    const Values hard = {"1", "2", "1", "50.0%", "1", "100.0%", "02:40", "02:00", "02:00"};

    StatisticsLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    tapItem(layer->getDifficultyTab(DIFFICULTY_HARD));
    ASSERT_EQ(shown(layer), hard);

    // Closing or cancelling the question keeps everything; confirming clears the list.
    enum class Answer { Close, Cancel, BackKey, Confirm };
    // Confirm has to come last, since the passes before it expect the list to be intact.
    for (Answer answer : {Answer::Close, Answer::Cancel, Answer::BackKey, Answer::Confirm}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Brings the end of the scrolled content into view, so that the tap reaches the reset
        // button.
        layer->getScrollView()->jumpToBottom();
        tapItem(layer->getResetButton());
        std::vector<CommonConfirmPanel*> panels = sceneChildren<CommonConfirmPanel>();
        // Exactly one: neither a second question from this tap nor one left from the pass before.
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0]->getMessageLabel()->getString(), text("str_reset_info_confirm"));
        switch (answer) {
            case Answer::Close:
                tapItem(panels[0]->getCloseButton());
                break;
            case Answer::Cancel:
                tapItem(panels[0]->getCancelButton());
                break;
            case Answer::BackKey:
                backKey();
                break;
            case Answer::Confirm:
                tapItem(panels[0]->getConfirmButton());
                break;
        }
        step(2);
        EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
        // The back key closes only the question and leaves the statistics screen running.
        EXPECT_EQ(director->getRunningScene(), scene.get());
        if (answer != Answer::Confirm) {
            EXPECT_EQ(shown(layer), hard);
        }
    }
    // The unlocked level and the level's best time stay; the other lists are untouched.
    const Values cleared = {"1", "0", "0", "0.0%", "0", "0.0%", "00:00", "00:00", "00:00"};
    EXPECT_EQ(shown(layer), cleared);
    // The time kept for a level is separate from the list's best record, which the reset sets to
    // 0.
    EXPECT_EQ(data->getLevelTime(MODE_9X9, DIFFICULTY_HARD, 0), 120);
    EXPECT_EQ(data->getGameCount(MODE_9X9, DIFFICULTY_EASY), 1);
    EXPECT_EQ(data->getBestRecord(MODE_9X9, DIFFICULTY_EASY), 75);

    // Written to the store: a fresh start reads the cleared figures.
    scene = nullptr;
    // The order matters: the scene is let go, the director ends and gets a step to do so, and only
    // then are the singletons released. The old data pointer is dead after that and has to be
    // fetched again.
    director->end();
    step();
    releaseGameSingletons();
    data = GameData::getInstance();
    EXPECT_EQ(data->getGameCount(MODE_9X9, DIFFICULTY_HARD), 0);
    EXPECT_EQ(data->getTotalGameTime(MODE_9X9, DIFFICULTY_HARD), 0);
    EXPECT_EQ(data->getBestRecord(MODE_9X9, DIFFICULTY_HARD), 0);
    EXPECT_EQ(data->getLevelIndex(MODE_9X9, DIFFICULTY_HARD), 1);
    EXPECT_EQ(data->getLevelTime(MODE_9X9, DIFFICULTY_HARD, 0), 120);
    EXPECT_EQ(data->getWinCount(MODE_9X9, DIFFICULTY_EASY), 1);
}

TEST_F(StatisticsLayerTest, BackButtonAndBackKeyPopWithTheBannerHidden) {
    std::vector<bool> banner;
    // Notes the flag of each call the game makes to the host to show or hide the banner.
    cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, "setBannerAdVisible", "(Z)V",
                                       [&](const cw::JavaArgs& args) {
                                           banner.push_back(args.at(0).asBool());
                                           return true;
                                       });
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey);
        // Forgets the calls of the pass before, so that the check after open() sees only its own.
        banner.clear();
        StatisticsLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        // One call, asking for a hidden banner; a repeated call would fail as well.
        EXPECT_EQ(banner, std::vector<bool>{false});
        if (useKey) {
            backKey();
        } else {
            tapItem(layer->getBackButton());
        }
        step(2);
        EXPECT_EQ(director->getRunningScene(), base);
    }
}

}  // namespace

namespace {

// Pictures of the screen on a phone and a tablet window in two themes, written under the
// build folder for a look.
TEST_F(StatisticsLayerTest, Screenshots) {
    const std::filesystem::path dir = std::filesystem::path(CW_BINARY_DIR) / "ui-shots";
    std::filesystem::create_directories(dir);
    play(MODE_9X9, DIFFICULTY_EASY, true, 100, 0);
    play(MODE_9X9, DIFFICULTY_EASY, true, 201, 2);
    play(MODE_9X9, DIFFICULTY_EASY, false, 50, 6);
    GameData::getInstance()->unlockLevel(MODE_9X9, DIFFICULTY_EASY);
    const struct {
        const char* name;
        int width;
        int height;
    } sizes[] = {{"phone", 540, 1170}, {"tablet", 900, 1200}};
    for (const auto& size : sizes) {
        for (int themeId : {0, 3}) {
            SCOPED_TRACE(std::string(size.name) + " theme " + std::to_string(themeId));
            // Each picture starts from an ended director, so no scene built for the last window or
            // theme is left over.
            scene = nullptr;
            director->end();
            step();
            director->setFrameSize(size.width, size.height);
            // Tells the two windows apart by shape: 1170 is not below 2 * 540 = 1080, so that is a
            // phone, while 1200 is below 2 * 900 = 1800.
            const bool pad = size.height < 2 * size.width;
            cw::JavaBridge::clearHostMethods();
            // Captures the flag by value, as the handler outlives this pass of the loop.
            cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, "isPad", "()Z",
                                               [pad](const cw::JavaArgs&) { return pad; });
            GameData::getInstance()->setThemeId(themeId);
            StatisticsLayer* layer = open();
            ASSERT_NE(layer, nullptr);
            const std::string stem = (dir / (std::string("statistics_") + size.name + "_theme" +
                                             std::to_string(themeId)))
                                         .string();
            EXPECT_TRUE(director->saveScreenshot(stem + "_9x9.png"));
            // 12x12 is also the layout without a difficulty bar.
            tapItem(layer->getModeTab(MODE_12X12));
            layer->getScrollView()->jumpToBottom();
            step(2);
            EXPECT_TRUE(director->saveScreenshot(stem + "_12x12_bottom.png"));
            // Called directly, which opens the question without a tap. It is left unanswered, and
            // the next pass ends the director with it open.
            layer->onReset();
            step(10);
            EXPECT_TRUE(director->saveScreenshot(stem + "_reset.png"));
        }
    }
}

}  // namespace
