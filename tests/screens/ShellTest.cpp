// Scene and layer bases: background, back-key listener and routing, the theme-rebuild
// rule; application launch, background and foreground; the start screen.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/platform/AudioEngine.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/MessageToast.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextureManager.h"
#include "platform/RewardManager.h"
#include "screens/GameApplication.h"
#include "screens/MenuScene.h"
#include "screens/StartLayer.h"
#include "screens/StartScene.h"
#include "shell/BaseListenerScene.h"

namespace {

class ProbeLayer : public BaseLayer {
public:
    static cw::RefPtr<ProbeLayer> create(bool keyBack) {
        auto layer = cw::makeRef<ProbeLayer>();
        layer->isKeyBackEnabled = keyBack;
        return layer->init() ? layer : nullptr;
    }
    void onLayerKeyBack() override { ++backs; }

    int backs = 0;
    int carried = 0;  // state that a rebuild must keep
};

class ProbeScene : public BaseListenerScene {
public:
    static cw::RefPtr<ProbeScene> create() {
        auto scene = cw::makeRef<ProbeScene>();
        return scene->init() && scene->initLayer() ? scene : nullptr;
    }
    ProbeLayer* probe() const { return static_cast<ProbeLayer*>(getLayer()); }

    int builds = 0;
    int takes = 0;
    bool lastAfterThemeChange = false;
    std::vector<int> otherCodes;

protected:
    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override {
        ++builds;
        lastAfterThemeChange = afterThemeChange;
        return ProbeLayer::create(true);
    }
    LayerState takeLayerState(BaseLayer* old) override {
        ++takes;
        // Taken while the old layer is still in the scene.
        EXPECT_EQ(old->getParent(), this);
        const int value = static_cast<ProbeLayer*>(old)->carried;
        return [value](BaseLayer* fresh) { static_cast<ProbeLayer*>(fresh)->carried = value; };
    }
    void onDataChanged(int code) override { otherCodes.push_back(code); }
};

class MusicScene : public BaseScene {
public:
    static cw::RefPtr<MusicScene> create(const std::string& music) {
        auto scene = cw::makeRef<MusicScene>();
        scene->bgm = music;
        scene->bgmLoop = false;
        return scene->init() ? scene : nullptr;
    }
};

// A tagged node that is not a back-key listener.
class TaggedNode : public cw::Node {};

}  // namespace

class ShellTest : public UiFixture {};

TEST_F(ShellTest, SceneMusicPlaysWhileShownAndFollowsTheSoundSwitch) {
    const std::string music = "sounds/effect_button.wav";
    ZnSoundEngine* sound = ZnSoundEngine::getInstance();
    auto scene = MusicScene::create(music);
    EXPECT_EQ(scene->getBgm(), music);
    EXPECT_FALSE(scene->isBgmLoop());
    EXPECT_EQ(scene->getSceneThemeId(), GameData::getInstance()->getThemeId());
    director->runWithScene(scene);
    step();
    EXPECT_EQ(sound->getPlayingBgm().count(music), 1u);

    // The switch asks the running scene for its music when sound comes back on.
    sound->setSoundEnable(false);
    EXPECT_TRUE(sound->getPlayingBgm().empty());
    sound->setSoundEnable(true);
    EXPECT_EQ(sound->getPlayingBgm().count(music), 1u);

    director->replaceScene(MusicScene::create(""));
    step();
    EXPECT_TRUE(sound->getPlayingBgm().empty());
}

TEST_F(ShellTest, LayerBackgroundAndKeyListenerOnlyWhileShown) {
    cw::Scene* scene = runPlainScene();
    cw::EventDispatcher* events = director->getEventDispatcher();
    for (bool keyBack : {false, true}) {
        SCOPED_TRACE(keyBack);
        auto layer = ProbeLayer::create(keyBack);
        ASSERT_TRUE(layer);
        cw::LayerColor* bg = layer->getBackgroundLayer();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->getLocalZOrder(), -1);
        EXPECT_EQ(layer->getChildren().front().get(), bg);
        EXPECT_EQ(bg->getColor(),
                  ColorThemeManager::getInstance()->getCurThemeData()->getLayerBgColor().rgb());
        EXPECT_EQ(bg->getContentSize(), director->getVisibleSize());

        const size_t before = events->getListenerCount();
        scene->addChild(layer);
        EXPECT_EQ(events->getListenerCount(), before + (keyBack ? 1 : 0));
        director->dispatchKey(cw::KeyCode::Enter, false);
        director->dispatchKey(cw::KeyCode::Back, true);  // pressed: nothing yet
        EXPECT_EQ(layer->backs, 0);
        director->dispatchKey(cw::KeyCode::Back, false);
        EXPECT_EQ(layer->backs, keyBack ? 1 : 0);

        // A scene pushed over it takes the listener away until it is popped.
        director->pushScene(cw::Scene::create());
        step();
        EXPECT_EQ(events->getListenerCount(), before);
        backKey();
        director->popScene();
        step();
        EXPECT_EQ(events->getListenerCount(), before + (keyBack ? 1 : 0));
        backKey();
        EXPECT_EQ(layer->backs, keyBack ? 2 : 0);

        layer->removeFromParent();
        EXPECT_EQ(events->getListenerCount(), before);
    }
}

TEST_F(ShellTest, BackKeyGoesToTheFirstTaggedPanelInChildOrder) {
    cw::Scene* scene = runPlainScene();
    auto layer = ProbeLayer::create(true);
    scene->addChild(layer);
    auto first = CommonConfirmPanel::create(cw::Size(800.f, 600.f), "A", "", false);
    auto second = CommonConfirmPanel::create(cw::Size(800.f, 600.f), "B", "", false);
    first->showPanel();
    second->showPanel();
    step();

    backKey();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_EQ(layer->backs, 0);
    backKey();
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(layer->backs, 0);
    backKey();
    EXPECT_EQ(layer->backs, 1);

    // Drawing order decides, not the order of showing: a panel at a lower z comes first.
    auto top = CommonConfirmPanel::create(cw::Size(800.f, 600.f), "top", "", false);
    auto low = CommonConfirmPanel::create(cw::Size(800.f, 600.f), "low", "", false);
    top->showPanel();
    scene->addChild(low, 50);
    step();
    backKey();
    EXPECT_EQ(low->getParent(), nullptr);
    EXPECT_EQ(top->getParent(), scene);
    top->removeFromParent();

    // A tagged node that takes no back key keeps the key from the screen, logged.
    auto odd = cw::makeRef<TaggedNode>();
    odd->setTag(KEY_BACK_PANEL_TAG);
    scene->addChild(odd);
    backKey();
    EXPECT_EQ(layer->backs, 1);
    EXPECT_EQ(countLog("carries the back-key tag"), 1);
}

TEST_F(ShellTest, ThemeChangeRebuildsTheLayerOnlyWhenTheThemeDiffers) {
    GameData* data = GameData::getInstance();
    auto made = ProbeScene::create();
    ASSERT_TRUE(made);
    ProbeScene* scene = made.get();
    director->runWithScene(made);
    step();
    // Registering sent 65281 (passed on) and 65283 (same theme: nothing).
    EXPECT_EQ(scene->builds, 1);
    EXPECT_FALSE(scene->lastAfterThemeChange);
    EXPECT_EQ(scene->otherCodes, std::vector<int>{DATA_CHANGE_CODE_PLAYER});
    ProbeLayer* original = scene->probe();
    original->carried = 42;

    data->setThemeId(data->getThemeId());
    data->dataChanged();
    scene->dataChangedHandle(DATA_CHANGE_CODE_THEME);
    EXPECT_EQ(scene->builds, 1);
    EXPECT_EQ(scene->probe(), original);

    // Changed while a pushed scene is on top: rebuilt when shown again.
    director->pushScene(cw::Scene::create());
    step();
    data->setThemeId(1);
    EXPECT_EQ(scene->builds, 1);
    director->popScene();
    step();
    EXPECT_EQ(scene->builds, 2);
    EXPECT_EQ(scene->takes, 1);
    EXPECT_TRUE(scene->lastAfterThemeChange);
    ProbeLayer* rebuilt = scene->probe();
    ASSERT_NE(rebuilt, original);
    EXPECT_EQ(rebuilt->carried, 42);
    EXPECT_EQ(rebuilt->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getSceneThemeId(), 1);
    EXPECT_EQ(scene->getSceneThemeChangeTime(), data->getThemeChangeTime());
    EXPECT_EQ(rebuilt->getBackgroundLayer()->getColor(),
              ColorThemeManager::getInstance()->getColorThemeDataById(1)->getLayerBgColor().rgb());
    // The new layer has the back key.
    backKey();
    EXPECT_EQ(rebuilt->backs, 1);

    // Shown again with nothing changed: untouched.
    director->pushScene(cw::Scene::create());
    step();
    director->popScene();
    step();
    EXPECT_EQ(scene->probe(), rebuilt);

    // The same id with a new change time (an edited theme) rebuilds as well.
    cw::Clock::advance(0.01);
    data->themeDataChanged();
    EXPECT_EQ(scene->builds, 3);
    EXPECT_EQ(scene->probe()->carried, 42);
}

TEST_F(ShellTest, LaunchRunsTheMainMenuAtTheDesignResolution) {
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

TEST_F(ShellTest, StartScreenDrivesPanelsToastRewardAndTheme) {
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
