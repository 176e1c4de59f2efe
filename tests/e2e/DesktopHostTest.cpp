#include <gtest/gtest.h>

#include <vector>

#include "app/DesktopHost.h"
#include "engine/EngineFixture.h"
#include "engine/platform/JavaBridge.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"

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
        RewardManager::releaseInstance();
        cw::JavaBridge::clearNativeMethods();
        EngineFixture::TearDown();
    }
    void askForReward() {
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
    EXPECT_TRUE(PlatformHandler::isBangsScreen());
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

    host.uninstall();
    EXPECT_FALSE(PlatformHandler::isShowShareBtn());
    EXPECT_FALSE(PlatformHandler::isBangsScreen());
    PlatformHandler::showRewardAd();
    EXPECT_FALSE(host.isRewardAdShowing());
}

TEST_F(DesktopHostTest, TabletFromTheAskedSizeOrTheWindow) {
    struct Row {
        int w, h;
        bool pad;
    };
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
    step(3);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(host.isRewardAdShowing());
    EXPECT_TRUE(host.answerRewardAd(false));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(toasts, std::vector<std::string>{"show_ad_failed"});
    EXPECT_FALSE(host.answerRewardAd(true));

    PlatformHandler::showExitView();
    step(1);
    EXPECT_TRUE(host.isExitViewShowing());
    EXPECT_TRUE(host.answerExitView(false));
    EXPECT_FALSE(host.isExitViewShowing());
    EXPECT_FALSE(host.answerExitView(true));
}

}  // namespace
