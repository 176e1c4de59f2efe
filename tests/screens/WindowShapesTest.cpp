// Every screen on every window shape, and screens built again for a new window size with
// what they showed.
#include <string>

#include "UiFixture.h"
#include "board/GridPanel.h"
#include "engine/ui/PageView.h"
#include "kit/ScreenLayout.h"
#include "screens/HelpScene.h"
#include "screens/SolverScene.h"
#include "screens/StatisticsScene.h"

namespace {

class WindowShapesTest : public UiFixture {};

// Help keeps its page, statistics its board size and difficulty, the solver its board,
// undo list, selection and switch; each is laid out for the new window.
TEST_F(WindowShapesTest, ResizedScreensKeepWhatTheyShowed) {
    {
        cw::RefPtr<HelpScene> scene = HelpScene::create();
        ASSERT_TRUE(scene);
        showScene(scene);
        scene->getHelpLayer()->getPageView()->setCurrentPageIndex(3);
        const HelpLayer* before = scene->getHelpLayer();
        director->setFrameSize(1920, 1080);
        step();
        ASSERT_NE(scene->getHelpLayer(), before);
        EXPECT_EQ(scene->getHelpLayer()->getPageView()->getCurrentPageIndex(), 3u);
        EXPECT_FLOAT_EQ(scene->getHelpLayer()->getContentSize().width, ScreenLayout::COLUMN_WIDTH);
        EXPECT_GT(scene->getHelpLayer()->getPositionX(), 0.f);
    }
    director->setFrameSize(540, 1170);
    {
        cw::RefPtr<StatisticsScene> scene = StatisticsScene::create();
        ASSERT_TRUE(scene);
        showScene(scene);
        scene->getStatisticsLayer()->updateViewByMode(MODE_6X6);
        scene->getStatisticsLayer()->updateViewByDifficulty(DIFFICULTY_HARD);
        director->setFrameSize(1600, 900);
        step();
        EXPECT_EQ(scene->getStatisticsLayer()->getCurMode(), MODE_6X6);
        EXPECT_EQ(scene->getStatisticsLayer()->getCurDifficulty(), DIFFICULTY_HARD);
        EXPECT_EQ(
            scene->getStatisticsLayer()->getDifficultyTab(DIFFICULTY_HARD)->getSelectedIndex(), 1u);
    }
    director->setFrameSize(540, 1170);
    {
        cw::RefPtr<SolverScene> scene = SolverScene::create(MODE_4X4);
        ASSERT_TRUE(scene);
        showScene(scene);
        SolverLayer* solver = scene->getSolverLayer();
        solver->getGridPanel()->selectGridNode(0);
        solver->onNumberHandler(solver->getNumberButton(4));  // auto-next moves on to cell 1
        solver->onNumberHandler(solver->getNumberButton(2));
        solver->getAutoNextSwitch()->setSelectedIndex(0);
        solver->onSwitchAutoNext();
        const std::string grid = solver->copyText();
        director->setFrameSize(1200, 800);
        step();
        SolverLayer* fresh = scene->getSolverLayer();
        ASSERT_NE(fresh, solver);
        EXPECT_EQ(fresh->copyText(), grid);
        EXPECT_TRUE(fresh->getGridPanel()->getGridNode(0)->getIsEditable());
        EXPECT_EQ(fresh->getGridPanel()->getSelectedGridIndex(), 2);
        EXPECT_FALSE(fresh->getIsAutoNext());
        EXPECT_EQ(fresh->getActionRecords().size(), 2u);
        fresh->onUndo();
        EXPECT_EQ(fresh->getGridPanel()->getGridNode(1)->getGridNum(), 0);
        EXPECT_EQ(fresh->getGridPanel()->getGridNode(0)->getGridNum(), 4);
        // Back, title and Play inside the window.
        const cw::Rect window(cw::Vec2::ZERO, director->getVisibleSize());
        for (const cw::Node* node : {static_cast<const cw::Node*>(fresh->getBackButton()),
                                     static_cast<const cw::Node*>(fresh->getTitleLabel()),
                                     static_cast<const cw::Node*>(fresh->getPlayButton())}) {
            const cw::Rect box = node->getWorldBoundingBox();
            EXPECT_GE(box.getMinY(), window.getMinY());
            EXPECT_LE(box.getMaxY(), window.getMaxY());
            EXPECT_GE(box.getMinX(), window.getMinX());
            EXPECT_LE(box.getMaxX(), window.getMaxX());
        }
    }
}

}  // namespace
