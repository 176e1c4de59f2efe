// Every screen on every window shape, and screens built again for a new window size with
// what they showed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LayoutCheck.h"
#include "UiFixture.h"
#include "board/GridNode.h"
#include "board/GridPanel.h"
#include "core/BoardSize.h"
#include "core/BoardState.h"
#include "data/GameData.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"
#include "engine/ui/PageView.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnLabelUtils.h"
#include "play/GameLayer.h"
#include "play/GameOverPanel.h"
#include "play/PausePanel.h"
#include "screens/ChooseModePanel.h"
#include "screens/GameScene.h"
#include "screens/HelpScene.h"
#include "screens/ScreenRouter.h"
#include "screens/SolverScene.h"
#include "screens/StatisticsScene.h"
#include "theme/ChooseThemePanel.h"
#include "theme/ColorAdjustPanel.h"

namespace {

class WindowShapesTest : public UiFixture {};

struct Shape {
    int width;
    int height;
};
const Shape kShapes[] = {{1600, 900}, {1920, 1080}, {1000, 1000}, {540, 1170},
                         {900, 1200}, {768, 1024},  {1200, 800}};

std::string named(const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// The faults of the running scene, one line each.
std::string sceneFaults(cw::Director* director) {
    std::string all;
    for (const std::string& fault :
         layoutcheck::faults(director->getRunningScene(), director->getVisibleSize())) {
        all += fault + "\n";
    }
    return all;
}

// The checker itself, on a small tree: a button over the board and a label past the edge.
TEST_F(WindowShapesTest, CheckerFindsPartsOutsideAndControlsOverTheBoard) {
    cw::Scene* scene = runPlainScene();
    const cw::Size win = director->getVisibleSize();
    cw::RefPtr<cw::LayerColor> board = cw::LayerColor::create(cw::Color4B(0, 0, 0, 255), 400, 400);
    board->setPosition(100.f, 100.f);
    scene->addChild(board);
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    cw::RefPtr<cw::MenuItemSprite> over =
        GameLogic::createNormalBtn("over", cw::Size(100, 100), 30.f);
    over->setPosition(300.f, 300.f);
    menu->addItem(over);
    cw::RefPtr<cw::MenuItemSprite> beside =
        GameLogic::createNormalBtn("beside", cw::Size(100, 100), 30.f);
    beside->setPosition(700.f, 300.f);
    menu->addItem(beside);
    scene->addChild(menu);
    cw::RefPtr<cw::Label> past =
        ZnLabelUtils::createLabelWithFontSizeAndColor("past", 40.f, cw::Color4B(0, 0, 0, 255));
    past->setPosition(win.width, 0.5f * win.height);
    scene->addChild(past);
    step();
    const std::vector<std::string> found = layoutcheck::faults(scene, win, "LayerColor");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0].find("'past'"), std::string::npos);
    EXPECT_NE(found[0].find("outside the window"), std::string::npos);
    EXPECT_NE(found[1].find("lies over a board"), std::string::npos);
    EXPECT_NE(found[1].find("at 250,250"), std::string::npos);
}

// Every screen as the router builds it, and the panels over them, on every window shape:
// nothing drawn outside the window, no control over a board.
TEST_F(WindowShapesTest, EveryScreenFitsEveryWindow) {
    struct Entry {
        const char* name;
        Screen screen;
        SUDOKU_MODE mode;
    };
    const Entry entries[] = {
        {"start", Screen::Start, MODE_9X9},
        {"menu", Screen::Menu, MODE_9X9},
        {"levels 9x9", Screen::Level, MODE_9X9},
        {"levels 4x4", Screen::Level, MODE_4X4},
        {"game 4x4", Screen::Game, MODE_4X4},
        {"game 6x6", Screen::Game, MODE_6X6},
        {"game 9x9", Screen::Game, MODE_9X9},
        {"game 12x12", Screen::Game, MODE_12X12},
        {"help", Screen::Help, MODE_12X12},
        {"settings", Screen::Settings, MODE_9X9},
        {"theme editor", Screen::ThemeEditor, MODE_9X9},
        {"solver 9x9", Screen::Solver, MODE_9X9},
        {"solver 12x12", Screen::Solver, MODE_12X12},
        {"statistics", Screen::Statistics, MODE_9X9},
    };
    for (const Shape& shape : kShapes) {
        director->setFrameSize(shape.width, shape.height);
        for (const Entry& entry : entries) {
            SCOPED_TRACE(named(shape) + " " + entry.name);
            GameData::getInstance()->setSudokuMode(entry.mode);
            ScreenArgs args;
            args.mode = entry.mode;
            cw::RefPtr<BaseScene> scene = ScreenRouter::shared().build(entry.screen, args);
            ASSERT_TRUE(scene);
            showScene(scene, 2);
            EXPECT_EQ(sceneFaults(director), "");
        }
    }
}

TEST_F(WindowShapesTest, EveryPanelFitsEveryWindow) {
    for (const Shape& shape : kShapes) {
        director->setFrameSize(shape.width, shape.height);
        GameData::getInstance()->setSudokuMode(MODE_9X9);
        cw::RefPtr<BaseScene> game = ScreenRouter::shared().build(Screen::Game);
        ASSERT_TRUE(game);
        showScene(game, 2);
        const std::vector<std::pair<std::string, cw::RefPtr<cw::Node>>> panels = {
            {"pause", PausePanel::create()},
            {"won", GameOverPanel::create(MODE_9X9, DIFFICULTY_EASY, true, 75, 1)},
            {"lost", GameOverPanel::create(MODE_9X9, DIFFICULTY_EASY, false, 75, 6)},
            {"modes", ChooseModePanel::create()},
            {"themes", ChooseThemePanel::create()},
            {"colour", ColorAdjustPanel::create()},
            {"confirm", CommonConfirmPanel::create(cw::Size(0.8f * ScreenLayout::COLUMN_WIDTH,
                                                            0.6f * ScreenLayout::COLUMN_WIDTH),
                                                   "OK", "Cancel", true)},
        };
        for (const auto& [name, panel] : panels) {
            SCOPED_TRACE(named(shape) + " " + name);
            ASSERT_TRUE(panel);
            ASSERT_TRUE(ModalPanel::show(panel.get(), 99, "test"));
            step();
            // The panel's own buttons may lie over the board it covers.
            std::string all;
            for (const std::string& fault :
                 layoutcheck::faults(panel.get(), director->getVisibleSize(), "")) {
                all += fault + "\n";
            }
            EXPECT_EQ(all, "");
            panel->removeFromParent();
        }
    }
}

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

// Note digits on screen, measured in the drawn frame: at least nine pixels tall on every
// board size and window shape.
TEST_F(WindowShapesTest, NoteDigitsAreAtLeastNinePixelsTall) {
    const std::string shot = (root / "notes.png").string();
    for (const Shape& shape : kShapes) {
        director->setFrameSize(shape.width, shape.height);
        for (SUDOKU_MODE mode : {MODE_4X4, MODE_6X6, MODE_9X9, MODE_12X12}) {
            SCOPED_TRACE(named(shape) + " mode " + std::to_string(mode));
            GameData::getInstance()->setSudokuMode(mode);
            cw::RefPtr<BaseScene> scene = ScreenRouter::shared().build(Screen::Game);
            ASSERT_TRUE(scene);
            showScene(scene, 2);
            GameLayer* game = dynamic_cast<GameScene*>(scene.get())->getGameLayer();
            ASSERT_NE(game, nullptr);
            GridPanel* board = game->getGridPanel();
            int empty = -1;
            for (int i = 0; i < board->getGridCount() && empty < 0; ++i) {
                const GridNode* cell = board->getGridNode(i);
                if (cell->getIsEditable() && cell->getGridNum() == 0 &&
                    i != board->getSelectedGridIndex()) {
                    empty = i;
                }
            }
            ASSERT_GE(empty, 0);
            BoardState state = board->getState();
            state.setNotes(empty, (1u << board->getSide()) - 1u, BoardState::Mark::Player);
            board->showState(state);
            ASSERT_TRUE(director->saveScreenshot(shot));
            std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_Load(shot.c_str()),
                                                                         &SDL_FreeSurface);
            ASSERT_TRUE(raw);
            std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pic(
                SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
            ASSERT_TRUE(pic);
            const float ppu = director->getPixelsPerUnit();
            auto at = [&](int x, int y) {
                const auto* p = static_cast<const uint8_t*>(pic->pixels) + y * pic->pitch + x * 4;
                return std::array<int, 3>{p[0], p[1], p[2]};
            };
            auto distance = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
                return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            };
            const GridNode* cell = board->getGridNode(empty);
            const cw::Rect cellBox = cell->getWorldBoundingBox();
            auto toPixelX = [&](float x) { return static_cast<int>(x * ppu); };
            auto toPixelY = [&](float y) { return pic->h - 1 - static_cast<int>(y * ppu); };
            // The cell's own colour, just inside its bottom edge, under the last row of marks.
            const std::array<int, 3> paper =
                at(toPixelX(cellBox.getMidX()),
                   toPixelY(cellBox.getMinY() + 0.02f * cellBox.size.height));
            const cw::Color4B noteColor =
                ColorThemeManager::getInstance()->getCurThemeData()->getGridNoteNumColor();
            const std::array<int, 3> ink{noteColor.r, noteColor.g, noteColor.b};
            // Each mark within its slot of the cell's grid of marks, a little inside it so that
            // the cell's rounded edge does not count as ink (which can only make it shorter).
            const BoardSize* size = BoardSize::find(mode);
            ASSERT_NE(size, nullptr);
            const float slotW = cellBox.size.width / static_cast<float>(size->noteColumns);
            const float slotH = cellBox.size.height / static_cast<float>(size->noteRows);
            int shortest = 1 << 20;
            for (const cw::RefPtr<cw::Label>& mark : cell->getMarkLabels()) {
                ASSERT_TRUE(mark->isVisibleInTree());
                const cw::Rect line = mark->getWorldBoundingBox();
                const cw::Rect box(line.getMidX() - 0.4f * slotW, line.getMidY() - 0.46f * slotH,
                                   0.8f * slotW, 0.92f * slotH);
                const int x0 = std::max(toPixelX(std::max(box.getMinX(), cellBox.getMinX())), 0);
                const int x1 =
                    std::min(toPixelX(std::min(box.getMaxX(), cellBox.getMaxX())), pic->w - 1);
                const int y0 = std::max(toPixelY(std::min(box.getMaxY(), cellBox.getMaxY())), 0);
                const int y1 =
                    std::min(toPixelY(std::max(box.getMinY(), cellBox.getMinY())), pic->h - 1);
                int first = -1;
                int last = -1;
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        const std::array<int, 3> p = at(x, y);
                        if (distance(p, ink) < distance(p, paper)) {
                            first = first < 0 ? y : first;
                            last = y;
                            break;
                        }
                    }
                }
                ASSERT_GE(first, 0) << "no ink for " << mark->getString();
                shortest = std::min(shortest, last - first + 1);
            }
            EXPECT_GE(shortest, 9);
        }
    }
}

}  // namespace
