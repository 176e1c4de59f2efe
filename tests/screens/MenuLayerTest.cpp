// Main menu and mode chooser: where "btn_start" and the board-size buttons lead with and
// without saved games, the unfinished-game question, the icon row as the host decides it,
// the scene's host calls, the back key, and the chooser's radio rows.
#include <map>
#include <string>
#include <vector>

#include "MenuScreensFixture.h"
#include "kit/ColorContrast.h"
#include "kit/ColorThemeData.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/ZnSoundEngine.h"
#include "play/GameLayer.h"
#include "screens/ChooseModePanel.h"
#include "screens/GameScene.h"
#include "screens/HelpScene.h"
#include "screens/LevelScene.h"
#include "screens/MenuScene.h"
#include "screens/SettingScene.h"
#include "screens/SolverScene.h"
#include "screens/StartLayer.h"
#include "screens/StartScene.h"
#include "screens/StatisticsScene.h"

// Starts the real menu, taps its buttons or presses the back key, and checks which scene runs,
// what the player data store holds and what the host was asked. Choices pass through shared
// singletons: the data store, the sound engine and the host method table. Whatever a test depends
// on is therefore set before runMenu() builds the scene. A tap is followed by step() before the
// running scene is checked. Tests that run the menu once per case end the director and step again,
// so that each case starts from a fresh menu.
class MenuLayerTest : public MenuScreensFixture {
protected:
    // Gives null when the scene can't be created, because a gtest ASSERT can't leave a function
    // that returns a value; callers assert on the pointer instead. The layer belongs to the scene,
    // so the pointer is good only while the director keeps that scene.
    MenuLayer* runMenu() {
        cw::RefPtr<MenuScene> scene = MenuScene::create();
        EXPECT_TRUE(scene);
        if (!scene) {
            return nullptr;
        }
        director->runWithScene(scene);
        step();
        return scene->getMenuLayer();
    }
    template <typename T>
    bool sceneIs() const {
        // Gives false when no scene is running, since a dynamic_cast of null is null. A subclass
        // of T matches too.
        return dynamic_cast<T*>(director->getRunningScene()) != nullptr;
    }
};

// The order in which games were saved doesn't matter: with 12x12 saved before 6x6, Start still
// continues 6x6. The cases also put 9x9 ahead of 4x4, and 4x4 ahead of 12x12.
TEST_F(MenuLayerTest, StartContinuesTheFirstSavedGameInItsOrderElseOpensTheNineList) {
    struct Case {
        std::vector<SUDOKU_MODE> saved;
        bool continues;
        SUDOKU_MODE mode;
    };
    const Case cases[] = {
        {{}, false, MODE_9X9},
        {{MODE_4X4, MODE_12X12}, true, MODE_4X4},
        {{MODE_12X12, MODE_6X6}, true, MODE_6X6},
        {{MODE_4X4, MODE_9X9}, true, MODE_9X9},
        {{MODE_12X12}, true, MODE_12X12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.size());
        GameData* data = GameData::getInstance();
        // The data store outlives the director, so a game left by an earlier case could decide a
        // later one: a leftover 9x9 game would spoil the case that saves 4x4 and 12x12 only if 9x9
        // is ahead, which it is of 4x4.
        for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
            data->removeUnfinishedGame(m);
        }
        for (SUDOKU_MODE m : c.saved) {
            data->saveUnfinishedGame(m, savedGame(m, DIFFICULTY_EASY, 0));
        }
        // Start has to set the mode itself. With nothing saved the case expects 9x9, and it would
        // fail if this earlier 6x6 choice were left standing.
        data->setSudokuMode(MODE_6X6);
        MenuLayer* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        tapItem(menu->getStartBtn());
        step();
        EXPECT_EQ(data->getSudokuMode(), c.mode);
        EXPECT_EQ(sceneIs<GameScene>(), c.continues);
        EXPECT_EQ(sceneIs<LevelScene>(), !c.continues);
        // No question is asked on the way.
        EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
        // The next case calls runWithScene() again, so the current run is ended and stepped out
        // first.
        director->end();
        step();
    }
}

// Cancel and Close differ in what happens to the saved game: Cancel drops it and opens the level
// list, while Close and the back key leave both the game and the menu as they were.
TEST_F(MenuLayerTest, BoardSizeButtonAsksAboutASavedGameOfThatSize) {
    enum class Answer { None, Confirm, Cancel, Close, BackKey };
    struct Case {
        Answer answer;
        bool saved;
        const char* scene;  // "menu", "level" or "game"
        int keptAfter;      // 1 kept, 0 dropped, -1 the game screen has it
    };
    const Case cases[] = {
        {Answer::None, false, "level", 0},    // nothing saved: straight to the list
        {Answer::Confirm, true, "game", -1},  // continue
        {Answer::Cancel, true, "level", 0},   // drop it, new game from the list
        {Answer::Close, true, "menu", 1},     // stay, keep it
        {Answer::BackKey, true, "menu", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        GameData* data = GameData::getInstance();
        data->removeUnfinishedGame(MODE_6X6);
        // A 9x9 game is present in every case. In the first one it shows that the question depends
        // on the tapped size: a 9x9 save alone raises no panel for 6x6.
        data->saveUnfinishedGame(MODE_9X9, savedGame(MODE_9X9, DIFFICULTY_EASY, 0));
        if (c.saved) {
            data->saveUnfinishedGame(MODE_6X6, savedGame(MODE_6X6, DIFFICULTY_EASY, 0));
        }
        MenuLayer* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        tapItem(menu->getModeBtn(MODE_6X6));
        // Checked before any step and before an answer is given: the tap itself selects the size,
        // whether or not a question follows.
        EXPECT_EQ(data->getSudokuMode(), MODE_6X6);
        auto panels = sceneChildren<CommonConfirmPanel>();
        // Has to be an ASSERT, as panels[0] is read below.
        ASSERT_EQ(panels.size(), c.saved ? 1u : 0u);
        if (c.saved) {
            CommonConfirmPanel* panel = panels[0];
            // rfind with position 0 can match only at the start of the string, so this tests the
            // opening words and leaves the rest of the message free.
            EXPECT_EQ(panel->getMessageLabel()->getString().rfind("You have an unfinished game", 0),
                      0u);
            EXPECT_FLOAT_EQ(panel->getBody()->getContentSize().width, 0.8f * 1125.f);
            ASSERT_NE(panel->getCancelButton(), nullptr);
            ASSERT_NE(panel->getCloseButton(), nullptr);
            step();
            switch (c.answer) {
                case Answer::Confirm:
                    tapItem(panel->getConfirmButton());
                    break;
                case Answer::Cancel:
                    tapItem(panel->getCancelButton());
                    break;
                case Answer::Close:
                    tapItem(panel->getCloseButton());
                    break;
                // Reached for BackKey only; the None case has nothing saved and skips this whole
                // block.
                default:
                    backKey();
                    break;
            }
        }
        step();
        EXPECT_EQ(sceneIs<MenuScene>(), std::string(c.scene) == "menu");
        EXPECT_EQ(sceneIs<LevelScene>(), std::string(c.scene) == "level");
        EXPECT_EQ(sceneIs<GameScene>(), std::string(c.scene) == "game");
        // With -1 the store isn't examined, and the running game's size is compared instead. If
        // another scene is running, the check above has already failed.
        if (c.keptAfter >= 0) {
            EXPECT_EQ(!data->getUnfinishedGame(MODE_6X6).empty(), c.keptAfter == 1);
        } else if (auto* game = dynamic_cast<GameScene*>(director->getRunningScene())) {
            EXPECT_EQ(game->getGameLayer()->getSudokuMode(), MODE_6X6);
        }
        // Another size's saved game is never touched.
        EXPECT_FALSE(data->getUnfinishedGame(MODE_9X9).empty());
        director->end();
        step();
    }
}

TEST_F(MenuLayerTest, IconRowFollowsTheHostAndSpreadsEvenly) {
    struct Case {
        bool host;  // answers true to every query
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {false, {"settings", "sound", "help", "statistics"}},
        {true, {"settings", "sound", "rate", "help", "statistics"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // Without a host, the queries have no method registered at all, which differs from a host
        // that answers false. The table is filled before runMenu() so that the menu is built with
        // these answers.
        cw::JavaBridge::clearHostMethods();
        if (c.host) {
            hostQuery("isShowRateGame", true);
            hostQuery("isShowWebSite", true);
        }
        MenuLayer* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getTitleLabel()->getString(), "Cellwright");
        // The game has no web address yet: no address line, even where the host asks for one.
        EXPECT_EQ(menu->getWebLabel(), nullptr);
        std::vector<cw::MenuItem*> items = menu->getIconMenu()->getItems();
        std::vector<cw::MenuItem*> expected;
        for (const std::string& name : c.pictures) {
            // Built after the menu exists, since it holds the current button pointers. The rate
            // button is looked up only in the case that lists it, so it may be null in the other.
            const std::map<std::string, cw::MenuItem*> byName = {
                {"settings", menu->getSettingsBtn()},
                {"sound", menu->getSoundBtn()},
                {"rate", menu->getRateBtn()},
                {"help", menu->getHelpBtn()},
                {"statistics", menu->getStatisticsBtn()}};
            expected.push_back(byName.at(name));
            EXPECT_NE(expected.back(), nullptr) << name;
        }
        // Compares pointers in sequence, so a wrong order, a missing icon and an extra one all
        // fail.
        EXPECT_EQ(items, expected);
        // Equal widths, so equal steps, and the same room at both ends.
        const float w = menu->getContentSize().width;
        const float s = menu->getSoundBtn()->getContentSize().width;
        const float n = static_cast<float>(items.size());
        // n icons leave n + 1 equal gaps, counting both ends. With w = 1000, s = 100 and n = 4 the
        // gap is (1000 - 400) / 5 = 120, so the centres fall at 170, 390, 610 and 830, and the
        // last icon ends at 880, again 120 from the edge.
        const float gap = (w - n * s) / (n + 1.f);
        for (size_t i = 0; i < items.size(); ++i) {
            const cw::Rect box = items[i]->getWorldBoundingBox();
            EXPECT_NEAR(box.getMidX(), gap + s / 2.f + static_cast<float>(i) * (gap + s), 1.f) << i;
        }
        director->end();
        step();
    }
}

TEST_F(MenuLayerTest, SoundToggleShowsAndSwitchesTheSoundSetting) {
    // Set before the menu is built, so the first check shows that the toggle takes its state from
    // the engine.
    ZnSoundEngine::getInstance()->setSoundEnable(false);
    MenuLayer* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    // Index 1 is the "off" picture and 0 the "on" one.
    EXPECT_EQ(menu->getSoundBtn()->getSelectedIndex(), 1u);
    tapItem(menu->getSoundBtn());
    EXPECT_EQ(menu->getSoundBtn()->getSelectedIndex(), 0u);
    EXPECT_TRUE(ZnSoundEngine::getInstance()->isSoundEnable());
    tapItem(menu->getSoundBtn());
    EXPECT_FALSE(ZnSoundEngine::getInstance()->isSoundEnable());

    // Changed on the settings screen: the menu shows it when it is back, and its first tap
    // switches the sound rather than fixing the label.
    tapItem(menu->getSettingsBtn());
    step();
    ASSERT_FALSE(sceneIs<MenuScene>());
    ZnSoundEngine::getInstance()->setSoundEnable(true);
    director->popScene();
    step();
    ASSERT_TRUE(sceneIs<MenuScene>());
    // The same menu pointer is still good here because settings were pushed over the menu, not put
    // in its place.
    EXPECT_EQ(menu->getSoundBtn()->getSelectedIndex(), 0u);
    tapItem(menu->getSoundBtn());
    EXPECT_FALSE(ZnSoundEngine::getInstance()->isSoundEnable());
}

TEST_F(MenuLayerTest, SceneAsksForAdsHidesTheBannerAndPushesTheSideScreens) {
    hostCounts({"setBannerAdVisible", "loadRewardAd", "loadInterstitialAd", "showExitView"});
    // Starts as true so that the EXPECT_FALSE below proves the host was really passed false; the
    // fixture's default of false would pass without any call.
    lastBool = true;
    MenuLayer* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(hostCalls["setBannerAdVisible"], 1);
    EXPECT_FALSE(lastBool);
    EXPECT_EQ(hostCalls["loadRewardAd"], 1);
    EXPECT_EQ(hostCalls["loadInterstitialAd"], 1);

    // Settings and help are pushed over the menu and popped back to it.
    tapItem(menu->getSettingsBtn());
    step();
    EXPECT_NE(dynamic_cast<SettingScene*>(director->getRunningScene()), nullptr);
    // Two scenes: the menu stays underneath, so popping returns to it.
    EXPECT_EQ(director->getSceneCount(), 2u);
    director->popScene();
    step();
    tapItem(menu->getHelpBtn());
    step();
    EXPECT_NE(dynamic_cast<HelpScene*>(director->getRunningScene()), nullptr);
    backKey();
    step();
    ASSERT_NE(dynamic_cast<MenuScene*>(director->getRunningScene()), nullptr);
    // One for the first showing, one after settings and one after help.
    EXPECT_EQ(hostCalls["loadRewardAd"], 3);  // asked again each time it shows
    // Statistics are pushed as well.
    tapItem(menu->getStatisticsBtn());
    step();
    EXPECT_NE(dynamic_cast<StatisticsScene*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(director->getSceneCount(), 2u);
    backKey();
    step();
    ASSERT_NE(dynamic_cast<MenuScene*>(director->getRunningScene()), nullptr);

    // The back key closes the chooser first, then asks for the host's exit view.
    tapItem(menu->getSolverBtn());
    ASSERT_EQ(sceneChildren<ChooseModePanel>().size(), 1u);
    backKey();
    EXPECT_TRUE(sceneChildren<ChooseModePanel>().empty());
    // Still 0: the press that closed the chooser went no further.
    EXPECT_EQ(hostCalls["showExitView"], 0);
    backKey();
    EXPECT_EQ(hostCalls["showExitView"], 1);
    // Four back presses were made in this test, on help, statistics, the chooser and the bare
    // menu, yet the line is logged once.
    EXPECT_EQ(countLog("=========>>>>>>>> on layer key back"), 1);
}

TEST_F(MenuLayerTest, ModeChooserKeepsExactlyOneRowOn) {
    MenuLayer* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    tapItem(menu->getSolverBtn());
    auto panels = sceneChildren<ChooseModePanel>();
    ASSERT_EQ(panels.size(), 1u);
    ChooseModePanel* panel = panels[0];
    EXPECT_EQ(panel->getTag(), KEY_BACK_PANEL_TAG);
    EXPECT_EQ(panel->getLocalZOrder(), ChooseModePanel::PANEL_Z_ORDER);
    step();
    // Collects every row that is on, so that none or several on at once would show up too. Here
    // index 1 means on, the reverse of the sound toggle.
    auto onRows = [&] {
        std::vector<int> on;
        for (size_t i = 0; i < panel->getModeToggles().size(); ++i) {
            if (panel->getModeToggles()[i]->getSelectedIndex() == 1) {
                on.push_back(static_cast<int>(i));
            }
        }
        return on;
    };
    ASSERT_EQ(panel->getModeToggles().size(), 4u);
    EXPECT_EQ(onRows(), std::vector<int>{MODE_9X9});
    // Tap row -> row that is on afterwards.
    const std::pair<int, int> taps[] = {{2, 2}, {0, 0}, {0, 0}, {3, 3}, {1, 1}};
    // The second {0, 0} taps the row that is already on: it must stay on, where a plain toggle
    // would switch itself off. The last tap leaves row 1 chosen, which is the 6x6 size the solver
    // is checked for below.
    for (const auto& [row, on] : taps) {
        tapItem(panel->getRow(row));
        EXPECT_EQ(onRows(), std::vector<int>{on}) << row;
        EXPECT_EQ(panel->getSelectedMode(), on);
    }
    // A tap on the dimmed screen outside the body reaches nothing below.
    tapItem(menu->getStartBtn());
    // The step gives a scene change time to happen; without it the check would pass even if Start
    // had been reached.
    step();
    EXPECT_NE(dynamic_cast<MenuScene*>(director->getRunningScene()), nullptr);
    // OK replaces the menu with the solver for the chosen size.
    tapItem(panel->getOkBtn());
    step();
    auto* solver = dynamic_cast<SolverScene*>(director->getRunningScene());
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->getSolverLayer()->getSudokuMode(), MODE_6X6);
    // One scene, not two: the solver took the menu's place, unlike the side screens, which are
    // pushed.
    EXPECT_EQ(director->getSceneCount(), 1u);
}

// The start and menu titles are plain text (an outline reads hollow) that stands out at least
// 3:1 from the screen's background in every built-in theme.
TEST_F(MenuLayerTest, TitlesArePlainAndStandOutInEveryTheme) {
    for (int id = 0; id < ColorThemeData::BUILTIN_THEME_COUNT; ++id) {
        SCOPED_TRACE(id);
        // Both scenes are created anew after this call in each round, so their titles are built
        // under the theme being checked.
        GameData::getInstance()->setThemeId(id);
        const cw::Color4B bg =
            ColorThemeManager::getInstance()->getCurThemeData()->getLayerBgColor();
        const cw::Color3B back(bg.r, bg.g, bg.b);
        cw::RefPtr<StartScene> start = StartScene::create();
        ASSERT_TRUE(start);
        StartLayer* startLayer = nullptr;
        for (const auto& child : start->getChildren()) {
            // Keeps the first StartLayer found among the scene's children and ignores later ones.
            startLayer =
                startLayer != nullptr ? startLayer : dynamic_cast<StartLayer*>(child.get());
        }
        ASSERT_NE(startLayer, nullptr);
        // Neither scene is run; the two RefPtrs keep them, and so the titles read below, alive
        // until the round ends.
        cw::RefPtr<MenuScene> menu = MenuScene::create();
        ASSERT_TRUE(menu);
        for (cw::Label* title :
             {startLayer->getTitleLabel(), menu->getMenuLayer()->getTitleLabel()}) {
            ASSERT_NE(title, nullptr);
            EXPECT_FLOAT_EQ(title->getOutlineWidth(), 0.f);
            const cw::Color4B c = title->getTextColor();
            EXPECT_GE(ColorContrast::ratio(cw::Color3B(c.r, c.g, c.b), back), 3.0)
                << title->getString();
        }
    }
}
