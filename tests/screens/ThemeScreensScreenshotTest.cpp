// The settings screen, the theme chooser, the theme editor and the colour adjust panel,
// drawn headless on a phone-shaped and a tablet-shaped window in two themes, written to
// <build>/screens/ for a person to look at.
#include <bitset>

#include "ThemeScreenFixture.h"
#include "platform/PlatformHandler.h"
#include "screens/SettingScene.h"
#include "screens/SimpleThemeDIYScene.h"
#include "theme/ChooseThemePanel.h"
#include "theme/ColorAdjustPanel.h"
#include "theme/ThemePreviewBoard.h"

namespace {

using ThemeScreensScreenshotTest = ThemeScreenFixture;

TEST_F(ThemeScreensScreenshotTest, AllFourScreens) {
    struct Window {
        const char* name;
        int w;
        int h;
    };
    for (const Window& win : {Window{"phone", 540, 1170}, Window{"tablet", 900, 1200}}) {
        open(win.w, win.h);
        cw::JavaBridge::registerHostMethod(PlatformHandler::CLASS_PATH, "isNeedPrivacy", "()Z",
                                           [](const cw::JavaArgs&) { return true; });
        const int diy = catalogue()->getThemeDataCount() < 6 ? catalogue()->addATheme() : 1005;
        for (int themeId : {0, 1}) {
            data()->setThemeId(themeId);
            const std::string tag = std::string(win.name) + "_theme" + std::to_string(themeId);

            cw::RefPtr<SettingScene> settings = SettingScene::create();
            pushAndShow(settings);
            screenshot("settings_" + tag);
            settings->getSettingLayer()->getScrollView()->jumpToBottom();
            screenshot("settings_end_" + tag);
            settings->getSettingLayer()->getScrollView()->jumpToTop();
            tap(settings->getSettingLayer()->getThemeButton());
            step(1);
            ASSERT_NE(panelOnScene<ChooseThemePanel>(), nullptr);
            screenshot("chooser_" + tag);
            // The edited theme in the colours of the current one.
            catalogue()->getColorThemeDataById(diy)->setColorArray(
                catalogue()->getColorThemeDataById(themeId)->getColorArray(),
                std::bitset<ColorThemeData::COLOR_COUNT>().set());
            tap(panelOnScene<ChooseThemePanel>()->getRow(diy).edit);
            step(1);

            auto* editor = dynamic_cast<SimpleThemeDIYScene*>(director->getRunningScene());
            ASSERT_NE(editor, nullptr);
            SimpleThemeDIYLayer* layer = editor->getDIYLayer();
            layer->getNameField()->setString(themeId == 0 ? "夕焼けの海" : "Закат");
            screenshot("editor_" + tag);
            {
                // The preview board in the middle of the view, in the edited theme.
                cw::ScrollView* view = layer->getScrollView();
                const float fromTop =
                    view->getInnerContainerSize().height - layer->getPreviewBoard()->getPositionY();
                const float room =
                    view->getInnerContainerSize().height - view->getContentSize().height;
                view->jumpToPercentVertical(
                    100.f * (fromTop - 0.5f * view->getContentSize().height) / room);
                screenshot("editor_board_" + tag);
            }
            layer->getScrollView()->jumpToBottom();
            screenshot("editor_end_" + tag);
            layer->getScrollView()->jumpToTop();
            tap(layer->getAdjustButton(3));
            step(1);
            ColorAdjustPanel* panel = panelOnScene<ColorAdjustPanel>();
            ASSERT_NE(panel, nullptr);
            panel->setColorData(255, 120, 0);  // both ends of the bars
            screenshot("coloradjust_" + tag);
            panel->onClose();
            layer->onBack();
            step(1);
            director->popScene();
            step(1);
        }
    }
}

// The tallest chooser (ten themes, eleven bands) on the shortest window.
TEST_F(ThemeScreensScreenshotTest, FullChooserOnATablet) {
    open(900, 1200);
    while (catalogue()->addATheme() >= 0) {
    }
    cw::RefPtr<SettingScene> settings = SettingScene::create();
    pushAndShow(settings);
    tap(settings->getSettingLayer()->getThemeButton());
    step(1);
    ChooseThemePanel* panel = panelOnScene<ChooseThemePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_LE(panel->getBox()->getContentSize().height, director->getVisibleSize().height);
    screenshot("chooser_full_tablet");
    // The close button sits on the box's corner, on the window.
    tap(panel->getCloseButton());
    step(1);
    EXPECT_EQ(countOnScene<ChooseThemePanel>(), 0);
}

}  // namespace
