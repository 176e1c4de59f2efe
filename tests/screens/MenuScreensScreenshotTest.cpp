// Headless pictures of the main menu, the mode chooser, the level list (unlocked levels
// with best times, the ad-unlockable one, locked ones) and every help page, in two themes
// at a phone and a tablet size, written under the build folder for a look.
#include <filesystem>
#include <string>

#include "MenuScreensFixture.h"
#include "screens/ChooseModePanel.h"
#include "screens/HelpScene.h"
#include "screens/LevelScene.h"
#include "screens/MenuScene.h"

// Renders each menu screen at two sizes and in two themes and saves the pictures as PNG files. The
// checks cover only that scenes are created and files are written; how the pictures look is left
// to the eye. Progress is stored once up front and shared by all rounds, while the frame size,
// host answers and theme are set again in each round before any scene is created.
class MenuScreensScreenshotTest : public MenuScreensFixture {
protected:
    // The ASSERT leaves this helper only, so the calling test carries on after a failure here.
    void show(const cw::RefPtr<cw::Scene>& scene) {
        ASSERT_TRUE(scene);
        showScene(scene, 10);
    }
};

TEST_F(MenuScreensScreenshotTest, MenuChooserLevelListAndHelpPages) {
    const std::filesystem::path dir = std::filesystem::path(CW_BINARY_DIR) / "ui-shots";
    std::filesystem::create_directories(dir);
    GameData* data = GameData::getInstance();
    unlockTo(MODE_9X9, DIFFICULTY_EASY, 25);
    // Gives five levels different times: 95 for level 0, 132 for level 1, up to 835 for level 20.
    // The unlocked levels between them get no record here.
    for (int level : {0, 1, 2, 7, 20}) {
        data->recordGameData(MODE_9X9, DIFFICULTY_EASY, level, true, 95 + 37 * level, 0);
    }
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
            // Tells the two shapes apart by proportion: 1170 < 1080 is false for the phone, 1200 <
            // 1800 is true for the tablet.
            hostQuery("isPad", size.height < 2 * size.width);
            hostQuery("isShowWebSite", true);
            hostQuery("isShowRateGame", true);
            data->setThemeId(themeId);
            const std::string stem =
                (dir / (std::string(size.name) + "_theme" + std::to_string(themeId) + "_"))
                    .string();

            show(MenuScene::create());
            EXPECT_TRUE(director->saveScreenshot(stem + "menu.png"));
            auto chooser = ChooseModePanel::create();
            ASSERT_TRUE(chooser);
            chooser->showPanel();
            step(2);
            EXPECT_TRUE(director->saveScreenshot(stem + "choose_mode.png"));
            // The chooser was opened over the menu scene, so it is closed before the next scene is
            // shown.
            chooser->onClose();

            // The level list and help are given no size when created, so the mode is set first.
            data->setSudokuMode(MODE_9X9);
            show(LevelScene::create());
            EXPECT_TRUE(director->saveScreenshot(stem + "levels_9x9.png"));
            data->setSudokuMode(MODE_4X4);
            show(LevelScene::create());
            EXPECT_TRUE(director->saveScreenshot(stem + "levels_4x4.png"));

            for (SUDOKU_MODE mode : {MODE_9X9, MODE_12X12}) {
                data->setSudokuMode(mode);
                show(HelpScene::create());
                // The static_cast relies on show() having just put a HelpScene on screen.
                auto* help = static_cast<HelpScene*>(director->getRunningScene())->getHelpLayer();
                // All pages are taken for 9x9, but just the first two for 12x12.
                const int pages = mode == MODE_9X9 ? HelpLayer::PAGE_COUNT : 2;
                for (int page = 0; page < pages; ++page) {
                    help->getPageView()->setCurrentPageIndex(static_cast<size_t>(page));
                    step(10);
                    // Names use the board size instead of the enum value, as in
                    // "phone_theme0_help_9_page0.png".
                    EXPECT_TRUE(director->saveScreenshot(stem + "help_" +
                                                         std::to_string(mode == MODE_9X9 ? 9 : 12) +
                                                         "_page" + std::to_string(page) + ".png"));
                }
            }
        }
    }
}
