/*
 * Drives keyboard, pad and touch input through the director and checks which control ends up with
 * the focus, what gets activated and which key events listeners hear. The fixture builds named
 * menu items, sends a press and release for a key, and reads the focus back by name, so most tests
 * are a list of keys and the names they should land on. Scenes are built first and stepped one
 * frame before the starting focus is read; after that, key presses are checked straight away
 * without another frame, except where a page has to finish turning. The last two tests leave focus
 * aside and follow gamepad input, first through the director's pad calls and then through a
 * virtual SDL device, to the keys it is turned into.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

using cw::KeyCode;
using cw::Menu;
using cw::MenuItem;
using cw::RefPtr;
using cw::Vec2;

namespace {

class FocusManagerTest : public WidgetFixture {
protected:
    // The base SetUp has to run first, since it supplies the director that the focus manager is
    // taken from. The ring is switched on here because a key pressed while it is hidden shows it
    // without moving the focus, which would put each list of moves one key behind.
    void SetUp() override {
        WidgetFixture::SetUp();
        focus = director->getFocusManager();
        focus->setRingShown(true);
    }

    // A 120 x 80 item named `name` at `at` in `menu`, journaling its activations.
    MenuItem* addItem(Menu* menu, const std::string& name, const Vec2& at) {
        auto item = cw::MenuItemSprite::create(
            box(120, 80), box(120, 80),
            [this](MenuItem* sender) { activated.push_back(sender->getName()); });
        // The name is what the tests identify an item by, both in the focus checks and in the
        // activation journal.
        item->setName(name);
        item->setPosition(at);
        menu->addItem(item);
        // The pointer returned does not own the item: the local reference ends here, so the menu
        // is what keeps the item alive and the pointer is good while the menu holds it.
        return item.get();
    }
    // A 3 x 3 grid "r0c0".."r2c2", rows from the top, 200 apart, under `parent`.
    RefPtr<Menu> grid(cw::Node* parent, const Vec2& topLeft = Vec2(300.f, 1500.f)) {
        RefPtr<Menu> menu = Menu::create();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Rows go down as y shrinks: with the default corner, r2c1 lands at (300 + 200,
                // 1500 - 400) = (500, 1100).
                addItem(menu.get(), "r" + std::to_string(r) + "c" + std::to_string(c),
                        topLeft + Vec2(200.f * c, -200.f * r));
            }
        }
        parent->addChild(menu);
        return menu;
    }
    void key(KeyCode k, cw::KeyModifiers m = {}) {
        // Press and release go out back to back with no frame between them, so a handler on either
        // one has run by the time this returns.
        director->dispatchKey(k, true, m);
        director->dispatchKey(k, false, m);
    }
    std::string focusedName() {
        cw::Node* n = focus->getFocused(scene.get());
        // An empty string stands for no focus, so a failed check prints a readable value instead
        // of crashing on a null node.
        return n != nullptr ? n->getName() : "";
    }

    cw::FocusManager* focus = nullptr;
    std::vector<std::string> activated;
};

}  // namespace

TEST_F(FocusManagerTest, TabGoesInReadingOrderAndArrowsByRowAndColumn) {
    // Added out of order: reading order comes from the places, not from the tree.
    RefPtr<Menu> menu = Menu::create();
    addItem(menu.get(), "bottom", Vec2(500.f, 300.f));
    addItem(menu.get(), "right", Vec2(800.f, 2000.f));
    addItem(menu.get(), "left", Vec2(200.f, 2010.f));  // the same row, a little higher
    scene->addChild(menu);
    // The focus is read after a frame has run with the new menu in the scene.
    step(1);
    EXPECT_EQ(focusedName(), "left");
    // Three Tabs over three items: the last one wraps from the bottom item back to the first.
    for (const char* want : {"right", "bottom", "left"}) {
        key(KeyCode::Tab);
        EXPECT_EQ(focusedName(), want);
    }
    // Shift reverses the order and wraps as well, from the first item to the last.
    key(KeyCode::Tab, {.shift = true});
    EXPECT_EQ(focusedName(), "bottom");
    key(KeyCode::End);
    EXPECT_EQ(focusedName(), "bottom");
    key(KeyCode::Home);
    EXPECT_EQ(focusedName(), "left");

    // The first menu has to go before the grid arrives, or its items would be candidates for the
    // arrows too.
    menu->removeFromParent();
    RefPtr<Menu> cells = grid(scene.get());
    step(1);
    ASSERT_EQ(focusedName(), "r0c0");
    const struct {
        KeyCode key;
        const char* lands;
    } moves[] = {
        {KeyCode::Right, "r0c1"}, {KeyCode::Down, "r1c1"},  {KeyCode::Down, "r2c1"},
        {KeyCode::Down, "r2c1"},  // the edge: stays
        {KeyCode::Left, "r2c0"},  {KeyCode::Up, "r1c0"},    {KeyCode::Right, "r1c1"},
        {KeyCode::Right, "r1c2"}, {KeyCode::Right, "r1c2"},
    };
    // The moves run on from one another, each starting where the one before landed, so changing
    // one entry shifts those after it. They end on r1c2, which the disabled-item check below
    // starts from.
    for (const auto& m : moves) {
        key(m.key);
        EXPECT_EQ(focusedName(), m.lands);
    }
    // A disabled item is passed over; Enter and Space activate.
    static_cast<MenuItem*>(cells->getChildByName("r1c1"))->setEnabled(false);
    key(KeyCode::Left);
    EXPECT_EQ(focusedName(), "r1c0");
    key(KeyCode::Enter);
    key(KeyCode::Space);
    // Two entries for two keys: a press and release together activate the item once, not once
    // each.
    EXPECT_EQ(activated, (std::vector<std::string>{"r1c0", "r1c0"}));
}

TEST_F(FocusManagerTest, TheRingShowsFromAKeyUntilATouchAndAFirstKeyOnlyShowsIt) {
    grid(scene.get());
    step(1);
    // Undoes the fixture's setup, so this test starts with the ring hidden.
    focus->setRingShown(false);
    // The tap lands in a corner away from the grid, so it touches no item.
    tap(Vec2(10.f, 10.f));
    EXPECT_FALSE(focus->isRingShown());
    key(KeyCode::Right);
    EXPECT_TRUE(focus->isRingShown());
    EXPECT_EQ(focusedName(), "r0c0");  // shown where it was
    key(KeyCode::Right);
    EXPECT_EQ(focusedName(), "r0c1");
    // The ring sits outside the control, inside the window.
    const cw::Rect item = focus->getFocused(scene.get())->getWorldBoundingBox();
    const cw::Rect ring = focus->ringRect(focus->getFocused(scene.get()),
                                          cw::Rect(Vec2::ZERO, director->getVisibleSize()),
                                          director->getPixelsPerUnit());
    EXPECT_LT(ring.getMinX(), item.getMinX());
    EXPECT_GT(ring.getMaxY(), item.getMaxY());
    tap(Vec2(10.f, 10.f));
    EXPECT_FALSE(focus->isRingShown());
    EXPECT_EQ(focusedName(), "r0c1");  // a touch leaves the focus where it is
}

TEST_F(FocusManagerTest, APanelHoldsTheFocusFromItsDefaultAndGivesItBackOnClosing) {
    grid(scene.get());
    step(1);
    // Moves off the starting item, so that getting r1c0 back later proves the place was remembered
    // rather than chosen afresh.
    key(KeyCode::Down);
    ASSERT_EQ(focusedName(), "r1c0");

    RefPtr<cw::Node> panel = cw::Node::create();
    panel->setFocusScope(true);
    RefPtr<Menu> menu = Menu::create();
    addItem(menu.get(), "ok", Vec2(300.f, 1000.f));
    // The default is deliberately the second item: in reading order "ok" would come first, so
    // landing on "cancel" shows that the default wins.
    addItem(menu.get(), "cancel", Vec2(700.f, 1000.f))->setFocusDefault(true);
    panel->addChild(menu);
    scene->addChild(panel);
    step(1);
    EXPECT_EQ(focusedName(), "cancel");
    // Nothing below the panel is reached.
    for (KeyCode k : {KeyCode::Up, KeyCode::Tab, KeyCode::Tab, KeyCode::Tab}) {
        key(k);
        // Either name will do, as the point is that the focus stays inside the panel and not where
        // in it each key lands.
        EXPECT_TRUE(focusedName() == "ok" || focusedName() == "cancel") << focusedName();
    }
    panel->removeFromParent();
    step(1);
    EXPECT_EQ(focusedName(), "r1c0");

    // A focused control that goes away hands the focus to its nearest neighbour.
    scene->getChildren().back()->getChildByName("r1c0")->setVisible(false);
    // No frame is stepped after hiding the item, so asking for the focus must itself notice that
    // the old one is gone. r0c0, r1c1 and r2c0 are all 200 away from r1c0; the one above is
    // expected to win.
    EXPECT_EQ(focusedName(), "r0c0");
}

TEST_F(FocusManagerTest, AControlThatKeepsItsKeysGetsArrowsAndEnterButTabLeavesIt) {
    RefPtr<cw::Node> board = cw::Node::create();
    board->setContentSize(cw::Size(600.f, 600.f));
    board->setPosition(200.f, 1200.f);
    board->setFocusable(true);
    // This is what lets arrows, Enter and Space through to the board's listener instead of having
    // them move the focus or activate something.
    board->setFocusKeepsKeys(true);
    board->setFocusDefault(true);
    scene->addChild(board);
    RefPtr<Menu> menu = Menu::create();
    addItem(menu.get(), "tool", Vec2(500.f, 900.f));
    scene->addChild(menu);
    std::vector<KeyCode> heard;
    auto listener = cw::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode k, cw::Event*) { heard.push_back(k); };
    // The listener is tied to the board node, which is why it falls silent below once the focus
    // has moved to the tool.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board.get());
    step(1);
    // The board has been given no name, so it is compared by pointer.
    ASSERT_EQ(focus->getFocused(scene.get()), board.get());
    for (KeyCode k :
         {KeyCode::Left, KeyCode::Enter, KeyCode::Space, KeyCode::PadA, KeyCode::Digit0}) {
        key(k);
    }
    EXPECT_EQ(heard, (std::vector<KeyCode>{KeyCode::Left, KeyCode::Enter, KeyCode::Space,
                                           KeyCode::PadA, KeyCode::Digit0}));
    key(KeyCode::Tab);
    EXPECT_EQ(focusedName(), "tool");
    heard.clear();
    key(KeyCode::Enter);
    EXPECT_TRUE(heard.empty());
    // A single entry also shows that the Enter, Space and PadA sent to the board earlier activated
    // nothing.
    EXPECT_EQ(activated, std::vector<std::string>{"tool"});
    key(KeyCode::Up);
    EXPECT_EQ(focus->getFocused(scene.get()), board.get());
}

TEST_F(FocusManagerTest, PagesTurnWithPageKeysAndListsScrollToTheFocus) {
    RefPtr<cw::PageView> pages = cw::PageView::create(cw::Size(1000.f, 800.f));
    pages->setPosition(60.f, 1300.f);
    for (int p = 0; p < 3; ++p) {
        RefPtr<cw::Node> page = cw::Node::create();
        page->setContentSize(cw::Size(1000.f, 800.f));
        RefPtr<Menu> menu = Menu::create();
        for (int i = 0; i < 4; ++i) {
            // The four items stand at x = 150, 370, 590 and 810 on a page 1000 wide. The name
            // carries page and index, so "p1i2" is the third item of the second page.
            addItem(menu.get(), "p" + std::to_string(p) + "i" + std::to_string(i),
                    Vec2(150.f + 220.f * i, 400.f));
        }
        page->addChild(menu);
        pages->addPage(page);
    }
    scene->addChild(pages);
    step(1);
    EXPECT_EQ(focusedName(), "p0i0");  // only the page on show is reachable
    key(KeyCode::Right);
    key(KeyCode::Right);
    ASSERT_EQ(focusedName(), "p0i2");
    const struct {
        KeyCode key;
        size_t page;
        const char* lands;
    } turns[] = {
        {KeyCode::PageDown, 1, "p1i2"}, {KeyCode::PageDown, 2, "p2i2"},
        {KeyCode::PageDown, 2, "p2i2"}, {KeyCode::Home, 0, "p0i0"},
        {KeyCode::End, 2, "p2i3"},      {KeyCode::PageUp, 1, "p1i3"},
    };
    // Page keys keep the item's place in the row (p0i2 to p1i2) and stop at the last page, while
    // Home and End go to the first and last item across all pages. Like the grid moves, the
    // entries depend on their order.
    for (const auto& t : turns) {
        key(t.key);
        // Gives the turn 30 frames to finish before the page index and the focus are read.
        step(30);
        EXPECT_EQ(pages->getCurrentPageIndex(), t.page);
        EXPECT_EQ(focusedName(), t.lands);
    }
    pages->removeFromParent();

    // A list taller than its view: focusing an item out of view scrolls it in.
    RefPtr<cw::ScrollView> list = cw::ScrollView::create(cw::Size(600.f, 500.f));
    list->setPosition(200.f, 800.f);
    list->setInnerContainerSize(cw::Size(600.f, 2000.f));
    RefPtr<Menu> rows = Menu::create();
    for (int i = 0; i < 10; ++i) {
        // Rows run from y = 1900 down to 100 in a container 2000 high, while the view shows 500 of
        // it, so most rows start out of sight.
        addItem(rows.get(), "row" + std::to_string(i), Vec2(300.f, 1900.f - 200.f * i));
    }
    list->addContentChild(rows);
    scene->addChild(list);
    step(1);
    ASSERT_EQ(focusedName(), "row0");
    auto inView = [&] {
        const cw::Rect r = focus->getFocused(scene.get())->getWorldBoundingBox();
        const cw::Rect v = list->getWorldBoundingBox();
        // Compares vertical edges in world space, with half a unit of slack for rounding while
        // scrolling.
        return r.getMinY() >= v.getMinY() - 0.5f && r.getMaxY() <= v.getMaxY() + 0.5f;
    };
    for (int i = 0; i < 5; ++i) {
        key(KeyCode::Down);
    }
    EXPECT_EQ(focusedName(), "row5");
    // Checked without stepping a frame, so the list must have scrolled by the time the key call
    // returns.
    EXPECT_TRUE(inView());
    key(KeyCode::End);
    EXPECT_EQ(focusedName(), "row9");
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100.f);
    key(KeyCode::PageUp);
    // Which row PageUp picks is left open; it just has to be visible.
    EXPECT_TRUE(inView());
    key(KeyCode::Home);
    EXPECT_EQ(focusedName(), "row0");
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0.f);
}

TEST_F(FocusManagerTest, PadButtonsAndTheStickArriveAsKeys) {
    std::vector<std::pair<KeyCode, bool>> heard;
    auto listener = cw::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode k, cw::Event*) { heard.emplace_back(k, true); };
    listener->onKeyReleased = [&](KeyCode k, cw::Event*) { heard.emplace_back(k, false); };
    // A fixed priority ties the listener to no node, so it hears keys whatever has the focus.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    using B = cw::PadButton;
    const struct {
        B button;
        KeyCode key;
    } buttons[] = {
        {B::A, KeyCode::PadA},
        {B::B, KeyCode::Back},
        {B::X, KeyCode::PadX},
        {B::Y, KeyCode::PadY},
        {B::Start, KeyCode::PadStart},
        {B::LeftShoulder, KeyCode::PadLeftShoulder},
        {B::RightShoulder, KeyCode::PadRightShoulder},
        {B::Up, KeyCode::Up},
        {B::Down, KeyCode::Down},
        {B::Left, KeyCode::Left},
        {B::Right, KeyCode::Right},
    };
    for (const auto& b : buttons) {
        heard.clear();
        director->dispatchPadButton(b.button, true);
        director->dispatchPadButton(b.button, false);
        // The comparison is on the whole list, so a missing release or a doubled press fails as
        // well as a wrong key. The button number is printed because the loop gives no other hint
        // of which entry failed.
        EXPECT_EQ(heard, (std::vector<std::pair<KeyCode, bool>>{{b.key, true}, {b.key, false}}))
            << static_cast<int>(b.button);
    }
    // The stick presses past half way and lets go under a third: no flutter in between.
    heard.clear();
    // 0.3 is too weak to press; 0.6 presses Right; 0.45, 0.9 and 0.4 stay above a third and add
    // nothing; 0.2 lets go. Then -0.7 presses Left and 0 releases it, making four events from
    // eight readings.
    for (float x : {0.3f, 0.6f, 0.45f, 0.9f, 0.4f, 0.2f, -0.7f, 0.f}) {
        director->dispatchPadStick(x, 0.f);
    }
    EXPECT_EQ(heard, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Right, true},
                                                            {KeyCode::Right, false},
                                                            {KeyCode::Left, true},
                                                            {KeyCode::Left, false}}));
    heard.clear();
    director->dispatchPadStick(0.f, -1.f);  // up, as SDL has it
    director->dispatchPadStick(0.f, 0.f);
    EXPECT_EQ(heard,
              (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Up, true}, {KeyCode::Up, false}}));
}

TEST_F(FocusManagerTest, AGamepadPluggedInWhileRunningIsHeardAndLetGoWhenUnplugged) {
    if (!director->enableGamepads()) {
        GTEST_SKIP() << "no game controller support in this SDL";
    }
    std::vector<std::pair<KeyCode, bool>> heard;
    auto listener = cw::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode k, cw::Event*) { heard.emplace_back(k, true); };
    listener->onKeyReleased = [&](KeyCode k, cw::Event*) { heard.emplace_back(k, false); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // Real pads may already be connected on the machine, so counts are checked against this
    // baseline rather than against zero.
    const int before = director->getGamepadCount();

    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The calls that set virtual buttons and axes need an open joystick, not the device index, so
    // the test holds a handle of its own.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    director->pollEvents();
    EXPECT_EQ(director->getGamepadCount(), before + 1);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL takes in the virtual state on an update. Press and release each get their own update and
    // poll, since setting the button back before an update would lose the press.
    SDL_JoystickUpdate();
    director->pollEvents();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickUpdate();
    director->pollEvents();
    // 32767 is the axis's full positive range, a stick pushed hard right. It is never centred
    // again, so Right is still held when the device is unplugged.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickUpdate();
    director->pollEvents();
    // The keyboard goes on beside it.
    director->dispatchKey(KeyCode::Tab, true);
    EXPECT_EQ(heard, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::PadA, true},
                                                            {KeyCode::PadA, false},
                                                            {KeyCode::Right, true},
                                                            {KeyCode::Tab, true}}));

    // Unplugged with the stick held: the arrow is let go.
    heard.clear();
    SDL_JoystickClose(stick);
    // Detaching takes the device index that attaching returned, not the handle just closed.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    director->pollEvents();
    EXPECT_EQ(director->getGamepadCount(), before);
    // The release has to come from the unplugging itself, as the stick never reported going back
    // to the centre.
    EXPECT_EQ(heard, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Right, false}}));
}
