// Toasts on the play and solver screens stand clear of the board and the number rows, on
// phone and tablet windows.
#include "GameFixture.h"
#include "kit/MessageToast.h"
#include "kit/ToastManager.h"
#include "platform/PlatformHandler.h"
#include "screens/SolverLayer.h"
#include "screens/SolverScene.h"

namespace {

// The two open helpers bring up a play screen or a solver screen and hand back the same Screen, so
// one test body can measure both.
class ToastPlacementTest : public GameFixture {
protected:
    // The board and the number buttons of the screen on display.
    struct Screen {
        // Stays null when the screen could not be opened; undo is then empty too.
        cw::Node* board = nullptr;
        std::vector<cw::Node*> numbers;
        // Holds a bare pointer to the layer, so call it only while that screen is still displayed.
        std::function<void()> undo;
    };

    Screen openGame(SUDOKU_MODE mode) {
        GameLayer* layer = startGame(mode);
        Screen s;
        if (layer == nullptr) {
            return s;
        }
        s.board = layer->getGridPanel();
        // Each number adds its button and its count label, so a 12x12 game yields 24 nodes, while
        // the solver yields 12 buttons.
        for (int k = 1; k <= layer->getGridPanel()->getSide(); ++k) {
            s.numbers.push_back(layer->getNumberButton(k));
            s.numbers.push_back(layer->getNumberCountLabel(k));
        }
        s.undo = [this, layer] { tapItem(layer->getUndoButton()); };
        return s;
    }

    Screen openSolver(SUDOKU_MODE mode) {
        cw::RefPtr<SolverScene> scene = SolverScene::create(mode);
        Screen s;
        if (!scene) {
            return s;
        }
        director->replaceScene(scene);
        step(2);
        SolverLayer* layer = scene->getSolverLayer();
        s.board = layer->getGridPanel();
        for (int k = 1; k <= layer->getGridPanel()->getSide(); ++k) {
            s.numbers.push_back(layer->getNumberButton(k));
        }
        s.undo = [this, layer] { tapItem(layer->getUndoButton()); };
        return s;
    }
};

TEST_F(ToastPlacementTest, ToastsStandClearOfTheBoardAndTheNumberRows) {
    struct Case {
        int width;
        int height;
        SUDOKU_MODE mode;
    };
    const Case cases[] = {
        {540, 1170, MODE_9X9},   {540, 1170, MODE_12X12}, {900, 1200, MODE_9X9},
        {900, 1200, MODE_12X12}, {768, 1024, MODE_9X9},
    };
    for (const Case& c : cases) {
        // A window less than twice as high as wide counts as a tablet: 900x1200 does (1200 <
        // 1800), 540x1170 does not (1170 is not below 1080).
        const bool pad = c.height < 2 * c.width;
        director->setFrameSize(c.width, c.height);
        // Registered before the screen opens, so the answer is in place while the screen is built.
        hostQuery("isPad", pad);
        for (bool solver : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " mode " +
                         std::to_string(c.mode) + (solver ? " solver" : " game"));
            const Screen screen = solver ? openSolver(c.mode) : openGame(c.mode);
            // Must come before undo, since calling an empty std::function throws.
            ASSERT_NE(screen.board, nullptr);
            screen.undo();  // nothing to undo: a toast says so
            // The longest toast of the tables.
            useLanguage("it");
            ToastManager::showToastWithPlist("str_code_copied", 3.f);
            useLanguage("en");
            step();
            const std::vector<MessageToast*> toasts = sceneChildren<MessageToast>();
            // One toast comes from undo and one from the copied code. Any other count ends the
            // whole test, including the remaining window sizes.
            ASSERT_EQ(toasts.size(), 2u);
            const cw::Rect window(cw::Vec2::ZERO, director->getVisibleSize());
            for (MessageToast* toast : toasts) {
                // World coordinates make boxes comparable although the nodes have different
                // parents.
                const cw::Rect box = toast->getBacking()->getWorldBoundingBox();
                EXPECT_GE(box.getMinY(), 0.f);
                EXPECT_LE(box.getMaxY(), window.getMaxY());
                EXPECT_FALSE(box.intersectsRect(screen.board->getWorldBoundingBox()))
                    << toast->getLabel()->getString();
                for (const cw::Node* number : screen.numbers) {
                    EXPECT_FALSE(box.intersectsRect(number->getWorldBoundingBox()));
                }
                // The loop runs over its own list of pointers, so taking a toast out of the scene
                // does not disturb it.
                toast->removeFromParent();
            }
        }
    }
}

}  // namespace
