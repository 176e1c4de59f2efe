// The router: which scene each screen is, whether it opens over the current screen or
// instead of it, and back.
#include <string>

#include "UiFixture.h"
#include "screens/ScreenRouter.h"
#include "shell/Navigator.h"

namespace {

class ScreenRouterTest : public UiFixture {
protected:
    ScreenRouter& router = ScreenRouter::shared();

    [[nodiscard]] std::string running() const {
        cw::Scene* scene = director->getRunningScene();
        return scene != nullptr ? scene->getClassName() : std::string();
    }
};

TEST_F(ScreenRouterTest, EachScreenOpensOverOrInsteadOfTheCurrentOne) {
    struct Case {
        Screen screen;
        const char* scene;
        bool over;
    };
    const Case cases[] = {
        {Screen::Start, "StartScene", false},
        {Screen::Menu, "MenuScene", false},
        {Screen::Level, "LevelScene", false},
        {Screen::Game, "GameScene", false},
        {Screen::Help, "HelpScene", true},
        {Screen::Settings, "SettingScene", true},
        {Screen::ThemeEditor, "SimpleThemeDIYScene", true},
        {Screen::Solver, "SolverScene", false},
        {Screen::Statistics, "StatisticsScene", true},
    };
    runPlainScene();
    ScreenArgs args;
    args.mode = MODE_4X4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(router.open(Screen::Menu));
        step();
        const size_t below = director->getSceneCount();
        EXPECT_EQ(ScreenRouter::opensOver(c.screen), c.over);
        ASSERT_TRUE(router.open(c.screen, args));
        step();
        EXPECT_EQ(running(), c.scene);
        EXPECT_EQ(director->getSceneCount(), below + (c.over ? 1u : 0u));
        auto* shown = dynamic_cast<BaseScene*>(director->getRunningScene());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getNavigator(), &router);
        if (c.over) {
            EXPECT_TRUE(router.back());
            step();
            EXPECT_EQ(running(), "MenuScene");
        }
    }
}

TEST_F(ScreenRouterTest, BackWithNothingBelowStaysAndSaysSo) {
    runPlainScene();
    ASSERT_TRUE(router.open(Screen::Menu));
    step();
    ASSERT_EQ(director->getSceneCount(), 1u);
    logLines.clear();
    EXPECT_FALSE(router.back());
    step();
    EXPECT_EQ(running(), "MenuScene");
    EXPECT_EQ(countLog("nothing to go back to"), 1);
}

// Back pops at once but the screen runs until the next frame: a second back from it in that
// frame (a key, a rebuilt button) must not take the screen below away too.
TEST_F(ScreenRouterTest, ASecondBackFromALeavingScreenLeavesTheOneBelow) {
    runPlainScene();
    ASSERT_TRUE(router.open(Screen::Menu));
    step();
    ASSERT_TRUE(router.open(Screen::Settings));
    step();
    ASSERT_TRUE(router.open(Screen::ThemeEditor));
    step();
    cw::Scene* editor = director->getRunningScene();
    ASSERT_EQ(director->getSceneCount(), 3u);
    logLines.clear();
    EXPECT_TRUE(Navigator::backFrom(editor));
    EXPECT_FALSE(Navigator::backFrom(editor));
    EXPECT_EQ(countLog("already leaving"), 1);
    step();
    EXPECT_EQ(running(), "SettingScene");
    EXPECT_EQ(director->getSceneCount(), 2u);
    // From the screen now on top, back works as before.
    EXPECT_TRUE(Navigator::backFrom(director->getRunningScene()));
    step();
    EXPECT_EQ(running(), "MenuScene");
}

}  // namespace
