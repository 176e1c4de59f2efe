// Renders the board of every size as the play screen shows it, in two colour themes, and
// writes the pictures next to the test program (board_<mode>_theme<id>.png): the top board
// at play size with a selection, same-number and area highlights, a conflict, notes in one
// cell and candidates in the others; below it a smaller copy showing a hint.
#include "GridTestFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"

namespace {

class GridScreenshotTest : public GridTestFixture {
protected:
    // Every third cell of each row empty, shifted per row: about a third of the board open.
    static std::set<int> openCells(int n) {
        std::set<int> open;
        for (int i = 0; i < n * n; ++i) {
            if ((i % n + i / n) % 3 == 0) {
                open.insert(i);
            }
        }
        return open;
    }

    cw::RefPtr<GridPanel> board(SUDOKU_MODE mode, float size, const cw::Vec2& centre) {
        auto panel = makePanel(mode, size);
        panel->setPosition(centre);
        const int n = SudokuShape::forMode(mode).getSide();
        load(panel.get(), puzzle(mode, openCells(n)));
        GameData* data = GameData::getInstance();
        for (Setting::Id id :
             {Setting::SAME_NUMBER, Setting::SAME_AREA, Setting::CANDIDATES, Setting::ANIMATION}) {
            data->setSetting(id, true);
        }
        panel->setOptions(data->getBoardOptions());

        // A wrong entry that clashes with a given of its row (cell 0 is open in every size).
        write(panel.get(), 0, answerAt(mode, 1));
        // Notes in the open cell n + 2 (row 1).
        GridNode* noted = panel->getGridNode(n + 2);
        noted->setIsShowNoteNum(true);
        unsigned mask = 1u << (n - 1);
        for (int k = 1; k <= n; k += 2) {
            mask |= 1u << (k - 1);
        }
        notes(panel.get(), n + 2, mask);
        // The selection on a given near the middle, so that its number shows elsewhere too.
        int middle = (n / 2) * n + n / 2 + 1;
        while (panel->getGridNode(middle)->getIsEditable()) {
            ++middle;
        }
        panel->selectGridNode(middle);
        return panel;
    }
};

TEST_F(GridScreenshotTest, BoardsOfEverySizeInTwoThemes) {
    director->setFrameSize(1080, 2340);  // a phone screen in pixels
    const cw::Size win = director->getVisibleSize();
    for (int themeId : {0, 3}) {
        for (SUDOKU_MODE mode : {MODE_4X4, MODE_6X6, MODE_9X9, MODE_12X12}) {
            GameData::getInstance()->setThemeId(themeId);
            scene->removeAllChildren();
            ColorThemeData* colors = theme();
            const cw::Color4B bg = colors->getLayerBgColor();
            scene->addChild(cw::LayerColor::create(cw::Color4B(bg.r, bg.g, bg.b, 255)));

            const float side = 0.96f * win.width;
            auto play = board(mode, side, cw::Vec2(0.5f * win.width, 0.61f * win.height));
            auto hinted = board(mode, 0.7f * side, cw::Vec2(0.5f * win.width, 0.19f * win.height));
            const int n = hinted->getSide();
            const int hintCell = n * (n - 1) + n / 2;  // an open cell of the last row
            write(hinted.get(), hintCell, answerAt(mode, hintCell));
            hinted->showGridHints(hintCell, 1 + static_cast<int>(mode) % 3);
            step(2);

            const std::string path = std::string(CW_BINARY_DIR) + "/board_" +
                                     std::to_string(SudokuShape::forMode(mode).getSide()) +
                                     "_theme" + std::to_string(themeId) + ".png";
            ASSERT_TRUE(director->saveScreenshot(path)) << path;
            EXPECT_TRUE(cw::FileUtils::getInstance()->isFileExist(path));
        }
    }
}

TEST_F(GridScreenshotTest, CompletionEffectHalfway) {
    director->setFrameSize(1080, 2340);
    const cw::Size win = director->getVisibleSize();
    auto panel = makePanel(MODE_9X9, 0.96f * win.width);
    panel->setPosition(0.5f * win.width, 0.61f * win.height);
    load(panel.get(), puzzle(MODE_9X9, {8, 44, 80}));
    setOption(*panel, &BoardOptions::animation, true);
    write(panel.get(), 8, answerAt(MODE_9X9, 8));
    write(panel.get(), 44, answerAt(MODE_9X9, 44));
    panel->selectGridNode(80);
    write(panel.get(), 80, answerAt(MODE_9X9, 80));
    panel->showAnimation(80);  // completes line 8, row 8 and group 8: the line flashes
    step(18);                  // 0.3 s in
    EXPECT_TRUE(panel->getGridNode(8)->getFlash()->isVisible());
    EXPECT_FALSE(panel->getGridNode(79)->getFlash()->isVisible());
    ASSERT_TRUE(director->saveScreenshot(std::string(CW_BINARY_DIR) + "/board_9_complete.png"));
}

}  // namespace
