// The keyboard focus on every screen and panel: where it opens, Tab through every control
// and back, the ring inside the window on every window shape, and what Enter and Escape do
// on the panels.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "board/GridPanel.h"
#include "data/GameData.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "kit/ColorContrast.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/FocusRingColor.h"
#include "kit/ModalPanel.h"
#include "play/GameOverPanel.h"
#include "play/PausePanel.h"
#include "screens/ChooseModePanel.h"
#include "screens/LevelNode.h"
#include "screens/ScreenRouter.h"
#include "theme/ChooseThemePanel.h"
#include "theme/ColorAdjustPanel.h"

namespace {

// Checks keyboard focus by building real screens and panels, pressing keys and reading back which
// control the focus manager holds. The helpers work on whatever scene is running: one walks Tab
// through the whole list of controls, the other measures the ring round the focused control. Both
// leave the focus where they found it, unless they fail early, so a test can call them in a row.
// The tests show a screen or panel first, as the helpers need a control that already has the
// focus.
class FocusOnEveryScreenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The ring is switched on before any key is pressed, as expectRingOnWindow is also called
        // on a screen that has only just opened.
        focus()->setRingShown(true);
    }
    cw::FocusManager* focus() const { return director->getFocusManager(); }
    // The list is asked for afresh on each call, so it follows the running scene and any panel
    // that has taken the focus over it.
    std::vector<cw::Node*> controls() const {
        return focus()->getControls(director->getRunningScene());
    }
    // Tab from the focused control goes through every control once, in reading order
    // (each next one lower, or in the same row further right), and comes back.
    void expectTabCycle() {
        // One snapshot of the list gives both the number of Tabs and the expected order. A failed
        // ASSERT in here ends only this helper; the calling test goes on.
        const std::vector<cw::Node*> all = controls();
        ASSERT_FALSE(all.empty());
        cw::Node* start = focused();
        ASSERT_NE(start, nullptr);
        // The start counts as seen, so a Tab that returns to it too early fails just like any
        // other repeat.
        std::set<cw::Node*> seen{start};
        cw::Node* at = start;
        for (size_t i = 1; i < all.size(); ++i) {
            pressKey(cw::KeyCode::Tab);
            cw::Node* next = focused();
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(seen.insert(next).second) << next->getClassName() << " twice";
            // The step to the front of the list is the wrap and goes backwards, so it is left out
            // of the order check. With controls A B C D and the focus on C, the Tabs give D, A, B:
            // D and B are compared with the one before, A is not.
            if (next != all.front()) {
                EXPECT_GE(
                    std::find(all.begin(), all.end(), next) - std::find(all.begin(), all.end(), at),
                    1)
                    << "out of reading order: " << next->getClassName() << " at "
                    << next->getWorldBoundingBox().getMidX() << ","
                    << next->getWorldBoundingBox().getMidY() << " after " << at->getClassName()
                    << " at " << at->getWorldBoundingBox().getMidX() << ","
                    << at->getWorldBoundingBox().getMidY();
            }
            at = next;
        }
        // One more Tab closes the circle. Shift+Tab must then undo exactly that step, back to the
        // last control reached, and the final Tab puts the focus on start again for the caller.
        // With a single control the loop above does not run, and all three presses must stay on
        // it.
        pressKey(cw::KeyCode::Tab);
        EXPECT_EQ(focused(), start);
        pressKey(cw::KeyCode::Tab, {.shift = true});
        EXPECT_EQ(focused(), at);
        pressKey(cw::KeyCode::Tab);
    }
    // Looks at the focused control without moving the focus. The ring rectangle must have a width
    // and a height, the middle of the control must lie in the window, and the ring must contrast
    // with its backdrop.
    void expectRingOnWindow() {
        cw::Node* node = focused();
        ASSERT_NE(node, nullptr);
        const cw::Rect window(cw::Vec2::ZERO, director->getVisibleSize());
        const cw::Rect ring = focus()->ringRect(node, window, director->getPixelsPerUnit());
        EXPECT_GT(ring.size.width, 0.f);
        EXPECT_GT(ring.size.height, 0.f);
        const cw::Rect box = node->getWorldBoundingBox();
        EXPECT_TRUE(window.containsPoint(cw::Vec2(box.getMidX(), box.getMidY())))
            << node->getClassName() << " focused off the window";
        // In the theme's colours, standing out from what it is drawn on.
        cw::Node* root = director->getRunningScene();
        // The backdrop is taken for the same ring rectangle, so the contrast is measured where the
        // ring is drawn and not against the control's own middle.
        const cw::Color3B back = cw::FocusManager::backdropOf(root, node, ring);
        const cw::Color3B color =
            focus()->ringColor(root, node, window, director->getPixelsPerUnit()).rgb();
        EXPECT_GE(ColorContrast::ratio(color, back), FocusRingColor::MINIMUM)
            << node->getClassName();
    }
};

}  // namespace

TEST_F(FocusOnEveryScreenTest, EveryScreenOpensOnItsFirstControlAndTabGoesRoundThemAll) {
    // Levels count from 0, so the second level has getLevel() 1. Without this unlock the level
    // screen would have no second level to open on.
    GameData::getInstance()->unlockLevel(MODE_4X4, DIFFICULTY_EASY);
    using Check = std::function<bool(cw::Node*)>;
    const Check anyButton = [](cw::Node* n) { return dynamic_cast<cw::MenuItem*>(n) != nullptr; };
    const Check board = [](cw::Node* n) { return dynamic_cast<GridPanel*>(n) != nullptr; };
    struct Entry {
        const char* name;
        Screen screen;
        SUDOKU_MODE mode;
        Check opensOn;
    };
    const Entry entries[] = {
        {"start", Screen::Start, MODE_9X9, anyButton},
        {"menu", Screen::Menu, MODE_9X9, anyButton},
        // The furthest unlocked level: the second.
        {"levels", Screen::Level, MODE_4X4,
         [](cw::Node* n) {
             auto* level = dynamic_cast<LevelNode*>(n);
             return level != nullptr && level->getLevel() == 1;
         }},
        {"game", Screen::Game, MODE_9X9, board},
        {"help", Screen::Help, MODE_9X9, anyButton},
        {"settings", Screen::Settings, MODE_9X9, anyButton},
        {"theme editor", Screen::ThemeEditor, MODE_9X9, anyButton},
        {"solver", Screen::Solver, MODE_6X6, board},
        {"statistics", Screen::Statistics, MODE_9X9, anyButton},
    };
    // The phone shape comes twice, the second time in theme 3, so the ring's contrast is checked
    // on other colours too. Five shapes with nine screens make 45 rounds.
    const struct {
        int width;
        int height;
        int theme;
    } shapes[] = {{540, 1170, 0}, {768, 1024, 0}, {1600, 900, 0}, {1000, 1000, 0}, {540, 1170, 3}};
    for (const auto& shape : shapes) {
        // Window size, theme and mode are set before the scene is built, so each screen is laid
        // out for its own round.
        director->setFrameSize(shape.width, shape.height);
        GameData::getInstance()->setThemeId(shape.theme);
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(entry.name) + " " + std::to_string(shape.width) + "x" +
                         std::to_string(shape.height) + " theme " + std::to_string(shape.theme));
            GameData::getInstance()->setSudokuMode(entry.mode);
            ScreenArgs args;
            args.mode = entry.mode;
            cw::RefPtr<BaseScene> scene = ScreenRouter::shared().build(entry.screen, args);
            ASSERT_TRUE(scene);
            showScene(scene, 2);
            cw::Node* first = focused();
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(entry.opensOn(first)) << first->getClassName();
            expectRingOnWindow();
            expectTabCycle();
            // Every control can have the ring on the window.
            for (size_t i = 0; i < controls().size(); ++i) {
                pressKey(cw::KeyCode::Tab);
                expectRingOnWindow();
            }
        }
    }
}

TEST_F(FocusOnEveryScreenTest, PanelsHoldTheFocusOpenOnTheirSafeAnswerAndEscapeClosesThem) {
    GameData::getInstance()->setSudokuMode(MODE_9X9);
    cw::RefPtr<BaseScene> game = ScreenRouter::shared().build(Screen::Game);
    ASSERT_TRUE(game);
    showScene(game, 2);
    cw::Node* board = focused();
    ASSERT_NE(dynamic_cast<GridPanel*>(board), nullptr);
    // The focus is moved off the board, where the screen opened. The later comparison with below
    // can then tell a focus that was given back from one that was merely reset to the board.
    pressKey(cw::KeyCode::Tab);
    cw::Node* below = focused();

    cw::RefPtr<PausePanel> pause = PausePanel::create();
    cw::RefPtr<ChooseModePanel> modes = ChooseModePanel::create();
    cw::Node* chosen = nullptr;
    // Finds the row whose toggle stands at index 1. If none did, chosen would stay null and the
    // entry would expect the first control instead; if several did, the last would count.
    for (int i = 0; i < static_cast<int>(modes->getModeToggles().size()); ++i) {
        chosen = modes->getModeToggles()[i]->getSelectedIndex() == 1 ? modes->getRow(i) : chosen;
    }
    cw::RefPtr<CommonConfirmPanel> confirm =
        CommonConfirmPanel::create(cw::Size(700.f, 500.f), "OK", "Cancel", true);
    struct Entry {
        const char* name;
        cw::RefPtr<cw::Node> panel;
        cw::Node* opensOn;  // null: its first control
        bool escapeCloses;
    };
    const Entry entries[] = {
        {"pause", pause, pause->getContinueButton(), true},
        {"confirm", confirm, confirm->getCancelButton(), true},
        {"modes", modes, chosen, true},
        {"themes", ChooseThemePanel::create(), nullptr, true},
        {"colour", ColorAdjustPanel::create(), nullptr, true},
        {"won", GameOverPanel::create(MODE_9X9, DIFFICULTY_EASY, true, 75, 1), nullptr, false},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(entry.panel);
        ASSERT_TRUE(ModalPanel::show(entry.panel.get(), 99, "test"));
        // The focus is read only after a step, once the panel has had a frame on the scene.
        step();
        cw::Node* first = focused();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, entry.opensOn != nullptr ? entry.opensOn : controls().front());
        // Only the panel's own controls.
        for (cw::Node* n : controls()) {
            bool inside = false;
            // Climbs from the control through its parents until it meets the panel or runs out at
            // the top. The climb starts at the control itself, so the panel would count as inside
            // too.
            for (const cw::Node* p = n; p != nullptr && !inside; p = p->getParent()) {
                inside = p == entry.panel.get();
            }
            EXPECT_TRUE(inside) << n->getClassName() << " below the panel";
        }
        expectTabCycle();
        if (entry.escapeCloses) {
            backKey();
            step();
            // The entry still holds a reference, so the closed panel can be asked for its parent;
            // having none means it has left the scene.
            EXPECT_EQ(entry.panel->getParent(), nullptr);
            // The screen below has its focus back.
            EXPECT_EQ(focused(), below);
        } else {
            // This panel is not tried with the back key; it is taken off directly, so it does not
            // stay over the game.
            entry.panel->removeFromParent();
            step();
        }
    }
}

TEST_F(FocusOnEveryScreenTest, EnterOnTheConfirmPanelTakesTheSafeAnswer) {
    runPlainScene();
    // Both answers are counted, so an Enter that fired the wrong callback, both of them, or one of
    // them twice would show.
    int confirmed = 0;
    int cancelled = 0;
    CommonConfirmPanel::ask(director->getRunningScene(), {.size = cw::Size(700.f, 500.f),
                                                          .message = "Restart?",
                                                          .confirmText = "Yes",
                                                          .cancelText = "No",
                                                          .onConfirm = [&] { ++confirmed; },
                                                          .onCancel = [&] { ++cancelled; }});
    step();
    ASSERT_EQ(sceneChildren<CommonConfirmPanel>().size(), 1u);
    // No Tab comes first, so Enter acts on the control the panel opened on.
    pressKey(cw::KeyCode::Enter);
    step();
    EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(FocusOnEveryScreenTest, TheColourSlidersTakeTheArrowsAndTheHexFieldEnter) {
    runPlainScene();
    cw::RefPtr<ColorAdjustPanel> panel = ColorAdjustPanel::create();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ModalPanel::show(panel.get(), 99, "test"));
    step();
    cw::Slider* slider = nullptr;
    cw::TextField* field = nullptr;
    // Keeps the first slider and the first text field in focus order; later ones are passed over.
    for (cw::Node* n : controls()) {
        slider = slider != nullptr ? slider : dynamic_cast<cw::Slider*>(n);
        field = field != nullptr ? field : dynamic_cast<cw::TextField*>(n);
    }
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(focus()->setFocus(director->getRunningScene(), slider));
    // Starts away from 0, so there is room to move both ways. The first Left takes back the Right,
    // and the second must go below 100.
    slider->setPercent(100);
    pressKey(cw::KeyCode::Right);
    const int up = slider->getPercent();
    EXPECT_GT(up, 100);
    pressKey(cw::KeyCode::Left);
    pressKey(cw::KeyCode::Left);
    EXPECT_LT(slider->getPercent(), 100);
    pressKey(cw::KeyCode::Home);
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_EQ(focused(), slider);
    pressKey(cw::KeyCode::Down);
    EXPECT_NE(focused(), slider);  // up and down still move

    ASSERT_TRUE(focus()->setFocus(director->getRunningScene(), field));
    pressKey(cw::KeyCode::Enter);
    EXPECT_TRUE(field->isAttached());
    pressKey(cw::KeyCode::Enter);
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(focused(), field);
    // Enter attaches the field once more, so that Tab is tried while the field is taking text:
    // moving on must end the typing as well.
    pressKey(cw::KeyCode::Enter);
    pressKey(cw::KeyCode::Tab);
    EXPECT_FALSE(field->isAttached());
}
