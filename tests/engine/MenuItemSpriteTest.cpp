/*
 * Checks which of its three looks a sprite item shows, and how it holds them as child nodes. Each
 * state is set up directly or by touches through a menu, then read back from the shown image and
 * the visibility of the looks. Boxes made by the fixture stand in for real pictures.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

using cw::MenuItemSprite;
using cw::Node;
using cw::RefPtr;

namespace {
using MenuItemSpriteTest = WidgetFixture;
}  // namespace

TEST_F(MenuItemSpriteTest, ShowsTheLookOfItsState) {
    auto normal = box(100, 50);
    auto selected = box(100, 50);
    auto disabled = box(100, 50);
    struct Case {
        const char* what;
        bool withSelected, withDisabled, enabled, pressed;
        Node* shown;
    };
    // The last two rows leave a look out: the item then falls back to the normal one instead of
    // showing nothing.
    const Case cases[] = {
        {"normal", true, true, true, false, normal.get()},
        {"pressed", true, true, true, true, selected.get()},
        {"disabled", true, true, false, false, disabled.get()},
        {"pressed without a selected look", false, true, true, true, normal.get()},
        {"disabled without a disabled look", true, false, false, false, normal.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = MenuItemSprite::create(normal, c.withSelected ? selected : nullptr,
                                           c.withDisabled ? disabled : nullptr);
        ASSERT_TRUE(item);
        item->setEnabled(c.enabled);
        if (c.pressed) {
            item->selected();
        }
        EXPECT_EQ(item->getShownImage(), c.shown);
        for (Node* look : {normal.get(), selected.get(), disabled.get()}) {
            // A look left out of this case has no parent, so its visibility says nothing about the
            // item.
            if (look->getParent() == item.get()) {
                EXPECT_EQ(look->isVisible(), look == c.shown);
            }
        }
        EXPECT_EQ(item->getContentSize(), cw::Size(100.f, 50.f));
        // The three boxes serve all the cases, so they are detached here and the next item gets
        // looks without a parent.
        for (Node* look : {normal.get(), selected.get(), disabled.get()}) {
            if (look->getParent() != nullptr) {
                look->removeFromParent();
            }
        }
    }
}

TEST_F(MenuItemSpriteTest, LooksKeepTheirOffsetAndLieBelowAddedChildren) {
    // The pressed look of a "scale" button: the picture at 90 %, moved in by 5 %.
    auto pressed = box(200, 100);
    // 90 % of 200 x 100 is 180 x 90, which leaves 20 and 10 over; half of that on each side gives
    // the offset (10, 5). This works only with the anchor at the bottom left, as checked below.
    pressed->setScale(0.9f);
    pressed->setPosition(10.f, 5.f);
    auto item = MenuItemSprite::create(box(200, 100), pressed);
    auto label = Node::create();
    item->addChild(label);
    EXPECT_EQ(pressed->getPosition(), cw::Vec2(10.f, 5.f));
    EXPECT_EQ(pressed->getAnchorPoint(), cw::Vec2::ANCHOR_BOTTOM_LEFT);
    EXPECT_EQ(item->getChildren().back().get(), label.get());

    auto menu = cw::Menu::create();
    menu->addItem(item);
    item->setPosition(300.f, 300.f);
    scene->addChild(menu);
    step(1);
    // The item's touch area is its content centred on its position.
    down({201.f, 251.f});
    EXPECT_TRUE(pressed->isVisible());
    up({201.f, 251.f});
    EXPECT_FALSE(pressed->isVisible());
    // The 200 x 100 area around (300, 300) starts at x = 200 and y = 250, so (201, 251) is just
    // inside its corner and x = 199 just outside. The first point also lies off the shrunken
    // picture, so the touch area does not shrink with it.
    down({199.f, 300.f});
    EXPECT_FALSE(item->isSelected());
    up({199.f, 300.f});
}

TEST_F(MenuItemSpriteTest, RefusesAMissingNormalLook) {
    cw::setLogQuiet(true);
    EXPECT_FALSE(MenuItemSprite::create(nullptr, box(10, 10)));
    EXPECT_TRUE(logged("no normal image"));
}
