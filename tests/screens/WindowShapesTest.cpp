// Every screen on every window shape, and screens built again for a new window size with
// what they showed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LayoutCheck.h"
#include "UiFixture.h"
#include "board/GridNode.h"
#include "board/GridPanel.h"
#include "board/NoteLens.h"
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

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class WindowShapesTest : public UiFixture {};

// A window size as handed to setFrameSize. Positions and boxes in the tests are in the director's
// units instead, and getPixelsPerUnit converts between the two.
struct Shape {
    int width;
    int height;
};
// Small phone windows last: their 12x12 cells draw marks as dots.
const Shape kShapes[] = {{1600, 900}, {1920, 1080}, {1000, 1000}, {540, 1170}, {900, 1200},
                         {768, 1024}, {1200, 800},  {360, 780},   {320, 640},  {780, 360}};

// Names the window in failure traces, for example 540x1170.
std::string named(const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// The faults of the running scene, one line each.
std::string sceneFaults(cw::Director* director) {
    // Empty when nothing is wrong. Tests compare the result with an empty string, so that a
    // failure prints the whole list of faults and not just their number.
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
    // The board covers 100 to 500 both ways. The first button, 100 wide and centred on 300, lies
    // inside it; the second, centred on 700, starts at 650 and is clear of it.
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
    // Placed on the window's right edge, so that part of the text reaches past it.
    past->setPosition(win.width, 0.5f * win.height);
    scene->addChild(past);
    step();
    // The last argument names the type to be taken for a board; here a plain colour layer stands
    // in for one.
    const std::vector<std::string> found = layoutcheck::faults(scene, win, "LayerColor");
    // Exactly two, which also shows that the button beside the board is not reported.
    ASSERT_EQ(found.size(), 2u);
    // Faults of parts outside the window are listed before those of controls over a board.
    EXPECT_NE(found[0].find("'past'"), std::string::npos);
    EXPECT_NE(found[0].find("outside the window"), std::string::npos);
    EXPECT_NE(found[1].find("lies over a board"), std::string::npos);
    // The button's lower left corner: its centre at 300 less half its size of 100.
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
    // The size matters only to some screens. Game and solver appear with small and large boards,
    // as the room left for controls changes with them.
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
        // Has to come before the build, so that every screen is laid out for this window from the
        // start.
        director->setFrameSize(shape.width, shape.height);
        for (const Entry& entry : entries) {
            SCOPED_TRACE(named(shape) + " " + entry.name);
            // The size is given both ways: as the current mode in the game data, which alone picks
            // the game's board in the note tests below, and in the arguments.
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
        // A real game lies under the panels, so that they are shown over a board as in play.
        cw::RefPtr<BaseScene> game = ScreenRouter::shared().build(Screen::Game);
        ASSERT_TRUE(game);
        showScene(game, 2);
        // Created anew for each window, after the frame size is set, so that each panel measures
        // itself against the right window. The list holds a reference to every panel, which keeps
        // it alive once it is removed from the scene.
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
            // Looks at the panel alone, and the empty type name means that nothing counts as a
            // board.
            for (const std::string& fault :
                 layoutcheck::faults(panel.get(), director->getVisibleSize(), "")) {
                all += fault + "\n";
            }
            EXPECT_EQ(all, "");
            // Taken off again so that the next panel is shown without this one beneath it.
            panel->removeFromParent();
        }
    }
}

// The solver on a landscape window: the board as tall as the window allows, every control
// but back to its right, none over another.
TEST_F(WindowShapesTest, LandscapeSolverPutsItsControlsBesideTheBoard) {
    for (const Shape& shape : kShapes) {
        director->setFrameSize(shape.width, shape.height);
        // The shape is worked out from the frame size just set, so the test follows the layout's
        // own idea of landscape and skips the other windows.
        if (ScreenLayout::shape() != ScreenLayout::Shape::Landscape) {
            continue;
        }
        // The smallest and the largest board, with the fewest and the most numbers to enter.
        for (SUDOKU_MODE mode : {MODE_4X4, MODE_12X12}) {
            SCOPED_TRACE(named(shape) + " mode " + std::to_string(mode));
            cw::RefPtr<SolverScene> scene = SolverScene::create(mode);
            ASSERT_TRUE(scene);
            showScene(scene);
            const SolverLayer* solver = scene->getSolverLayer();
            const cw::Rect board = solver->getGridPanel()->getWorldBoundingBox();
            // The smaller of the two bounds below applies. At 1600x900 these are in proportion 810
            // and 880, so the height decides; at 1200x800 they are 720 and 660, so the width does.
            const cw::Size win = director->getVisibleSize();
            // Limited by the height, or by the width the controls leave on a square window.
            EXPECT_GE(board.size.height, std::min(0.9f * win.height, 0.55f * win.width));
            std::vector<const cw::MenuItem*> items;
            // Collects the visible controls. It is a std::function because it calls itself. A
            // hidden node ends the branch with all its children, and an item ends it too, since
            // the faces inside a toggle share its place and would count as overlapping it.
            std::function<void(const cw::Node*)> walk = [&](const cw::Node* node) {
                if (!node->isVisible()) {
                    return;
                }
                if (const auto* item = dynamic_cast<const cw::MenuItem*>(node)) {
                    items.push_back(item);
                    return;
                }
                for (const cw::RefPtr<cw::Node>& child : node->getChildren()) {
                    walk(child.get());
                }
            };
            walk(solver);
            // Guards against an empty walk, with which the checks below would pass without testing
            // anything.
            ASSERT_GT(items.size(), 10u);
            for (size_t i = 0; i < items.size(); ++i) {
                const cw::Rect a = items[i]->getWorldBoundingBox();
                // Back keeps its own place and need not be right of the board, but it still must
                // not overlap another control.
                if (items[i] != solver->getBackButton()) {
                    EXPECT_GE(a.getMinX(), board.getMaxX()) << "a control left of the board's edge";
                }
                for (size_t j = i + 1; j < items.size(); ++j) {
                    const cw::Rect b = items[j]->getWorldBoundingBox();
                    // Two boxes are apart if they are separated along either axis. One unit of
                    // overlap is allowed for rounding: a box ending at 100 and one starting at 99
                    // still pass.
                    const bool apart =
                        a.getMaxX() <= b.getMinX() + 1.f || b.getMaxX() <= a.getMinX() + 1.f ||
                        a.getMaxY() <= b.getMinY() + 1.f || b.getMaxY() <= a.getMinY() + 1.f;
                    EXPECT_TRUE(apart) << "controls " << i << " and " << j << " overlap";
                }
            }
            EXPECT_EQ(sceneFaults(director), "");
        }
    }
}

// The solver's board shows a hint's marks on small cells as dots too, its lens beside the
// board: inside the window, over no control and off the board.
TEST_F(WindowShapesTest, SolverLensLiesBesideTheBoard) {
    for (const Shape& shape : {Shape{360, 780}, Shape{320, 640}, Shape{780, 360}}) {
        SCOPED_TRACE(named(shape));
        director->setFrameSize(shape.width, shape.height);
        cw::RefPtr<SolverScene> scene = SolverScene::create(MODE_12X12);
        ASSERT_TRUE(scene);
        showScene(scene);
        GridPanel* board = scene->getSolverLayer()->getGridPanel();
        // The board has a lens only where its cells are too small for digits, which holds for
        // 12x12 on these windows.
        ASSERT_NE(board->getNoteLens(), nullptr);
        // Row 5, column 5, counted from 0 on a board 12 wide: cell 65, near the middle.
        const int cell = 5 * 12 + 5;
        // The lens shows the selected cell, so the hint's marks go on that same cell.
        board->selectGridNode(cell);
        // The marks are given in order of number, so the first one belongs to dot 0, which is
        // checked below.
        board->showHintView({}, {cell}, {{cell, {HINT_MARK_KEY, HINT_MARK_GONE}}});
        const NoteLens* lens = board->getNoteLens();
        ASSERT_TRUE(lens->isVisibleInTree());
        EXPECT_TRUE(board->getGridNode(cell)->getMarkDots()[0]->isVisible());
        const cw::Rect lensBox = lens->getWorldBoundingBox();
        const cw::Rect boardBox = board->getWorldBoundingBox();
        EXPECT_FALSE(lensBox.intersectsRect(boardBox));
        EXPECT_EQ(sceneFaults(director), "");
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
        // Only the address is used later, to see that the resize built another layer; this pointer
        // must not be followed after that.
        const HelpLayer* before = scene->getHelpLayer();
        director->setFrameSize(1920, 1080);
        // The screen has been rebuilt once this step is done, so the layer is fetched from the
        // scene again.
        step();
        ASSERT_NE(scene->getHelpLayer(), before);
        EXPECT_EQ(scene->getHelpLayer()->getPageView()->getCurrentPageIndex(), 3u);
        // On a wide window the page keeps the width of the column and is moved in from the left
        // edge.
        EXPECT_FLOAT_EQ(scene->getHelpLayer()->getContentSize().width, ScreenLayout::COLUMN_WIDTH);
        EXPECT_GT(scene->getHelpLayer()->getPositionX(), 0.f);
    }
    // Back to the phone window, so that the next screen is built for one size and then really
    // meets another.
    director->setFrameSize(540, 1170);
    {
        cw::RefPtr<StatisticsScene> scene = StatisticsScene::create();
        ASSERT_TRUE(scene);
        showScene(scene);
        // Size before difficulty: showing another size goes back to easy and would undo a
        // difficulty chosen first.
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
        // Leaves 4 in cell 0, 2 in cell 1 and the selection on cell 2, which the rebuilt solver
        // has to show again.
        solver->getGridPanel()->selectGridNode(0);
        solver->onNumberHandler(solver->getNumberButton(4));  // auto-next moves on to cell 1
        solver->onNumberHandler(solver->getNumberButton(2));
        // Setting the index only turns the switch's face, so the handler is called after it, as a
        // tap would do both.
        solver->getAutoNextSwitch()->setSelectedIndex(0);
        solver->onSwitchAutoNext();
        // Taken before the resize, since the old layer must not be used after it.
        const std::string grid = solver->copyText();
        director->setFrameSize(1200, 800);
        step();
        SolverLayer* fresh = scene->getSolverLayer();
        ASSERT_NE(fresh, solver);
        EXPECT_EQ(fresh->copyText(), grid);
        // A number entered by hand stays editable and does not turn into a fixed one on the way.
        EXPECT_TRUE(fresh->getGridPanel()->getGridNode(0)->getIsEditable());
        EXPECT_EQ(fresh->getGridPanel()->getSelectedGridIndex(), 2);
        EXPECT_FALSE(fresh->getIsAutoNext());
        EXPECT_EQ(fresh->getActionRecords().size(), 2u);
        // Shows that the moves carried over can be undone on the new board: the last one goes, so
        // cell 1 is empty again and cell 0 keeps its 4.
        fresh->onUndo();
        EXPECT_EQ(fresh->getGridPanel()->getGridNode(1)->getGridNum(), 0);
        EXPECT_EQ(fresh->getGridPanel()->getGridNode(0)->getGridNum(), 4);
        // Back, title and Play inside the window.
        const cw::Rect window(cw::Vec2::ZERO, director->getVisibleSize());
        // The casts give the three different types one common type, which the braced list needs.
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
// board size and window shape. Where the cells are too small for that they draw a dot per
// note, and the lens shows the selected cell's notes at that size, inside the window and
// over no control.
TEST_F(WindowShapesTest, NoteDigitsAreAtLeastNinePixelsTall) {
    // One file in the fixture's folder, written over on each pass.
    const std::string shot = (root / "notes.png").string();
    // Makes sure at the end that some window really led to dots, or that half of the test would
    // never have run.
    bool sawDots = false;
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
            // Takes the first empty cell the player may fill, other than the selected one, so that
            // digits are measured on a cell without the selection.
            int empty = -1;
            for (int i = 0; i < board->getGridCount() && empty < 0; ++i) {
                const GridNode* cell = board->getGridNode(i);
                if (cell->getIsEditable() && cell->getGridNum() == 0 &&
                    i != board->getSelectedGridIndex()) {
                    empty = i;
                }
            }
            ASSERT_GE(empty, 0);
            const GridNode* cell = board->getGridNode(empty);
            const bool dots = cell->getMarksAsDots();
            // Lens and dots go together: a board has a lens exactly when its cells draw dots.
            EXPECT_EQ(dots, board->getNoteLens() != nullptr);
            BoardState state = board->getState();
            // Sets every note of the cell, one bit for each number: side 4 gives 1111 in binary,
            // or 15, and side 12 gives 4095.
            state.setNotes(empty, (1u << board->getSide()) - 1u, BoardState::Mark::Player);
            board->showState(state);
            if (dots) {
                sawDots = true;
                // The lens follows the selection, so only this brings the cell's notes into it.
                board->selectGridNode(empty);
                EXPECT_EQ(sceneFaults(director), "");
            }
            // Everything below is measured in this picture, so the notes and the selection have to
            // be set before it.
            ASSERT_TRUE(director->saveScreenshot(shot));
            std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_Load(shot.c_str()),
                                                                         &SDL_FreeSurface);
            ASSERT_TRUE(raw);
            // Converted to a fixed layout, so that the bytes of a pixel are red, green, blue and
            // alpha in this order whatever the file was loaded as.
            std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pic(
                SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
            ASSERT_TRUE(pic);
            const float ppu = director->getPixelsPerUnit();
            auto at = [&](int x, int y) {
                // Rows are found by the pitch, as a surface may pad them beyond four bytes a
                // pixel. There is no range check here, so shortestInk clamps its bounds before it
                // reads.
                const auto* p = static_cast<const uint8_t*>(pic->pixels) + y * pic->pitch + x * 4;
                return std::array<int, 3>{p[0], p[1], p[2]};
            };
            // The sum of the differences of the three channels, from 0 for equal colours to 765
            // between black and white.
            auto distance = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
                return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            };
            auto toPixelX = [&](float x) { return static_cast<int>(x * ppu); };
            // Scene coordinates run upwards and picture rows downwards, so y = 0 is the bottom
            // row, pic->h - 1.
            auto toPixelY = [&](float y) { return pic->h - 1 - static_cast<int>(y * ppu); };
            auto rgb = [](const cw::Color4B& c) { return std::array<int, 3>{c.r, c.g, c.b}; };
            const auto colors = ColorThemeManager::getInstance()->getCurThemeData();
            const std::array<int, 3> ink = rgb(colors->getGridNoteNumColor());
            // The rows of ink of the digits drawn in `marks`, each measured within its slot
            // (a little inside it, so that a rounded edge does not count as ink, which can
            // only make a digit shorter) and within `clip`, against `paper`.
            auto shortestInk = [&](const std::vector<cw::RefPtr<cw::Label>>& marks, float slotW,
                                   float slotH, const cw::Rect& clip,
                                   const std::array<int, 3>& paper) {
                // Larger than any picture is tall, so the first digit measured replaces it.
                int shortest = 1 << 20;
                for (const cw::RefPtr<cw::Label>& mark : marks) {
                    EXPECT_TRUE(mark->isVisibleInTree()) << mark->getString();
                    const cw::Rect line = mark->getWorldBoundingBox();
                    // Centred on the label but sized from the slot, not from the label's own box,
                    // which is a line of text and can be taller than the digit. A slot of 20 by 20
                    // is searched over 16 by 18.4.
                    const cw::Rect box(line.getMidX() - 0.4f * slotW,
                                       line.getMidY() - 0.46f * slotH, 0.8f * slotW, 0.92f * slotH);
                    // Cut to the clip and then to the picture. As the rows are flipped, the first
                    // row comes from the box's upper edge and the last from its lower one.
                    const int x0 = std::max(toPixelX(std::max(box.getMinX(), clip.getMinX())), 0);
                    const int x1 =
                        std::min(toPixelX(std::min(box.getMaxX(), clip.getMaxX())), pic->w - 1);
                    const int y0 = std::max(toPixelY(std::min(box.getMaxY(), clip.getMaxY())), 0);
                    const int y1 =
                        std::min(toPixelY(std::max(box.getMinY(), clip.getMinY())), pic->h - 1);
                    int first = -1;
                    int last = -1;
                    for (int y = y0; y <= y1; ++y) {
                        for (int x = x0; x <= x1; ++x) {
                            const std::array<int, 3> p = at(x, y);
                            // Edge pixels blend both colours, so a pixel counts as ink when it is
                            // nearer to the ink than to the paper.
                            if (distance(p, ink) < distance(p, paper)) {
                                first = first < 0 ? y : first;
                                last = y;
                                // One pixel of ink is enough for a row, so the rest of it is
                                // skipped.
                                break;
                            }
                        }
                    }
                    EXPECT_GE(first, 0) << "no ink for " << mark->getString();
                    // Both ends count: ink from row 40 to row 48 is 9 rows. With no ink at all the
                    // sum is -1 + 1 + 1 = 1, which fails the limit of nine as well.
                    shortest = std::min(shortest, last - first + 1);
                }
                return shortest;
            };
            const cw::Rect cellBox = cell->getWorldBoundingBox();
            // The cell's own colour, just inside its bottom edge, under the last row of marks.
            const std::array<int, 3> paper =
                at(toPixelX(cellBox.getMidX()),
                   toPixelY(cellBox.getMinY() + 0.02f * cellBox.size.height));
            if (!dots) {
                // The board size tells how the notes are arranged in a cell, and with that the
                // slot each digit has to itself.
                const BoardSize* size = BoardSize::find(mode);
                ASSERT_NE(size, nullptr);
                EXPECT_GE(shortestInk(cell->getMarkLabels(),
                                      cellBox.size.width / static_cast<float>(size->noteColumns),
                                      cellBox.size.height / static_cast<float>(size->noteRows),
                                      cellBox, paper),
                          9);
                // The rest concerns only cells with dots and the lens.
                continue;
            }
            // A dot of the note's colour in the place of every note.
            ASSERT_EQ(cell->getMarkDots().size(), static_cast<size_t>(board->getSide()));
            for (const cw::RefPtr<cw::Sprite>& dot : cell->getMarkDots()) {
                EXPECT_TRUE(dot->isVisibleInTree());
                const cw::Rect box = dot->getWorldBoundingBox();
                const std::array<int, 3> p = at(toPixelX(box.getMidX()), toPixelY(box.getMidY()));
                // The middle pixel of each dot is compared, where no blended edge can disturb the
                // result.
                EXPECT_LT(distance(p, ink), distance(p, paper));
            }
            // The digits have to be hidden, or they would be drawn in the same places as the dots.
            for (const cw::RefPtr<cw::Label>& mark : cell->getMarkLabels()) {
                EXPECT_FALSE(mark->isVisibleInTree());
            }
            const NoteLens* lens = board->getNoteLens();
            ASSERT_TRUE(lens->isVisibleInTree());
            const cw::Rect lensBox = lens->getWorldBoundingBox();
            // Divides by one more than the columns, which makes the slot a little narrower than an
            // equal share and leaves room for a margin.
            const float slotW = lensBox.size.width / static_cast<float>(lens->getColumns() + 1);
            // The number of rows is rounded up, so that a last row that is not full counts. The
            // cast keeps the division from dropping the fraction first: 12 notes in 5 columns
            // would be 2.4, so 3 rows.
            const float slotH =
                lensBox.size.height /
                std::ceil(static_cast<float>(board->getSide()) / lens->getColumns());
            // The lens draws the notes on the selection colour, so that is the paper here, not the
            // colour of the cell.
            EXPECT_GE(shortestInk(lens->getMarkLabels(), slotW, slotH, lensBox,
                                  rgb(cw::Color4B(colors->getGridSelectColor()))),
                      9);
        }
    }
    EXPECT_TRUE(sawDots);
}

// A hint's marks on cells too small for digits: dots in the hint's colours, and the lens
// shows the selected cell's marks in them.
TEST_F(WindowShapesTest, HintMarksFollowTheDotsAndTheLens) {
    director->setFrameSize(320, 640);
    GameData::getInstance()->setSudokuMode(MODE_12X12);
    cw::RefPtr<BaseScene> scene = ScreenRouter::shared().build(Screen::Game);
    ASSERT_TRUE(scene);
    showScene(scene, 2);
    GridPanel* board = dynamic_cast<GameScene*>(scene.get())->getGameLayer()->getGridPanel();
    ASSERT_NE(board->getNoteLens(), nullptr);
    // Any empty cell will do, as it is selected right after; unlike in the note test, it may be
    // the selected one already.
    int empty = -1;
    for (int i = 0; i < board->getGridCount() && empty < 0; ++i) {
        if (board->getGridNode(i)->getGridNum() == 0) {
            empty = i;
        }
    }
    ASSERT_GE(empty, 0);
    // Selected before the hint is shown, so that the lens has this cell's marks to show.
    board->selectGridNode(empty);
    // One mark for each number from the first on; a number given no mark, or left out at the end
    // of the list, shows nothing.
    board->showHintView({}, {empty}, {{empty, {HINT_MARK_KEY, HINT_MARK_NONE, HINT_MARK_GONE}}});
    const GridNode* cell = board->getGridNode(empty);
    const NoteLens* lens = board->getNoteLens();
    ASSERT_TRUE(lens->isVisibleInTree());
    // Index 1 is a number marked as none, index 3 one past the end of the list. Their colour is
    // left empty, since it is compared only for marks that are shown.
    const struct {
        int k;
        bool shown;
        cw::Color4B color;
    } cases[] = {{0, true, GridNode::HINT_KEY_COLOR},
                 {1, false, {}},
                 {2, true, GridNode::HINT_GONE_COLOR},
                 {3, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        const cw::Sprite* dot = cell->getMarkDots()[c.k].get();
        const cw::Label* mark = lens->getMarkLabels()[c.k].get();
        EXPECT_EQ(dot->isVisible(), c.shown);
        EXPECT_EQ(mark->isVisible(), c.shown);
        if (c.shown) {
            // A sprite's colour has no alpha, so only the three channels are compared there, while
            // the text colour is compared whole.
            EXPECT_EQ(dot->getColor(), cw::Color3B(c.color.r, c.color.g, c.color.b));
            EXPECT_EQ(mark->getTextColor(), c.color);
        }
    }
    // With no room beside the board it lies over the board's edge away from the selection.
    board->setLensFrames({});
    const cw::Rect over = lens->getWorldBoundingBox();
    const cw::Rect boardBox = board->getWorldBoundingBox();
    const cw::Rect cellBox = cell->getWorldBoundingBox();
    // Two opposite corners inside the board put the whole lens inside it.
    EXPECT_TRUE(boardBox.containsPoint(over.origin));
    EXPECT_TRUE(boardBox.containsPoint(cw::Vec2(over.getMaxX(), over.getMaxY())));
    // The lens must lie wholly above or wholly below the selected cell, so that it never covers
    // the cell it explains.
    EXPECT_TRUE(over.getMinY() >= cellBox.getMaxY() || over.getMaxY() <= cellBox.getMinY());
    // The hint was all the lens had to show for this cell, so it goes when the hint does.
    board->hideGridHints();
    EXPECT_FALSE(lens->isVisible());  // no notes and not in note mode
}

}  // namespace
