// Level list: tabs, sections and pages for each board size, the looks of unlocked,
// ad-unlockable and locked tiles, the touch rules (swipe, press, click), unlocking by a
// reward ad, the saved-game rule when a level starts, and back to the menu.
#include <string>
#include <vector>

#include "MenuScreensFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/MessageToast.h"
#include "kit/ZnTextManager.h"
#include "platform/RewardManager.h"
#include "play/GameLayer.h"
#include "screens/GameScene.h"
#include "screens/LevelPanel.h"
#include "screens/LevelScene.h"
#include "screens/MenuScene.h"

// Plays the level list the way a player would and checks what the tiles, tabs and arrows show and
// what the player data store holds. A test first sets progress or a saved game in GameData, then
// opens the list with runLevels, finds tiles with page and tile, and sends touches to their world
// centres. Levels are counted from 0 in the code and from 1 on the tiles. With unlocked index u,
// levels 0 to u are open, u + 1 can be opened by an ad and later ones are locked.
class LevelLayerTest : public MenuScreensFixture {
protected:
    // The board size goes into GameData before the scene is created, because LevelScene::create
    // takes no argument. The layer returned is borrowed: the local reference to the scene ends
    // here, so the pointer is good only while that scene is kept by the director. A failed
    // creation gives null, which callers assert against.
    LevelLayer* runLevels(SUDOKU_MODE mode) {
        GameData::getInstance()->setSudokuMode(mode);
        cw::RefPtr<LevelScene> scene = LevelScene::create();
        EXPECT_TRUE(scene);
        if (!scene) {
            return nullptr;
        }
        showScene(scene);
        return scene->getLevelLayer();
    }
    // The page view holds containers, and the panel is taken as the container's first child. A
    // missing container or a first child of another type gives null; a container without children
    // must not be passed.
    static LevelPanel* page(LevelLayer* layer, size_t index) {
        cw::Node* container = layer->getPageView()->getPageAt(index);
        return container != nullptr
                   ? dynamic_cast<LevelPanel*>(container->getChildren().front().get())
                   : nullptr;
    }
    // The tile of a level on the first page.
    static LevelNode* tile(LevelLayer* layer, int level) {
        // The match is on the level and not on the position, so it also works in later sections:
        // level 210 is found on the first page of the section that starts at 200. Levels on other
        // pages give null.
        for (const auto& node : page(layer, 0)->getLevelNodes()) {
            if (node->getLevel() == level) {
                return node.get();
            }
        }
        return nullptr;
    }
    // The box is in world coordinates, so its middle can be passed straight to the director as a
    // touch point wherever the tile sits in the node tree.
    static cw::Vec2 centre(const cw::Node* node) {
        const cw::Rect box = node->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // Gives the cached frame as a plain pointer, used to compare identity with the frame a sprite
    // shows. The caller doesn't own it.
    static cw::SpriteFrame* frame(const char* name) {
        return cw::SpriteFrameCache::getInstance()->getSpriteFrameByName(name).get();
    }
    template <typename T>
    bool sceneIs() const {
        // A pointer cast gives null for another type and also when no scene runs, so both count as
        // false.
        return dynamic_cast<T*>(director->getRunningScene()) != nullptr;
    }
};

// Each row raises one list's progress, opens the list, switches tab if needed and compares the
// whole visible state: tabs, section, pages, first and last number, arrows and captions.
TEST_F(LevelLayerTest, SectionsPagesAndArrowLabelsPerList) {
    struct Case {
        SUDOKU_MODE mode;
        int difficulty;
        // The unlocked index given to unlockTo. 0 leaves the list as a new player has it.
        int u;
        // 0 means that the layer has no tab menu at all, not an empty one.
        size_t tabs;
        int section;
        size_t pages;
        int firstShown;  // number on the first tile of the first page
        int lastShown;   // number on the last tile of the last page
        // The ranges on the two arrows. An empty text goes with a disabled arrow, as there is no
        // section on that side.
        const char* left;
        const char* right;
        bool leftOn;
        bool rightOn;
        const char* pager;
        const char* title;
        size_t openPage;  // the page of the next level to play
    };
    // Sections hold up to 200 levels and pages 40. For 9×9 with index 450, 450 / 200 gives section
    // 2, numbers 401 to 600, and (450 - 400) / 40 gives page 1. The 320 hard 6×6 levels split into
    // 200, which is five pages, and a second section 201–320.
    const Case cases[] = {
        {MODE_4X4, 0, 0, 0, 0, 1, 1, 40, "", "", false, false, "1–40 of 40", "4×4", 0},
        {MODE_9X9, 0, 450, 4, 2, 5, 401, 600, "201–400", "601–800", true, true, "401–600 of 2000",
         "9×9 · Easy", 1},
        {MODE_6X6, 3, 0, 4, 0, 4, 1, 160, "", "", false, false, "1–160 of 160", "6×6 · Expert", 0},
        {MODE_6X6, 2, 0, 4, 0, 5, 1, 200, "", "201–320", false, true, "1–200 of 320", "6×6 · Hard",
         0},
        {MODE_12X12, 0, 0, 0, 0, 5, 1, 200, "", "201–400", false, true, "1–200 of 2000", "12×12",
         0},
    };
    // The rows use five different lists. This matters because unlockTo can raise an index but not
    // lower it, so a list used twice would keep the earlier row's progress.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.difficulty));
        unlockTo(c.mode, c.difficulty, c.u);
        LevelLayer* layer = runLevels(c.mode);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getTabMenu() != nullptr, c.tabs > 0);
        if (c.tabs > 0) {
            EXPECT_EQ(layer->getTabMenu()->getItems().size(), c.tabs);
        }
        EXPECT_EQ(layer->getCurDifficulty(), 0);  // always opens on the first tab
        // The sizes without tabs have difficulty 0 in the table, so getTab is not asked for a tab
        // that doesn't exist.
        if (c.difficulty != 0) {
            tapItem(layer->getTab(c.difficulty));
        }
        EXPECT_EQ(layer->getCurDifficulty(), c.difficulty);
        // The tab also writes the difficulty to the store, not just to the layer.
        EXPECT_EQ(GameData::getInstance()->getSudokuDifficulty(), c.difficulty);
        EXPECT_EQ(layer->getSectionIndex(), c.section);
        ASSERT_EQ(layer->getPageView()->getPageCount(), c.pages);
        EXPECT_EQ(page(layer, 0)->getLevelNodes().front()->getNumberLabel()->getString(),
                  std::to_string(c.firstShown));
        EXPECT_EQ(page(layer, c.pages - 1)->getLevelNodes().back()->getNumberLabel()->getString(),
                  std::to_string(c.lastShown));
        // The last page is left out here, its end being checked through lastShown. Writing p + 1 <
        // pages avoids subtracting from an unsigned count.
        for (size_t p = 0; p + 1 < c.pages; ++p) {
            EXPECT_EQ(page(layer, p)->getLevelNodes().size(), 40u) << p;
        }
        EXPECT_EQ(layer->getLeftLabel()->getString(), c.left);
        EXPECT_EQ(layer->getRightLabel()->getString(), c.right);
        EXPECT_EQ(layer->getLeftBtn()->isEnabled(), c.leftOn);
        EXPECT_EQ(layer->getRightBtn()->isEnabled(), c.rightOn);
        EXPECT_EQ(layer->getPagerLabel()->getString(), c.pager);
        EXPECT_EQ(layer->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), c.openPage);
    }
}

// The unfinished game's level is marked, in its own list only.
TEST_F(LevelLayerTest, TheLevelInProgressIsMarked) {
    // Index 5 leaves level 3 open with other open levels on both sides, so the mark can't be
    // mistaken for the look of the newest level.
    unlockTo(MODE_9X9, DIFFICULTY_EASY, 5);
    GameData::getInstance()->saveUnfinishedGame(MODE_9X9, savedGame(MODE_9X9, DIFFICULTY_EASY, 3));
    LevelLayer* layer = runLevels(MODE_9X9);
    ASSERT_NE(layer, nullptr);
    for (const auto& node : page(layer, 0)->getLevelNodes()) {
        // Comparing the two conditions checks both ways at once: level 3 must carry the mark and
        // its neighbours must not.
        EXPECT_EQ(node->getIsInProgress(), node->getLevel() == 3) << node->getLevel();
    }
    // The saved game belongs to the same board size but names the easy list, so level 3 of the
    // medium list must stay unmarked. The page is looked up again after the tap, since the list
    // shown has changed.
    tapItem(layer->getTab(DIFFICULTY_MEDIUM));
    for (const auto& node : page(layer, 0)->getLevelNodes()) {
        EXPECT_FALSE(node->getIsInProgress()) << node->getLevel();
    }
}

TEST_F(LevelLayerTest, ArrowsMoveBetweenSectionsAndStopAtTheEnds) {
    // 210 / 200 gives section 1, the last of the 400 easy levels' two sections, so the list opens
    // with nothing to its right.
    unlockTo(MODE_6X6, DIFFICULTY_EASY, 210);
    LevelLayer* layer = runLevels(MODE_6X6);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSectionIndex(), 1);
    EXPECT_EQ(layer->getLeftLabel()->getString(), "1–200");
    EXPECT_EQ(layer->getRightLabel()->getString(), "");
    EXPECT_EQ(layer->getPagerLabel()->getString(), "201–400 of 400");
    EXPECT_FALSE(layer->getRightBtn()->isEnabled());
    layer->setSectionIndex(2);  // beyond the list: ignored
    EXPECT_EQ(layer->getSectionIndex(), 1);
    tapItem(layer->getLeftBtn());
    EXPECT_EQ(layer->getSectionIndex(), 0);
    EXPECT_EQ(layer->getRightLabel()->getString(), "201–400");
    // Start levels count from 0: section 0 starts at 0 and section 1 at 200, shown as 1 and 201.
    EXPECT_EQ(page(layer, 0)->getStartLevel(), 0);
    // Level 211 is unlocked, 212 the ad one: shown as such after coming back.
    tapItem(layer->getRightBtn());
    EXPECT_EQ(layer->getSectionIndex(), 1);
    EXPECT_EQ(page(layer, 0)->getStartLevel(), 200);
    // Index 210 is the tile numbered 211 and index 211 the one numbered 212. Both lie on the
    // section's first page, levels 200 to 239, where tile looks for them.
    EXPECT_FALSE(tile(layer, 210)->getIconSprite()->isVisible());
    EXPECT_TRUE(tile(layer, 211)->getIconSprite()->isVisible());
}

TEST_F(LevelLayerTest, TileLooksForUnlockedAdAndLockedLevels) {
    // With index 3, levels 0 to 3 are open, 4 is the ad level and 5 onwards are locked. The table
    // below takes samples on both sides of each border.
    unlockTo(MODE_4X4, DIFFICULTY_EASY, 3);
    // Gives level 1 a recorded time of 75 seconds, which its tile shows as 01:15. The other open
    // levels have no record and so show no time.
    GameData::getInstance()->recordGameData(MODE_4X4, DIFFICULTY_EASY, 1, true, 75, 0);
    LevelLayer* layer = runLevels(MODE_4X4);
    ASSERT_NE(layer, nullptr);
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    struct Case {
        int level;
        bool unlocked;
        const char* time;  // null: no time shown
        const char* icon;  // null: no padlock
    };
    // Level 39 is the last of the 40 in this list, so the locked look is checked at the far end as
    // well as next to the ad level.
    const Case cases[] = {
        {0, true, nullptr, nullptr},
        {1, true, "01:15", nullptr},
        {3, true, nullptr, nullptr},
        {4, false, nullptr, "icon_unlocked.png"},
        {5, false, nullptr, "icon_locked.png"},
        {39, false, nullptr, "icon_locked.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelNode* node = tile(layer, c.level);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getNumberLabel()->getString(), std::to_string(c.level + 1));
        // Locked tiles keep their number, dimmed, above the padlock.
        EXPECT_TRUE(node->getNumberLabel()->isVisible());
        EXPECT_EQ(node->getNumberLabel()->getOpacity(),
                  c.unlocked ? 255 : LevelNode::LOCKED_NUMBER_OPACITY);
        EXPECT_EQ(node->getBgSprite()->getColor(), c.unlocked ? theme->getLevelNodeUnlockBgColor()
                                                              : theme->getLevelNodeLockedBgColor());
        EXPECT_EQ(node->getTimeLabel()->isVisible(), c.time != nullptr);
        if (c.time != nullptr) {
            EXPECT_EQ(node->getTimeLabel()->getString(), c.time);
        }
        EXPECT_EQ(node->getIconSprite()->isVisible(), c.icon != nullptr);
        if (c.icon != nullptr) {
            // Compares the frame object itself, so a padlock of the wrong kind fails even if the
            // two pictures have the same size.
            EXPECT_EQ(node->getIconSprite()->getSpriteFrame().get(), frame(c.icon));
            const cw::Rect icon = node->getIconSprite()->getBoundingBox();
            const cw::Rect number = node->getNumberLabel()->getBoundingBox();
            // Y grows upwards, so the top of the padlock has to stay at or below the bottom of the
            // number, with one unit of tolerance. The next check keeps the padlock from hanging
            // out below the tile.
            EXPECT_LE(icon.getMaxY(), number.getMinY() + 1.f);
            EXPECT_GE(icon.getMinY(), 0.f);
            EXPECT_EQ(node->getIconSprite()->getColor(),
                      c.level == 4 ? theme->getLevelNodeUnlockIconColor()
                                   : theme->getLevelNodeLockedIconColor());
        }
    }
    // Laid out from the top left, five to a row.
    const cw::Vec2 first = centre(tile(layer, 0));
    // Level 5 starts the second row: same x as level 0, lower y. Level 4 ends the first row, to
    // the right of level 0.
    const cw::Vec2 sixth = centre(tile(layer, 5));
    EXPECT_NEAR(first.x, sixth.x, 0.5f);
    EXPECT_GT(first.y, sixth.y);
    EXPECT_LT(centre(tile(layer, 0)).x, centre(tile(layer, 4)).x);
}

TEST_F(LevelLayerTest, SwipesAndPressesThatLeaveAreNotClicks) {
    LevelLayer* layer = runLevels(MODE_4X4);
    ASSERT_NE(layer, nullptr);
    LevelNode* node = tile(layer, 0);
    const cw::Vec2 at = centre(node);
    const float side = node->getContentSize().width;
    struct Case {
        const char* what;
        cw::Vec2 move;  // where the finger goes before it is lifted
        bool click;
    };
    // The row that clicks must stay last, because a click opens the game and ends the loop. The
    // first two rows move 150 and 101 units, past the 100 named below, while the third is a
    // shorter move that ends ten units beyond the tile's edge.
    const Case cases[] = {
        {"swipe across", {150.f, 0.f}, false},
        {"swipe down", {0.f, -101.f}, false},
        {"left the tile", {0.f, 0.5f * side + 10.f}, false},  // under 100 units, off the tile
        {"small slide on the tile", {20.f, -20.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director->dispatchTouchBegan(1, at);
        EXPECT_TRUE(node->getIsPressed());
        EXPECT_FLOAT_EQ(node->getScale(), LevelNode::PRESSED_SCALE);
        // The finger moves in two steps, so the tile and the page view get a drag in progress
        // before the final position.
        director->dispatchTouchMoved(1, at + c.move * 0.5f);
        director->dispatchTouchMoved(1, at + c.move);
        // The tile itself is asked whether the end point is on it. A finger still on the tile
        // keeps it at its pressed scale; one that has left must bring it back to 1 before the
        // finger is lifted.
        const bool onTile = node->isTouchOnNode(at + c.move);
        EXPECT_FLOAT_EQ(node->getScale(), onTile ? LevelNode::PRESSED_SCALE : 1.f);
        director->dispatchTouchEnded(1, at + c.move);
        EXPECT_FLOAT_EQ(node->getScale(), 1.f);
        // The log line is the evidence of a click, as no scene change can be seen until the next
        // step.
        EXPECT_EQ(countLog("---------->>>>>>Level: 0 clicked"), c.click ? 1 : 0);
        if (c.click) {
            break;
        }
        step(30);  // the page view snaps back
    }
    step();
    EXPECT_TRUE(sceneIs<GameScene>());
    EXPECT_EQ(GameData::getInstance()->getCurLevel(), 0);
}

TEST_F(LevelLayerTest, AdUnlocksTheNextLevelWhichThenPlays) {
    // Registered before the list opens, since the banner call made while it opens has to be
    // counted.
    hostCounts({"showRewardAd", "setBannerAdVisible"});
    unlockTo(MODE_9X9, DIFFICULTY_EASY, 2);
    LevelLayer* layer = runLevels(MODE_9X9);
    ASSERT_NE(layer, nullptr);
    // lastBool starts as false, so the count is needed as well: together they show that one call
    // was made and that it asked for a hidden banner.
    EXPECT_EQ(hostCalls["setBannerAdVisible"], 1);
    EXPECT_FALSE(lastBool);

    // u + 2: a toast tells how it opens, no question.
    tap(centre(tile(layer, 4)));
    EXPECT_EQ(countLog("---------->>>>>>Level: 4 clicked"), 1);
    EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
    auto toasts = sceneChildren<MessageToast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->getLabel()->getString(),
              "This level opens once the levels before it are finished, in order.");

    // u + 1: the one-button question; a failed ad changes nothing, a good one unlocks.
    for (bool success : {false, true}) {
        SCOPED_TRACE(success);
        tap(centre(tile(layer, 3)));
        auto panels = sceneChildren<CommonConfirmPanel>();
        ASSERT_EQ(panels.size(), 1u);
        // There is nothing to choose between but watching or leaving, so the panel has a confirm
        // and a close button and no cancel.
        EXPECT_EQ(panels[0]->getCancelButton(), nullptr);
        EXPECT_NE(panels[0]->getCloseButton(), nullptr);
        EXPECT_EQ(panels[0]->getMessageLabel()->getString(),
                  "Watch a short video to unlock this level?");
        step();
        tapItem(panels[0]->getConfirmButton());
        // The count runs on across both passes: 1 after the failed ad, 2 after the good one.
        EXPECT_EQ(hostCalls["showRewardAd"], success ? 2 : 1);
        // The scripted host only counts the call, so the test itself delivers the ad's result.
        // Nothing is unlocked before this call.
        RewardManager::getInstance()->rewardCallback(success, 0);
        EXPECT_EQ(GameData::getInstance()->getLevelIndex(MODE_9X9, DIFFICULTY_EASY),
                  success ? 3 : 2);
        EXPECT_EQ(tile(layer, 3)->getIconSprite()->isVisible(), !success);
        EXPECT_EQ(tile(layer, 3)->getNumberLabel()->getOpacity(),
                  success ? 255 : LevelNode::LOCKED_NUMBER_OPACITY);
        EXPECT_FALSE(tile(layer, 3)->getTimeLabel()->isVisible());
        // Once level 3 is open the index is 3, so the ad offer moves on to level 4, which was
        // locked until then.
        EXPECT_EQ(tile(layer, 4)->getIconSprite()->getSpriteFrame().get(),
                  frame(success ? "icon_unlocked.png" : "icon_locked.png"));
        // Every page of the list hears it.
        EXPECT_EQ(page(layer, 1)->getUnlockedIndex(), success ? 3 : 2);
        // Gives the answered panel some frames to go, as the next pass expects to find exactly
        // one.
        step(10);
    }

    // The same tile that asked for an ad now starts its level with a plain tap.
    tap(centre(tile(layer, 3)));
    step();
    ASSERT_TRUE(sceneIs<GameScene>());
    EXPECT_EQ(GameData::getInstance()->getCurLevel(), 3);
}

TEST_F(LevelLayerTest, StartingAnotherLevelAsksBeforeDroppingTheSavedGameOfThatSize) {
    // Continue, NewGame and Close stand for the panel's confirm, cancel and close buttons.
    // NoQuestion means that no panel may appear.
    enum Answer { NoQuestion, Continue, NewGame, Close };
    struct Case {
        const char* saved;  // null: a real saved game of (6x6, easy, level 2)
        int difficulty;     // tab tapped
        int level;
        Answer answer;
    };
    // The question depends on whether the saved text is usable and names another level or
    // difficulty. Saved easy level 2 and a tap on easy level 2 goes straight on; a tap on medium
    // level 2 asks. Text that can't be read as a 6×6 game counts as no saved game, so the level
    // starts anew unasked.
    const Case cases[] = {
        {nullptr, 0, 2, NoQuestion},  // its own level: continued
        {nullptr, 0, 1, NewGame},
        {nullptr, 0, 1, Continue},
        {nullptr, 0, 1, Close},
        {nullptr, 1, 2, NewGame},                   // the same number in another difficulty
        {"1-0-2-30-0-0", 0, 2, NoQuestion},         // six pieces only: dropped
        {"1-0-2x-30-0-0-0#1#1", 0, 2, NoQuestion},  // not a number
        {"0-0-2-30-0-0-0#1#1", 0, 2, NoQuestion},   // another board size's text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved != nullptr ? c.saved : "real") + " answer " +
                     std::to_string(c.answer) + " level " + std::to_string(c.level));
        GameData* data = GameData::getInstance();
        // Index 3 in both lists keeps levels 1 and 2 open on either tab, so no tap meets a
        // padlock. From the second row on these calls change nothing.
        unlockTo(MODE_6X6, DIFFICULTY_EASY, 3);
        unlockTo(MODE_6X6, DIFFICULTY_MEDIUM, 3);
        // A saved game of another board size, there to show at the end of the row that starting a
        // 6×6 level leaves it alone.
        data->saveUnfinishedGame(MODE_4X4, savedGame(MODE_4X4, DIFFICULTY_EASY, 0));
        const bool real = c.saved == nullptr;
        const std::string saved = real ? savedGame(MODE_6X6, DIFFICULTY_EASY, 2) : c.saved;
        // Written again for each row, since an earlier row may have replaced or dropped it.
        data->saveUnfinishedGame(MODE_6X6, saved);
        LevelLayer* layer = runLevels(MODE_6X6);
        ASSERT_NE(layer, nullptr);
        if (c.difficulty != 0) {
            tapItem(layer->getTab(c.difficulty));
        }
        tap(centre(tile(layer, c.level)));
        step();
        auto questions = sceneChildren<CommonConfirmPanel>();
        ASSERT_EQ(questions.size(), c.answer == NoQuestion ? 0u : 1u);
        if (c.answer != NoQuestion) {
            EXPECT_EQ(questions[0]->getMessageLabel()->getString(),
                      ZnTextManager::getInstance()->getStringByName("str_confirm_open_level"));
            tapItem(c.answer == Continue  ? questions[0]->getConfirmButton()
                    : c.answer == NewGame ? questions[0]->getCancelButton()
                                          : questions[0]->getCloseButton());
            step();
        }
        // Closing the panel decides nothing: the list stays and the saved text is unchanged to the
        // letter. The scene is ended here too, so that the next row starts from a clean stage.
        if (c.answer == Close) {
            EXPECT_TRUE(sceneIs<LevelScene>());
            EXPECT_EQ(data->getUnfinishedGame(MODE_6X6), saved);
            director->end();
            step();
            continue;
        }
        ASSERT_TRUE(sceneIs<GameScene>());
        // The plain cast relies on the scene type asserted just above.
        auto* game = static_cast<GameScene*>(director->getRunningScene())->getGameLayer();
        ASSERT_NE(game, nullptr);
        // A continued game starts its clock at the saved 30 seconds, a new one at 0.
        const bool kept = real && (c.answer == Continue || c.answer == NoQuestion);
        // Continue opens the saved level 2 whichever tile was tapped; otherwise the tapped level
        // opens. With saved level 2 and a tap on level 1, Continue gives level 2 at 30 seconds and
        // NewGame gives level 1 at 0.
        const int level = c.answer == Continue ? 2 : c.level;
        EXPECT_EQ(game->getCostTime(), kept ? 30 : 0);
        EXPECT_EQ(game->getLevel(), level);
        EXPECT_EQ(data->getCurLevel(), level);
        // Continuing also puts the saved game's difficulty back in the store, here easy.
        EXPECT_EQ(data->getSudokuDifficulty(), c.answer == Continue ? 0 : c.difficulty);
        EXPECT_FALSE(data->getUnfinishedGame(MODE_4X4).empty());
        director->end();
        step();
    }
}

// The difficulty tabs keep clear of the back arrow above them and of the pages below, on
// phone and tablet windows.
TEST_F(LevelLayerTest, TabsClearOfTheBackArrowAndThePages) {
    const struct { int width, height; } sizes[] = {{540, 1170}, {900, 1200}, {768, 1024}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        // The window gets its size before the list is built, so the layout checked is one made for
        // that size.
        director->setFrameSize(size.width, size.height);
        LevelLayer* layer = runLevels(MODE_9X9);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getTabMenu(), nullptr);
        // The menu's parent is measured, as it is the bar that holds the tabs and must not touch
        // its neighbours.
        const cw::Rect bar = layer->getTabMenu()->getParent()->getWorldBoundingBox();
        const cw::Rect back = layer->getBackBtn()->getWorldBoundingBox();
        EXPECT_FALSE(bar.intersectsRect(back));
        EXPECT_LE(bar.getMaxY(), director->getVisibleSize().height);
        const cw::Rect pages = layer->getPageView()->getWorldBoundingBox();
        // With y growing upwards, the pages' top edge may reach the bar's bottom edge but not pass
        // it.
        EXPECT_LE(pages.getMaxY(), bar.getMinY());
    }
}

// Walks the whole tree below the node, depth first, and goes on below a label it has found.
// Results are appended, so the caller passes an empty vector; the pointers are borrowed from the
// tree.
static void collectLabels(const cw::Node* node, std::vector<const cw::Label*>& out) {
    for (const auto& child : node->getChildren()) {
        if (const auto* label = dynamic_cast<const cw::Label*>(child.get())) {
            out.push_back(label);
        }
        collectLabels(child.get(), out);
    }
}

// Long tab names (ru "Сложный", de) get a smaller font instead of filling the tab.
TEST_F(LevelLayerTest, TabNamesKeepAMarginInsideTheirTabs) {
    const struct {
        const char* lang;
        int width, height;
    } cases[] = {{"ru", 768, 1024}, {"ru", 540, 1170}, {"de", 768, 1024}, {"fr", 900, 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.width));
        // The language is set before the list is built, so that the tab names are made and fitted
        // in that language.
        useLanguage(c.lang);
        director->setFrameSize(c.width, c.height);
        LevelLayer* layer = runLevels(MODE_9X9);
        ASSERT_NE(layer, nullptr);
        for (int d = 0; d < 4; ++d) {
            cw::MenuItemToggle* tab = layer->getTab(d);
            ASSERT_NE(tab, nullptr);
            const cw::Rect face = tab->getWorldBoundingBox();
            std::vector<const cw::Label*> names;
            collectLabels(tab, names);
            ASSERT_FALSE(names.empty()) << d;
            for (const cw::Label* name : names) {
                // World boxes include the scaling of both nodes. On a tab 100 units wide a name
                // may take up to 91, leaving about 9 for the margins.
                EXPECT_LE(name->getWorldBoundingBox().size.width, 0.91f * face.size.width) << d;
            }
        }
    }
    // Back to English, because other tests compare English texts.
    useLanguage("en");
}

TEST_F(LevelLayerTest, BackButtonAndBackKeyReturnToANewMenu) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key);
        LevelLayer* layer = runLevels(MODE_9X9);
        ASSERT_NE(layer, nullptr);
        if (key) {
            backKey();
        } else {
            tapItem(layer->getBackBtn());
        }
        step();
        EXPECT_TRUE(sceneIs<MenuScene>());
        // One scene left means that the menu took the list's place and wasn't stacked on top of
        // it.
        EXPECT_EQ(director->getSceneCount(), 1u);
    }
}

TEST_F(LevelLayerTest, ThemeChangeRebuildsTheListAndOnlyTheNewPagesListen) {
    LevelLayer* old = runLevels(MODE_4X4);
    ASSERT_NE(old, nullptr);
    // The counted reference keeps the old page alive after its layer is replaced, so that it can
    // still be questioned below.
    cw::RefPtr<LevelPanel> oldPage(page(old, 0));
    // The rebuild happens within this call: the new layer is read from the same scene without a
    // frame in between.
    GameData::getInstance()->setThemeId(1);
    auto* scene = static_cast<LevelScene*>(director->getRunningScene());
    LevelLayer* fresh = scene->getLevelLayer();
    ASSERT_NE(fresh, nullptr);
    // Only the addresses are compared; the old layer is not used after the theme change.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(tile(fresh, 0)->getBgSprite()->getColor(),
              ColorThemeManager::getInstance()->getCurThemeData()->getLevelNodeUnlockBgColor());
    // The old page left with its layer; an unlock reaches the new page only.
    EXPECT_FALSE(oldPage->isRunning());
    // Raises the index from 0 to 1. The new page follows, while the old one keeps 0, which shows
    // that it no longer listens.
    GameData::getInstance()->unlockLevel(MODE_4X4, DIFFICULTY_EASY);
    EXPECT_EQ(page(fresh, 0)->getUnlockedIndex(), 1);
    EXPECT_EQ(oldPage->getUnlockedIndex(), 0);
}
