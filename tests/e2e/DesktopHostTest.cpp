/*
 * Tests the desktop host inside the process, with the engine fixture stepping frames by hand.
 * Requests go through PlatformHandler to whichever host is installed, and reward answers come back
 * through RewardManager into the fixture's lists. An interactive host answers an ad by itself on
 * the next frame, while a scripted one waits until the test answers. The host must be installed
 * before it hears anything, and after uninstalling the queries fall back to false.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameSingletons.h"
#include "app/DesktopHost.h"
#include "data/GameCode.h"
#include "engine/EngineFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/render/SpriteFrameCache.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"
#include "play/GameLayer.h"
#include "screens/GameScene.h"

namespace {

class DesktopHostTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        cw::setLogQuiet(true);
        RewardManager::getInstance()->setToastHandler(
            [this](const std::string& key) { toasts.push_back(key); });
    }
    void TearDown() override {
        // The handlers set by this fixture capture this, so the manager goes before the fixture
        // does.
        RewardManager::releaseInstance();
        // Some tests leave their host installed; clearing the bridge keeps it out of the next
        // test.
        cw::JavaBridge::clearNativeMethods();
        EngineFixture::TearDown();
    }
    void askForReward() {
        // The callback is registered before the ad is requested, so the answer has somewhere to
        // go.
        RewardManager::getInstance()->setRewardCallback(
            [this](bool success) { answers.push_back(success); });
        PlatformHandler::showRewardAd();
    }
    std::vector<bool> answers;
    std::vector<std::string> toasts;
};

TEST_F(DesktopHostTest, AnswersTheBridgeWhileInstalled) {
    DesktopHost::Options options;
    options.notch = true;
    DesktopHost host(options);
    host.install();
    EXPECT_TRUE(PlatformHandler::isShowShareBtn());
    EXPECT_TRUE(PlatformHandler::isShowPrintBtn());
    EXPECT_TRUE(PlatformHandler::isBangsScreen());
    // An installed host does not turn everything on: these three stay false.
    EXPECT_FALSE(PlatformHandler::isShowRateGame());
    EXPECT_FALSE(PlatformHandler::isShowWebSite());
    EXPECT_FALSE(PlatformHandler::isNeedPrivacy());
    EXPECT_FALSE(PlatformHandler::isPad());  // 540 x 1170

    PlatformHandler::setBannerAdVisible(true);
    EXPECT_TRUE(host.isBannerVisible());
    PlatformHandler::shareGame("solved in 3:14");
    EXPECT_EQ(host.getLastSharedText(), "solved in 3:14");
    EXPECT_TRUE(logged("shareGame: text copied to the clipboard"));
    PlatformHandler::shareGame("");  // never reaches the host
    EXPECT_EQ(host.getLastSharedText(), "solved in 3:14");

    // The host object is still alive here, so the false answers and the unseen ad come from the
    // uninstall alone.
    host.uninstall();
    EXPECT_FALSE(PlatformHandler::isShowShareBtn());
    EXPECT_FALSE(PlatformHandler::isShowPrintBtn());
    EXPECT_FALSE(PlatformHandler::isBangsScreen());
    PlatformHandler::showRewardAd();
    EXPECT_FALSE(host.isRewardAdShowing());
}

// Shared from a play screen, the text follows the code line of its puzzle (the givens, not
// the numbers written), which pasted back on the menu or the solver screen opens it.
TEST_F(DesktopHostTest, ShareFromAGameCopiesItsCodeWithTheLink) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("cw_share_" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    // Points the game's writable files at this test's own folder.
    cw::FileUtils::getInstance()->setWritablePath(data.string());
    ASSERT_TRUE(cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist"));
    DesktopHost host(DesktopHost::Options{});
    host.install();
    {
        // The second field is the grid, with 0 for an empty cell, and the third is the answer. The
        // reference is held for this block only, so it is gone before the scene is replaced.
        cw::RefPtr<GameScene> game =
            GameScene::create(MODE_4X4, "0#4030030024030124#4231134224133124");
        ASSERT_TRUE(game);
        director->replaceScene(game);
        // Gives the director frames to bring the new scene in before its layer is used.
        step(2);
        GameLayer* layer = game->getGameLayer();
        ASSERT_NE(layer, nullptr);
        // Cell 1, counted from 0, is empty and its answer is 2. The move shows up in the game code
        // as " 1.2", which proves that the shared text below leaves out a move that really exists.
        layer->getGridPanel()->selectGridNode(1);
        layer->onNumberHandler(layer->getNumberButton(2));
        ASSERT_NE(layer->getGameCode().find(" 1.2"), std::string::npos) << layer->getGameCode();

        PlatformHandler::shareGame("https://www.cellwright.example/");
        EXPECT_EQ(host.getLastSharedText(),
                  "4x4 4030030024030124\nhttps://www.cellwright.example/");
        // Reads the shared text back with the link still attached, as a player pasting it would.
        const std::optional<GameCode> back = GameCode::findIn(host.getLastSharedText());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->gridText(), "4030030024030124");
        EXPECT_TRUE(back->moves.empty());
    }
    // Off the play screen the text goes alone.
    director->replaceScene(cw::Scene::create());
    step(2);
    PlatformHandler::shareGame("https://www.cellwright.example/");
    EXPECT_EQ(host.getLastSharedText(), "https://www.cellwright.example/");

    host.uninstall();
    // The director ends first and gets a frame to do it, then the singletons go. The folder is
    // deleted last, once the writable path no longer points to it.
    director->end();
    step(1);
    releaseGameSingletons();
    cw::FileUtils::getInstance()->setWritablePath("");
    fs::remove_all(data);
}

TEST_F(DesktopHostTest, TabletFromTheAskedSizeOrTheWindow) {
    struct Row {
        int w, h;
        bool pad;
    };
    // Width divided by height must exceed 0.6: 600x1000 is exactly 0.6 and no tablet, 601x1000 is
    // one. The ratio is not short side to long side, as 1170x540 counts too. 0x0 means no size was
    // asked, so the window decides.
    const Row rows[] = {{0, 0, false},      {540, 1170, false}, {768, 1024, true},
                        {600, 1000, false}, {601, 1000, true},  {1170, 540, true}};
    for (const Row& row : rows) {
        DesktopHost::Options options;
        options.width = row.w;
        options.height = row.h;
        DesktopHost host(options);
        host.install();
        EXPECT_EQ(PlatformHandler::isPad(), row.pad) << row.w << "x" << row.h;
    }
    DesktopHost host(DesktopHost::Options{});
    host.install();
    // With no size asked, the window is measured at each call and not once at install: 900 / 1200
    // = 0.75 switches the answer on, and the old size switches it off again.
    director->setFrameSize(900, 1200);
    EXPECT_TRUE(PlatformHandler::isPad());
    director->setFrameSize(540, 1170);
    EXPECT_FALSE(PlatformHandler::isPad());
}

TEST_F(DesktopHostTest, InteractiveRewardGrantedOnceOnTheNextFrame) {
    DesktopHost host(DesktopHost::Options{});
    host.install();
    askForReward();
    EXPECT_TRUE(answers.empty());  // not from inside the call
    step(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Further frames must not grant the same reward again.
    step(5);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(host.isRewardAdShowing());
    EXPECT_TRUE(toasts.empty());
}

TEST_F(DesktopHostTest, ScriptedRewardAndExitWaitForTheirAnswers) {
    DesktopHost::Options options;
    options.scripted = true;
    DesktopHost host(options);
    host.install();
    EXPECT_FALSE(host.answerRewardAd(true));  // no ad showing

    askForReward();
    // An interactive host would have answered after the first of these frames.
    step(3);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(host.isRewardAdShowing());
    // No step follows, so the answer has to arrive within this call.
    EXPECT_TRUE(host.answerRewardAd(false));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(toasts, std::vector<std::string>{"show_ad_failed"});
    // An ad takes one answer; once given, nothing is showing and the next is refused.
    EXPECT_FALSE(host.answerRewardAd(true));

    PlatformHandler::showExitView();
    step(1);
    EXPECT_TRUE(host.isExitViewShowing());
    // true means that an exit view was waiting for the answer, not that the game quits.
    EXPECT_TRUE(host.answerExitView(false));
    EXPECT_FALSE(host.isExitViewShowing());
    EXPECT_FALSE(host.answerExitView(true));
}

}  // namespace
