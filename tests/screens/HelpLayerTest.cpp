// Help pages: the example board and number row of each board size, the range text in the
// first tip (filled without reading the text as a format), where the hand points, the
// notes switch and hint badges, the tablet and notch layouts, and back.
#include <algorithm>
#include <string>

#include "MenuScreensFixture.h"
#include "board/GridPanel.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/SwitchNode.h"
#include "screens/HelpScene.h"

// Builds the help screen for a board size, window shape or language and measures what is on its
// pages. The tests go through runHelp, which sets the mode and shows the scene, and then reach
// into a page by index and find its parts by the names HelpLayer gives them. Page 0 holds the
// rules and has no number row, while the later pages do, so several checks depend on the page
// index. Window size, host answers and language have to be set before runHelp, since the layout is
// made when the scene is built.
class HelpLayerTest : public MenuScreensFixture {
protected:
    HelpLayer* runHelp(SUDOKU_MODE mode) {
        GameData::getInstance()->setSudokuMode(mode);
        cw::RefPtr<HelpScene> scene = HelpScene::create();
        // A function that returns a value cannot use ASSERT, so a failed build is recorded here
        // and null is returned for the caller to assert on.
        EXPECT_TRUE(scene);
        if (!scene) {
            return nullptr;
        }
        showScene(scene);
        return scene->getHelpLayer();
    }
    // The view wraps each page, so the node with the board and the tip is the wrapper's first
    // child. The index must be an existing page, and nothing here checks it.
    static cw::Node* page(HelpLayer* layer, int index) {
        return layer->getPageView()
            ->getPageAt(static_cast<size_t>(index))
            ->getChildren()
            .front()
            .get();
    }
    // Gives null if the page has no child of that name or it is of another type, so callers can
    // assert on the result.
    static GridPanel* board(cw::Node* page) {
        return dynamic_cast<GridPanel*>(page->getChildByName(HelpLayer::BOARD_NAME));
    }
    static cw::Label* tip(cw::Node* page) {
        return dynamic_cast<cw::Label*>(page->getChildByName(HelpLayer::TIP_NAME));
    }
};

TEST_F(HelpLayerTest, EveryPageShowsTheExampleOfTheCurrentSize) {
    struct Case {
        SUDOKU_MODE mode;
        int side;
        const char* range;  // as the English tip shows it
        const char* lastSymbol;
    };
    const Case cases[] = {
        {MODE_4X4, 4, "1\u20134", "4"},
        {MODE_6X6, 6, "1\u20136", "6"},
        {MODE_9X9, 9, "1\u20139", "9"},
        {MODE_12X12, 12, "1\u20139, A, B, C", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        HelpLayer* layer = runHelp(c.mode);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getTitleLabel()->getString(), "How to play");
        ASSERT_EQ(layer->getPageView()->getPageCount(), 5u);
        // Cuts the grid out of the example text: it starts after the first # and has one character
        // per cell, so 16 for a 4x4 board and 144 for a 12x12 one.
        const std::string grid = HelpLayer::getExampleData(c.mode).substr(
            HelpLayer::getExampleData(c.mode).find('#') + 1, c.side * c.side);
        for (int p = 0; p < HelpLayer::PAGE_COUNT; ++p) {
            SCOPED_TRACE(p);
            cw::Node* node = page(layer, p);
            GridPanel* grid_panel = board(node);
            ASSERT_NE(grid_panel, nullptr);
            EXPECT_EQ(grid_panel->getSudokuMode(), c.mode);
            EXPECT_EQ(grid_panel->getState().gridString(), grid);
            // Rules page: no selection; tool pages: the board's own default selection.
            EXPECT_EQ(grid_panel->getSelectedGridIndex() >= 0, p > 0);
            cw::Node* numbers = node->getChildByName(HelpLayer::NUMBERS_NAME);
            EXPECT_EQ(numbers != nullptr, p > 0);
            if (numbers != nullptr) {
                ASSERT_EQ(numbers->getChildrenCount(), static_cast<size_t>(c.side));
                // Number buttons are tagged from 1 up to the side, so the side's own tag finds the
                // last one. On a 12x12 board that is tag 12, whose label reads C.
                auto* last = numbers->getChildByTag(c.side);
                ASSERT_NE(last, nullptr);
                EXPECT_EQ(static_cast<cw::Label*>(last->getChildren().back().get())->getString(),
                          c.lastSymbol);
                // The tip sits below the number row.
                EXPECT_LT(tip(node)->getPositionY(), last->getWorldBoundingBox().getMinY());
            }
        }
        // The rules tip names the range in both of its places.
        const std::string rules = tip(page(layer, 0))->getString();
        const std::string range = c.range;
        const size_t first = rules.find(range);
        ASSERT_NE(first, std::string::npos) << rules;
        // The second search starts behind the first match, so one mention of the range cannot
        // count as both.
        EXPECT_NE(rules.find(range, first + range.size()), std::string::npos) << rules;
        EXPECT_EQ(rules.find("%s"), std::string::npos);
        // Y grows upwards, so a smaller value means the tip is below the board.
        EXPECT_LT(tip(page(layer, 0))->getPositionY(),
                  board(page(layer, 0))->getWorldBoundingBox().getMinY());
        EXPECT_TRUE(board(page(layer, 0))->getRowBorder()->isVisible());
        EXPECT_TRUE(board(page(layer, 0))->getGroupBorder()->isVisible());
    }
}

TEST_F(HelpLayerTest, HandPointsAtTheControlOfEachTip) {
    HelpLayer* layer = runHelp(MODE_9X9);
    ASSERT_NE(layer, nullptr);
    step(20);  // the switches have slid to their sides
    // Page -> the control under the hand: a number button's tag or a tool index.
    struct Case {
        int page;
        int number;  // 0 for a tool
        int tool;
        bool notesOn;
    };
    // Page 1 points at number 5, page 2 at the notes tool with its switch on, page 3 at the hint
    // tool and page 4 at the answer tool. In tool rows the number is 0, which sends the lookup
    // below to the tools.
    const Case cases[] = {{1, 5, -1, false}, {2, 0, 3, true}, {3, 0, 5, false}, {4, 0, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        cw::Node* node = page(layer, c.page);
        cw::Node* hand = node->getChildByName(HelpLayer::HAND_NAME);
        ASSERT_NE(hand, nullptr);
        cw::Node* target =
            c.number > 0 ? node->getChildByName(HelpLayer::NUMBERS_NAME)->getChildByTag(c.number)
                         : node->getChildByName(HelpLayer::TOOLS_NAME)
                               ->getChildren()[static_cast<size_t>(c.tool)]
                               .get();
        ASSERT_NE(target, nullptr);
        // The hand belongs to the page and the target to a row inside it, yet their own positions
        // are compared directly. This works as long as the rows share the page's origin, so moving
        // a row node would break it.
        EXPECT_FLOAT_EQ(hand->getPositionX(), target->getPositionX());
        EXPECT_FLOAT_EQ(hand->getPositionY(), target->getPositionY());

        cw::Node* tools = node->getChildByName(HelpLayer::TOOLS_NAME);
        // The play screen's seven tools: undo, redo, erase, notes, fill notes, hint, answer.
        ASSERT_EQ(tools->getChildrenCount(), 7u);
        // Tool 3 is the notes tool; the first switch among its children is the one checked. It
        // must be on only on the page that explains notes.
        SwitchNode* notes = nullptr;
        for (const auto& child : tools->getChildren()[3]->getChildren()) {
            notes = notes != nullptr ? notes : dynamic_cast<SwitchNode*>(child.get());
        }
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->isSwitchOn(), c.notesOn);
        // The hint and answer tools carry the count "3".
        for (size_t t : {5u, 6u}) {
            // The badge's label is a grandchild of the tool, so the search goes two levels down
            // and accepts any label that reads 3.
            bool badge = false;
            for (const auto& child : tools->getChildren()[t]->getChildren()) {
                for (const auto& grand : child->getChildren()) {
                    auto* label = dynamic_cast<cw::Label*>(grand.get());
                    badge = badge || (label != nullptr && label->getString() == "3");
                }
            }
            EXPECT_TRUE(badge) << t;
        }
    }
}

TEST_F(HelpLayerTest, TabletAndNotchLayouts) {
    // The window's shape picks the layout; the host's tablet answer alone does not.
    struct Case {
        int width;
        int height;
        bool pad;
        bool notch;
        float boardWidth;  // of the page width
        float boardY;      // of the page height
        float titleY;      // of the window height
    };
    // The second and third cases cross shape and host answer: 768x1024 gets the narrower board
    // although the host says no tablet, and 540x1170 keeps the phone values although it says yes.
    // The notch changes only the title's height.
    const Case cases[] = {
        {540, 1170, false, false, 0.94f, 0.7f, 0.965f},
        {768, 1024, false, false, 0.6f, 0.75f, 0.965f},
        {540, 1170, true, false, 0.94f, 0.7f, 0.965f},
        {540, 1170, false, true, 0.94f, 0.7f, 0.945f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + std::to_string(c.pad) + std::to_string(c.notch));
        // Clears the answers of the case before, so only this case's two are in force.
        cw::JavaBridge::clearHostMethods();
        hostQuery("isPad", c.pad);
        hostQuery("isBangsScreen", c.notch);
        director->setFrameSize(c.width, c.height);
        HelpLayer* layer = runHelp(MODE_6X6);
        ASSERT_NE(layer, nullptr);
        const cw::Size win = layer->getContentSize();
        EXPECT_FLOAT_EQ(layer->getTitleLabel()->getPositionY(), c.titleY * win.height);
        const cw::Size view = layer->getPageView()->getContentSize();
        // The view reaches from the window's bottom to the title's lower edge. In a window 1000
        // high with a title 40 high, the title's middle is at 965 and the view is 965 - 20 = 945
        // high.
        EXPECT_FLOAT_EQ(view.height, c.titleY * win.height -
                                         layer->getTitleLabel()->getContentSize().height / 2);
        GridPanel* panel = board(page(layer, 1));
        EXPECT_FLOAT_EQ(panel->getPanelSize(), c.boardWidth * view.width);
        EXPECT_FLOAT_EQ(panel->getPositionY(), c.boardY * view.height);
    }
}

TEST_F(HelpLayerTest, TipsFitBetweenTheControlsAndThePageDots) {
    struct Case {
        const char* locale;
        bool pad;
        int width;
        int height;
    };
    // Languages differ in how long the tip runs, and the sizes in how much room it gets, so both
    // vary here.
    const Case cases[] = {
        {"en", true, 900, 1200},  {"de", true, 900, 1200}, {"ru", true, 768, 1024},
        {"fr", false, 540, 1170}, {"ja", true, 900, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.width));
        useLanguage(c.locale);
        director->setFrameSize(c.width, c.height);
        cw::JavaBridge::clearHostMethods();
        hostQuery("isPad", c.pad);
        HelpLayer* layer = runHelp(MODE_9X9);
        ASSERT_NE(layer, nullptr);
        const cw::Node* dots = layer->getPageView()->getIndicatorNode();
        ASSERT_NE(dots, nullptr);
        const float dotsTop = dots->getWorldBoundingBox().getMaxY();
        for (int p = 0; p < HelpLayer::PAGE_COUNT; ++p) {
            SCOPED_TRACE(p);
            cw::Node* at = page(layer, p);
            const cw::Rect box = tip(at)->getBoundingBox();
            // Page space is the view's, which starts at the window's bottom edge.
            EXPECT_GE(box.getMinY(), dotsTop);
            // The board is placed by its middle, so half its size down is its lower edge. That is
            // the limit on the rules page; where there is a number row, the lowest button takes
            // over.
            float above = board(at)->getPositionY() - 0.5f * board(at)->getPanelSize();
            if (cw::Node* numbers = at->getChildByName(HelpLayer::NUMBERS_NAME)) {
                for (const auto& button : numbers->getChildren()) {
                    above = std::min(above, button->getBoundingBox().getMinY());
                }
            }
            EXPECT_LE(box.getMaxY(), above);
        }
    }
    // Puts English back, which other tests here expect in the texts they compare.
    useLanguage("en");
}

TEST_F(HelpLayerTest, RangeTipFillsTwoPlacesAndNothingElse) {
    struct Case {
        const char* format;
        size_t limit;
        const char* expected;
    };
    // The limit counts bytes, and a character is never split. The range takes 3 bytes and the
    // accented letter 2, so a limit of 4 leaves only the range, while 5 fits the letter too and
    // drops the rest. A third %s and the other percent signs pass through as plain text.
    const Case cases[] = {
        {"Use %s; each of %s once.", 255, "Use 1~6; each of 1~6 once."},
        {"%s %s %s", 255, "1~6 1~6 %s"},
        {"%d%% %n %x %s", 255, "%d%% %n %x 1~6"},
        {"none", 255, "none"},
        {"%s\xC3\xA9t\xC3\xA9", 4, "1~6"},  // cut before a two-byte character
        {"%s\xC3\xA9t\xC3\xA9", 5, "1~6\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpLayer::fillRangeTip(c.format, "1~6", c.limit), c.expected) << c.format;
    }
}

TEST_F(HelpLayerTest, BackPopsToTheScreenBelow) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key);
        // Two scenes go under the help screen, so a back that popped twice would land on the
        // bottom one and not on below.
        director->runWithScene(cw::Scene::create());
        director->pushScene(cw::Scene::create());
        step();
        cw::Scene* below = director->getRunningScene();
        GameData::getInstance()->setSudokuMode(MODE_4X4);
        director->pushScene(HelpScene::create());
        step();
        auto* help = dynamic_cast<HelpScene*>(director->getRunningScene());
        ASSERT_NE(help, nullptr);
        // Two backs within one frame leave the help screen only.
        for (int i = 0; i < 2; ++i) {
            // The first round taps the screen's back button, the second uses the back key. Either
            // way no step comes between the two backs.
            if (key) {
                backKey();
            } else {
                tapItem(help->getHelpLayer()->getBackBtn());
            }
        }
        step();
        EXPECT_EQ(director->getRunningScene(), below);
        // Empties the scene stack, so the second round starts from nothing, like the first.
        director->end();
        step();
    }
}
