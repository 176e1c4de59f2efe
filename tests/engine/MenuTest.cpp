/*
 * Sends touches to a menu of two items and checks which item is selected, which is activated and
 * which touches pass to a listener below. Activations are noted by item name, so both the target
 * and the count can be compared. Further tests change the menu in the middle of a touch or from a
 * callback, and the last one works out aligned positions by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

using cw::Menu;
using cw::MenuItem;
using cw::MenuItemSprite;
using cw::RefPtr;
using cw::Vec2;

namespace {

class MenuTest : public WidgetFixture {
protected:
    // Items "a" at (200, 500) and "b" at (500, 500), 200 x 100 each; activations journaled.
    void SetUp() override {
        WidgetFixture::SetUp();
        menu = Menu::create();
        for (const char* name : {"a", "b"}) {
            auto item = MenuItemSprite::create(
                box(200, 100), box(200, 100, cw::Color3B::GRAY),
                [this](MenuItem* sender) { activated.push_back(sender->getName()); });
            item->setName(name);
            menu->addItem(item);
        }
        a()->setPosition(200.f, 500.f);
        b()->setPosition(500.f, 500.f);
        scene->addChild(menu);
        step(1);
    }
    // Both helpers look the item up by its place in the menu on each call. Once the first item is
    // removed, a() would return the old "b", and after the menu pointer is reset neither may be
    // called.
    MenuItem* a() const { return menu->getItems()[0]; }
    MenuItem* b() const { return menu->getItems()[1]; }

    RefPtr<Menu> menu;
    std::vector<std::string> activated;
};

}  // namespace

TEST_F(MenuTest, TouchesSelectOnBeganAndActivateOnEndedOnTheSameItem) {
    const Vec2 onA{200.f, 500.f}, onB{520.f, 530.f}, off{350.f, 800.f};
    const struct {
        const char* what;
        std::vector<Vec2> path;  // down, moves..., up
        std::string activated;
    } cases[] = {
        {"tap", {onA, onA}, "a"},
        {"slide off and lift", {onA, off, off}, ""},
        {"slide off and back", {onA, off, onA, onA}, "a"},
        {"slide onto the other item", {onA, onB, onB}, "b"},
        {"down on nothing", {off, onA, onA}, ""},
        {"lifted elsewhere without a move", {onA, off}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        activated.clear();
        down(c.path.front());
        // Only the points between the first and the last are moves. A path of two points has none,
        // so its lift alone must decide whether the item is still hit.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            move(c.path[i]);
        }
        up(c.path.back());
        // An empty name stands for no activation; the size check then rules out a second one.
        EXPECT_EQ(activated.empty() ? "" : activated.front(), c.activated);
        EXPECT_LE(activated.size(), 1u);
        EXPECT_FALSE(a()->isSelected());
        EXPECT_FALSE(b()->isSelected());
    }
}

TEST_F(MenuTest, SelectionFollowsTheFingerWhileItIsDown) {
    down({200.f, 500.f});
    EXPECT_TRUE(a()->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), a());
    move({350.f, 800.f});
    EXPECT_FALSE(a()->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    // The touch began on "a", yet moving onto "b" selects it: the selection is not tied to the
    // item first pressed.
    move({500.f, 500.f});
    EXPECT_TRUE(b()->isSelected());
    up({500.f, 500.f});
    EXPECT_FALSE(b()->isSelected());
}

TEST_F(MenuTest, DisabledHiddenOrDisabledMenuTakesNoTouch) {
    // A listener below the menu sees what the menu does not take.
    int below = 0;
    // Order -1 puts this node beneath the menu, so its listener is asked after the menu's.
    auto catcher = cw::Node::create();
    scene->addChild(catcher, -1);
    auto l = cw::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&below](cw::Touch*, cw::Event*) {
        ++below;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, catcher.get());

    tap({200.f, 500.f});
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
    EXPECT_EQ(below, 0) << "a menu swallows the touches it takes";

    a()->setEnabled(false);
    tap({200.f, 500.f});
    b()->setVisible(false);
    tap({500.f, 500.f});
    a()->setEnabled(true);
    b()->setVisible(true);
    // Both items are usable again by now, so only the menu's own flag can turn the next tap away.
    menu->setEnabled(false);
    tap({200.f, 500.f});
    EXPECT_EQ(activated.size(), 1u);
    // One tap each for the disabled item, the hidden item and the disabled menu.
    EXPECT_EQ(below, 3);
}

TEST_F(MenuTest, ItemDisabledOrRemovedWhileHeldIsNotActivated) {
    down({200.f, 500.f});
    // Disabling drops the selection at once, without waiting for the lift.
    a()->setEnabled(false);
    EXPECT_FALSE(a()->isSelected());
    up({200.f, 500.f});

    a()->setEnabled(true);
    // This reference keeps the item alive after the menu lets go of it, so the lift is tested with
    // an item that is detached but still exists.
    RefPtr<MenuItem> held(a());
    down({200.f, 500.f});
    held->removeFromParent();
    up({200.f, 500.f});
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuAndGetsItsSender) {
    MenuItem* sender = nullptr;
    b()->setTag(7);
    b()->setCallback([&sender](MenuItem* item) {
        sender = item;
        EXPECT_EQ(item->getTag(), 7);
        item->getParent()->removeFromParent();  // the whole menu goes
    });
    // The fixture gives up its reference so that it does not keep the menu alive when the callback
    // removes it from the scene. This has to come after the calls to b(), which go through the
    // same pointer.
    menu.reset();
    tap({500.f, 500.f});
    EXPECT_NE(sender, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap({500.f, 500.f});  // nothing left to answer
}

TEST_F(MenuTest, AlignmentCentresItemsOnTheMenuWithPadding) {
    auto m = Menu::create();
    const float sizes[] = {100.f, 200.f, 50.f};
    for (float s : sizes) {
        m->addItem(MenuItemSprite::create(box(static_cast<int>(s), static_cast<int>(s)), nullptr));
    }
    m->getItems()[1]->setScale(0.5f);  // counts as 100
    m->alignItemsHorizontallyWithPadding(10.f);
    // Row: 100 + 10 + 100 + 10 + 50 = 270 wide, from -135.
    const float xs[] = {-85.f, 25.f, 110.f};
    // Each centre is the left edge plus half the width: -135 + 50 = -85, then -35 + 10 + 50 = 25,
    // then 75 + 10 + 25 = 110.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m->getItems()[i]->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(m->getItems()[i]->getPositionY(), 0.f);
    }
    m->alignItemsVerticallyWithPadding(20.f);
    // Column: 100 + 20 + 100 + 20 + 50 = 290 tall, top item first.
    const float ys[] = {95.f, -25.f, -120.f};
    // Counted down from the top edge at 145: 145 - 50 = 95, then 45 - 20 - 50 = -25, then -75 - 20
    // - 25 = -120. The x values left by the row must be back at 0.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m->getItems()[i]->getPositionY(), ys[i]);
        EXPECT_FLOAT_EQ(m->getItems()[i]->getPositionX(), 0.f);
    }
}
