// Headless pictures of the start screen with a confirmation panel and a toast over it, in
// two themes at a phone and a tablet size, written under the build folder for a look.
#include <filesystem>
#include <string>

#include "UiFixture.h"
#include "data/GameData.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/ToastManager.h"
#include "screens/GameApplication.h"
#include "screens/StartLayer.h"
#include "screens/StartScene.h"

class ScreenshotTest : public UiFixture {};

TEST_F(ScreenshotTest, ConfirmationPanelAndToastOverTheStartScreen) {
    const std::filesystem::path dir = std::filesystem::path(CW_BINARY_DIR) / "ui-shots";
    std::filesystem::create_directories(dir);
    struct Size {
        const char* name;
        int width;
        int height;
    };
    const Size sizes[] = {{"phone", 540, 1170}, {"tablet", 900, 1200}};
    for (const Size& size : sizes) {
        for (int themeId : {0, 1}) {
            SCOPED_TRACE(std::string(size.name) + " theme " + std::to_string(themeId));
            director->end();
            step();
            director->setFrameSize(size.width, size.height);
            GameData::getInstance()->setThemeId(themeId);
            GameApplication app;
            ASSERT_TRUE(app.applicationDidFinishLaunching());
            director->replaceScene(StartScene::create());  // the game itself opens on the menu
            step();
            auto* scene = dynamic_cast<StartScene*>(director->getRunningScene());
            ASSERT_NE(scene, nullptr);
            const std::string stem = std::string(size.name) + "_theme" + std::to_string(themeId);
            EXPECT_TRUE(director->saveScreenshot((dir / (stem + "_start.png")).string()));

            tapItem(static_cast<StartLayer*>(scene->getLayer())->getPlayButton());
            ToastManager::showToastWithPlist("show_ad_failed", 3.f);
            step();
            EXPECT_TRUE(director->saveScreenshot((dir / (stem + "_confirm_toast.png")).string()));
        }
    }

    // The one-button question, once.
    director->end();
    step();
    director->setFrameSize(540, 1170);
    GameData::getInstance()->setThemeId(0);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    director->replaceScene(StartScene::create());  // the game itself opens on the menu
    step();
    auto* scene = dynamic_cast<StartScene*>(director->getRunningScene());
    tapItem(static_cast<StartLayer*>(scene->getLayer())->getHintButton());
    step();
    EXPECT_TRUE(director->saveScreenshot((dir / "phone_theme0_one_button.png").string()));
    sceneChildren<CommonConfirmPanel>().front()->onKeyBackHandle();
}
