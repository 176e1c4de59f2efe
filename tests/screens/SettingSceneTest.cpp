// The settings screen: switches shown from and written to the options, saved only when
// the screen is left with back, the privacy links on the host's word, and the repaint
// after a theme is chosen while the screen is open.
#include "ThemeScreenFixture.h"
#include "board/GridPanel.h"
#include "engine/platform/JavaBridge.h"
#include "platform/PlatformHandler.h"
#include "play/GameLayer.h"
#include "screens/GameScene.h"
#include "screens/SettingScene.h"
#include "theme/ChooseThemePanel.h"

namespace {

using SettingSceneTest = ThemeScreenFixture;

// A pattern that differs from the first-start values in several rows: sound off, then
// every other setting switched away from its first-start value.
bool pattern(int row) {
    const Setting* setting = Setting::find(row - 1);
    return setting != nullptr && (row % 2 == 0 ? setting->firstStart : !setting->firstStart);
}

TEST_F(SettingSceneTest, SwitchesShowTheOptionsAndTheThemeButtonItsName) {
    data()->setThemeId(2);
    for (int row = 0; row < SettingLayer::SWITCH_COUNT; ++row) {
        SettingLayer::writeOption(row, pattern(row));
    }
    cw::RefPtr<SettingScene> scene = SettingScene::create();
    pushAndShow(scene);
    SettingLayer* layer = scene->getSettingLayer();
    ASSERT_EQ(layer->getSwitches().size(), 1u + Setting::all().size());
    for (int row = 0; row < SettingLayer::SWITCH_COUNT; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(layer->getSwitches()[static_cast<size_t>(row)]->getTag(), row);
        EXPECT_EQ(layer->getSwitches()[static_cast<size_t>(row)]->getSelectedIndex(),
                  pattern(row) ? 1u : 0u);
    }
    ASSERT_NE(layer->getThemeNameLabel(), nullptr);
    EXPECT_EQ(layer->getThemeNameLabel()->getString(), text("theme_name_2"));
}

// Every label under a node, depth first.
void settingLabels(const cw::Node* node, std::vector<const cw::Label*>& out) {
    for (const auto& child : node->getChildren()) {
        if (const auto* label = dynamic_cast<const cw::Label*>(child.get())) {
            out.push_back(label);
        }
        settingLabels(child.get(), out);
    }
}

// One row per row of the settings table, after the sound: its title beside its switch, its
// explanation under it, in the table's order.
TEST_F(SettingSceneTest, TheRowsAreTheSettingsTable) {
    cw::RefPtr<SettingScene> scene = SettingScene::create();
    pushAndShow(scene);
    SettingLayer* layer = scene->getSettingLayer();
    std::vector<const cw::Label*> labels;
    settingLabels(layer, labels);
    auto labelOf = [&](const char* key) -> const cw::Label* {
        for (const cw::Label* label : labels) {
            if (label->getString() == text(key)) {
                return label;
            }
        }
        return nullptr;
    };
    float previousY = 1e9f;
    for (const Setting& setting : Setting::all()) {
        SCOPED_TRACE(setting.titleKey);
        const int row = SettingLayer::rowOf(setting.id);
        ASSERT_LT(row, static_cast<int>(layer->getSwitches().size()));
        const cw::MenuItemToggle* toggle = layer->getSwitches()[static_cast<size_t>(row)].get();
        EXPECT_EQ(toggle->getTag(), row);
        const cw::Label* title = labelOf(setting.titleKey);
        ASSERT_NE(title, nullptr);
        const float y = centreOf(toggle).y;
        EXPECT_NEAR(centreOf(title).y, y, 2.f);
        EXPECT_LT(y, previousY);
        previousY = y;
        if (setting.infoKey != nullptr) {
            const cw::Label* info = labelOf(setting.infoKey);
            ASSERT_NE(info, nullptr);
            EXPECT_LT(centreOf(info).y, y);
        }
        data()->setSetting(setting.id, !setting.firstStart);
        EXPECT_EQ(SettingLayer::readOption(row), !setting.firstStart);
    }
}

TEST_F(SettingSceneTest, SwitchesWriteTheirOptionsWhichAreSavedOnBack) {
    cw::RefPtr<cw::Scene> below = cw::Scene::create();
    pushAndShow(below);
    cw::RefPtr<SettingScene> scene = SettingScene::create();
    pushAndShow(scene);
    SettingLayer* layer = scene->getSettingLayer();
    bool before[SettingLayer::SWITCH_COUNT];
    for (int row = 0; row < SettingLayer::SWITCH_COUNT; ++row) {
        before[row] = SettingLayer::readOption(row);
        // Scroll the row into view, then tap its switch.
        cw::MenuItemToggle* toggle = layer->getSwitches()[static_cast<size_t>(row)].get();
        const float percent = 100.f * static_cast<float>(row) / (SettingLayer::SWITCH_COUNT - 1);
        layer->getScrollView()->jumpToPercentVertical(percent);
        // The button sound plays before the switch acts, so while sound is on.
        const bool soundOn = ZnSoundEngine::getInstance()->isSoundEnable();
        EXPECT_EQ(soundsDuring([&] { tap(toggle); }), soundOn ? 1 : 0);
        EXPECT_EQ(SettingLayer::readOption(row), !before[row]) << row;
        EXPECT_EQ(toggle->getSelectedIndex(), before[row] ? 0u : 1u);
    }
    // The vibration option is not in the store until the screen is left.
    const char* shakeKey = "enhatabldeashhfakhse33";
    EXPECT_EQ(cw::UserDefault::getInstance()->getBoolForKey(shakeKey, before[1]), before[1]);

    // Two backs within one frame leave this screen only.
    backKey();
    backKey();
    step(1);
    EXPECT_EQ(director->getRunningScene(), below.get());
    releaseSingletons();  // a new start reads the store
    for (int row = 0; row < SettingLayer::SWITCH_COUNT; ++row) {
        EXPECT_EQ(SettingLayer::readOption(row), !before[row]) << row;
    }
}

TEST_F(SettingSceneTest, PrivacyLinksOnlyWhenTheHostAsks) {
    int agreements = 0;
    int privacies = 0;
    for (bool need : {false, true}) {
        SCOPED_TRACE(need);
        cw::JavaBridge::clearHostMethods();
        const std::string cls = PlatformHandler::CLASS_PATH;
        cw::JavaBridge::registerHostMethod(cls, "isNeedPrivacy", "()Z",
                                           [need](const cw::JavaArgs&) { return need; });
        cw::JavaBridge::registerHostMethod(cls, "showUserAgreement", "()V",
                                           [&](const cw::JavaArgs&) { return ++agreements, true; });
        cw::JavaBridge::registerHostMethod(cls, "showPrivacy", "()V",
                                           [&](const cw::JavaArgs&) { return ++privacies, true; });
        cw::RefPtr<SettingScene> scene = SettingScene::create();
        pushAndShow(scene);
        SettingLayer* layer = scene->getSettingLayer();
        EXPECT_EQ(layer->getAgreementLink() != nullptr, need);
        EXPECT_EQ(layer->getPrivacyLink() != nullptr, need);
        // The content ends right after the last row's explanation, or after the links.
        const cw::ScrollView* view = layer->getScrollView();
        const float g = 0.04f * 0.9f * director->getVisibleSize().width;
        EXPECT_NEAR(view->getInnerContainerSize().height,
                    std::max(view->getContentSize().height, layer->getLaidOutHeight() + g), 0.01f);
        if (need) {
            layer->getScrollView()->jumpToBottom();
            tap(layer->getAgreementLink());
            tap(layer->getPrivacyLink());
            EXPECT_EQ(agreements, 1);
            EXPECT_EQ(privacies, 1);
        }
        director->popScene();
        step(1);
    }
}

TEST_F(SettingSceneTest, ChoosingAThemeRepaintsTheScreen) {
    cw::RefPtr<SettingScene> scene = SettingScene::create();
    pushAndShow(scene);
    SettingLayer* old = scene->getSettingLayer();
    cw::RefPtr<cw::Node> keep(old);
    EXPECT_EQ(old->getBackgroundLayer()->getColor(), cw::Color3B(255, 255, 255));

    tap(old->getThemeButton());
    step(1);
    ChooseThemePanel* panel = panelOnScene<ChooseThemePanel>();
    ASSERT_NE(panel, nullptr);
    tap(panel->getRow(1).button);
    step(1);

    SettingLayer* fresh = scene->getSettingLayer();
    EXPECT_NE(fresh, old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(countOnScene<ChooseThemePanel>(), 0);
    EXPECT_EQ(countOnScene<SettingLayer>(), 1);
    ColorThemeData* night = catalogue()->getColorThemeDataById(1).get();
    const cw::Color4B bg = night->getLayerBgColor();
    EXPECT_EQ(fresh->getBackgroundLayer()->getColor(), cw::Color3B(bg.r, bg.g, bg.b));
    EXPECT_EQ(fresh->getThemeNameLabel()->getString(), text("theme_name_1"));
    EXPECT_EQ(fresh->getThemeButton()->getNormalImage()->getColor(), night->getBtnNorColor());
    // The switches of the new layer show the options as before.
    for (int row = 0; row < SettingLayer::SWITCH_COUNT; ++row) {
        EXPECT_EQ(fresh->getSwitches()[static_cast<size_t>(row)]->getSelectedIndex(),
                  SettingLayer::readOption(row) ? 1u : 0u);
    }
}

TEST_F(SettingSceneTest, SwitchedOptionsAreInEffectInTheGameBelow) {
    cw::RefPtr<GameScene> game = GameScene::create();
    ASSERT_TRUE(game);
    director->replaceScene(game);
    step(1);
    cw::RefPtr<SettingScene> scene = SettingScene::create();
    pushAndShow(scene);
    SettingLayer* layer = scene->getSettingLayer();
    const Setting::Id ids[] = {Setting::ANIMATION,   Setting::CHECK_ANSWER, Setting::SAME_AREA,
                               Setting::SAME_NUMBER, Setting::CONFLICTS,    Setting::REMOVE_NOTES};
    for (Setting::Id id : ids) {
        const int row = SettingLayer::rowOf(id);
        layer->getScrollView()->jumpToPercentVertical(100.f * static_cast<float>(row) /
                                                      (SettingLayer::SWITCH_COUNT - 1));
        tap(layer->getSwitches()[static_cast<size_t>(row)].get());
    }
    backKey();
    step(1);
    ASSERT_EQ(director->getRunningScene(), game.get());
    const GridPanel* board = game->getGameLayer()->getGridPanel();
    EXPECT_EQ(board->getOptions(), data()->getBoardOptions());
    // Every one of them was switched away from its first-start value.
    for (Setting::Id id : ids) {
        EXPECT_NE(data()->getSetting(id), Setting::find(id)->firstStart) << id;
    }
}

}  // namespace

// The mouse wheel scrolls the settings list under the pointer, a notch at a time, and stops
// at the ends; a turn away from the list does nothing.
TEST_F(SettingSceneTest, TheMouseWheelScrollsTheList) {
    cw::RefPtr<SettingScene> scene = SettingScene::create();
    pushAndShow(scene);
    cw::ScrollView* view = scene->getSettingLayer()->getScrollView();
    const cw::Rect box = view->getWorldBoundingBox();
    const cw::Vec2 inside(box.getMidX(), box.getMidY());
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0.f);
    director->dispatchMouseWheel(inside, -1.f);
    const float one = view->getScrolledPercentVertical();
    EXPECT_GT(one, 0.f);
    director->dispatchMouseWheel(inside, -1.f);
    EXPECT_NEAR(view->getScrolledPercentVertical(), 2.f * one, 0.5f);
    director->dispatchMouseWheel(inside, 1.f);
    EXPECT_NEAR(view->getScrolledPercentVertical(), one, 0.5f);
    director->dispatchMouseWheel(inside, 50.f);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0.f);
    director->dispatchMouseWheel(inside, -50.f);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100.f);
    director->dispatchMouseWheel(cw::Vec2(box.getMidX(), box.getMaxY() + 40.f), 50.f);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100.f);
}

// A window resized from a phone's aspect to a tablet's builds the screen again for the new
// size, keeping the screen's state; the screen below, on top again, follows too.
TEST_F(SettingSceneTest, AResizedWindowRebuildsTheLayoutForItsSize) {
    cw::RefPtr<SettingScene> below = SettingScene::create();
    pushAndShow(below);
    cw::RefPtr<SettingScene> scene = SettingScene::create();
    pushAndShow(scene);
    SettingLayer* before = scene->getSettingLayer();
    const cw::Size phone = director->getVisibleSize();
    cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, "isPad", "()Z",
                                       [](const cw::JavaArgs&) { return true; });
    director->setFrameSize(900, 1200);
    step(1);
    const cw::Size tablet = director->getVisibleSize();
    EXPECT_NE(phone.height, tablet.height);
    SettingLayer* after = scene->getSettingLayer();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(countOnScene<SettingLayer>(), 1);
    // The list fills the new height below the title.
    const cw::Rect view = after->getScrollView()->getWorldBoundingBox();
    EXPECT_GT(view.getMaxY(), 0.8f * tablet.height);
    EXPECT_LT(view.getMaxY(), tablet.height);
    // The same size again changes nothing.
    director->setFrameSize(900, 1200);
    EXPECT_EQ(scene->getSettingLayer(), after);

    SettingLayer* belowBefore = below->getSettingLayer();
    director->popScene();
    step(1);
    EXPECT_NE(below->getSettingLayer(), belowBefore);
    director->setFrameSize(540, 1170);
    cw::JavaBridge::clearHostMethods();
}
