/*
 * Puts a label into a menu item and checks that the item's size, scale and colour follow new text,
 * a press and being disabled.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

using cw::Label;
using cw::MenuItemLabel;

namespace {
using MenuItemLabelTest = WidgetFixture;
}  // namespace

TEST_F(MenuItemLabelTest, PressedGrowsDisabledGreysAndSizeFollowsTheText) {
    auto label = Label::createWithSystemFont("OK", "", 40.f);
    label->setColor({10, 200, 30});
    int runs = 0;
    auto item = MenuItemLabel::create(label, [&runs](cw::MenuItem*) { ++runs; });
    auto menu = cw::Menu::create();
    menu->addItem(item);
    item->setPosition(400.f, 400.f);
    scene->addChild(menu);
    step(1);

    const cw::Size small = item->getContentSize();
    ASSERT_GT(small.width, 0.f);
    item->setString("A much longer text");
    EXPECT_GT(item->getContentSize().width, small.width * 3.f);
    step(1);
    // The label is kept in the middle of the item, so its x must move to half of the new width.
    EXPECT_FLOAT_EQ(label->getPositionX(), item->getContentSize().width * 0.5f);

    down({400.f, 400.f});
    EXPECT_FLOAT_EQ(label->getScale(), MenuItemLabel::SELECTED_SCALE);
    up({400.f, 400.f});
    EXPECT_FLOAT_EQ(label->getScale(), 1.f);
    EXPECT_EQ(runs, 1);

    // Disabling swaps in the grey and blocks the tap, so the count stays at 1. Enabling must bring
    // back the colour that the label had before the item was made.
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), item->getDisabledColor());
    tap({400.f, 400.f});
    EXPECT_EQ(runs, 1);
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), cw::Color3B(10, 200, 30));
}
