// Scene and layer bases: background, back-key listener and routing, the theme-rebuild
// rule, and how a node finds the navigator of its scene.
#include <string>
#include <vector>

#include "RecordingNavigator.h"
#include "UiFixture.h"
#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/ZnSoundEngine.h"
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

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    MusicScene() = default;
    ~MusicScene() override = default;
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

TEST_F(ShellTest, NodesReachTheNavigatorOfTheirSceneOnly) {
    RecordingNavigator navigator;
    auto scene = MusicScene::create("");
    scene->setNavigator(&navigator);
    director->runWithScene(scene);
    step();
    auto deep = cw::Node::create();
    auto middle = cw::Node::create();
    middle->addChild(deep);
    scene->addChild(middle);
    EXPECT_EQ(Navigator::of(deep.get()), &navigator);
    ScreenArgs args;
    args.mode = MODE_6X6;
    EXPECT_TRUE(Navigator::openFrom(deep.get(), Screen::Solver, args));
    ASSERT_EQ(navigator.opened.size(), 1u);
    EXPECT_EQ(navigator.opened[0].screen, Screen::Solver);
    EXPECT_EQ(navigator.opened[0].args.mode, MODE_6X6);

    // A node on no screen scene, on a plain scene, or on a screen scene without a navigator
    // has none: opening from it does nothing.
    auto loose = cw::Node::create();
    logLines.clear();
    EXPECT_EQ(Navigator::of(loose.get()), nullptr);
    EXPECT_FALSE(Navigator::openFrom(loose.get(), Screen::Help));
    runPlainScene();
    auto onPlain = cw::Node::create();
    director->getRunningScene()->addChild(onPlain);
    EXPECT_FALSE(Navigator::backFrom(onPlain.get()));
    EXPECT_EQ(countLog("in no screen scene"), 3);
    auto bare = MusicScene::create("");
    auto onBare = cw::Node::create();
    bare->addChild(onBare);
    EXPECT_FALSE(Navigator::backFrom(onBare.get()));
    EXPECT_EQ(countLog("the scene has no navigator"), 1);
    EXPECT_EQ(navigator.opened.size(), 1u);
    EXPECT_EQ(navigator.backs, 0);
    EXPECT_EQ(director->getSceneCount(), 1u);
}
