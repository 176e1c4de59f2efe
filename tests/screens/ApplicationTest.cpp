// Application launch, background and foreground; the start screen.
#include "UiFixture.h"
#include "data/GameData.h"
#include "engine/platform/AudioEngine.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/MessageToast.h"
#include "kit/ZnTextureManager.h"
#include "platform/RewardManager.h"
#include "screens/GameApplication.h"
#include "screens/MenuScene.h"
#include "screens/StartLayer.h"
#include "screens/StartScene.h"

class ApplicationTest : public UiFixture {};

TEST_F(ApplicationTest, LaunchRunsTheMainMenuAtTheDesignResolution) {
    GameApplication app;
    cw::Application::setGLContextAttrs({1, 1, 1, 1, 1, 1, 4});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const auto attrs = cw::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.red + attrs.green + attrs.blue + attrs.alpha, 32);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
    EXPECT_EQ(director->getDesignResolutionSize(), cw::Size(1125.f, 2436.f));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    // The window made before launch is kept: 540 x 1170 pixels show 1125 x 2437.5 units.
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 1125.f);
    step();
    auto* start = dynamic_cast<MenuScene*>(director->getRunningScene());
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->getMenuLayer(), nullptr);
    EXPECT_NE(ZnTextureManager::getInstance()->getTexture("res/common.plist"), nullptr);

    // Background stops the frame loop and the sound, foreground brings both back.
    cw::AudioEngine* audio = cw::AudioEngine::getInstance();
    const int id = audio->play2d("sounds/effect_button.wav", true);
    ASSERT_NE(id, cw::AudioEngine::INVALID_AUDIO_ID);
    director->enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(audio->getState(id), cw::AudioEngine::AudioState::Paused);
    director->enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(audio->getState(id), cw::AudioEngine::AudioState::Playing);
    audio->stop(id);

    // A failed reward ad explains itself with a toast.
    RewardManager::getInstance()->rewardCallback(false, 0);
    auto toasts = sceneChildren<MessageToast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->getLabel()->getString(),
              "The video could not be played to the end. Please try again later.");
}

TEST_F(ApplicationTest, StartScreenDrivesPanelsToastRewardAndTheme) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    director->replaceScene(StartScene::create());  // the game itself opens on the menu
    step();
    auto* scene = dynamic_cast<StartScene*>(director->getRunningScene());
    ASSERT_NE(scene, nullptr);
    auto* layer = static_cast<StartLayer*>(scene->getLayer());
    EXPECT_EQ(layer->getTitleLabel()->getString(), "Cellwright");
    EXPECT_EQ(layer->getHintLabel()->getString(), "Hints: 3");

    // Play: the two-button question; back closes it, back again asks for the exit view.
    tapItem(layer->getPlayButton());
    auto panels = sceneChildren<CommonConfirmPanel>();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_NE(panels[0]->getCancelButton(), nullptr);
    EXPECT_EQ(panels[0]->getMessageLabel()->getString().rfind("You have an unfinished game", 0),
              0u);
    step();
    backKey();
    EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
    backKey();
    EXPECT_EQ(countLog("=========>>>>>>>> on layer key back"), 1);

    // Hint: the one-button ad question; its answer adds three hints and refreshes the label.
    tapItem(layer->getHintButton());
    panels = sceneChildren<CommonConfirmPanel>();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getCancelButton(), nullptr);
    step();
    tapItem(panels[0]->getConfirmButton());
    EXPECT_TRUE(RewardManager::getInstance()->hasRewardCallback());
    RewardManager::getInstance()->rewardCallback(true, 0);
    EXPECT_EQ(GameData::getInstance()->getHintCount(), 6);
    EXPECT_EQ(layer->getHintLabel()->getString(), "Hints: 6");

    tapItem(layer->getUndoButton());
    auto toasts = sceneChildren<MessageToast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->getLabel()->getString(), "Nothing to undo.");

    // Theme: the next theme of the list, and the screen rebuilt in its colours.
    const int before = GameData::getInstance()->getThemeId();
    step();
    tapItem(layer->getThemeButton());
    const int after = GameData::getInstance()->getThemeId();
    EXPECT_NE(after, before);
    auto* rebuilt = static_cast<StartLayer*>(scene->getLayer());
    EXPECT_NE(rebuilt, layer);
    EXPECT_EQ(rebuilt->getBackgroundLayer()->getColor(),
              ColorThemeManager::getInstance()->getCurThemeData()->getLayerBgColor().rgb());
    EXPECT_EQ(rebuilt->getHintLabel()->getString(), "Hints: 6");
    step();
    backKey();
    EXPECT_EQ(countLog("=========>>>>>>>> on layer key back"), 2);
}
