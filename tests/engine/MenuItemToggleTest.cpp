/*
 * Checks how a toggle steps through its items, both by taps and by a set index. The helper builds
 * a toggle whose callback notes the index it sees, so a test can tell how often the callback ran
 * and whether the step had already been made. The width of the toggle shows which item is in
 * place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

using cw::MenuItem;
using cw::MenuItemSprite;
using cw::MenuItemToggle;
using cw::RefPtr;

namespace {

class MenuItemToggleTest : public WidgetFixture {
protected:
    // Three items of different widths, so the shown one can be told by the size.
    RefPtr<MenuItemToggle> makeToggle(std::vector<size_t>* seen) {
        std::vector<RefPtr<MenuItem>> items;
        for (int w : {100, 120, 140}) {
            items.push_back(MenuItemSprite::create(box(w, 60), box(w, 60)));
        }
        return MenuItemToggle::createWithCallback(
            [seen](MenuItem* sender) {
                // The index is read while the callback runs, not afterwards; a toggle that moved
                // on only later would record 0 first.
                seen->push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
            },
            items);
    }
};

}  // namespace

TEST_F(MenuItemToggleTest, ActivationMovesToTheNextItemBeforeTheCallback) {
    std::vector<size_t> seen;
    auto toggle = makeToggle(&seen);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    auto menu = cw::Menu::create();
    menu->addItem(toggle);
    toggle->setPosition(300.f, 300.f);
    scene->addChild(menu);
    step(1);

    for (int i = 0; i < 4; ++i) {
        tap({300.f, 300.f});
    }
    // Four taps from index 0 give 1, 2, back to 0, then 1. The second item, 120 wide, is now shown
    // and is the only child; the others stay in the list of sub-items without being attached.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getContentSize().width, 120.f);
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(toggle->getChildren()[0].get(), toggle->getSelectedItem());

    // Pressing shows the pressed look of the shown item.
    down({300.f, 300.f});
    EXPECT_TRUE(toggle->getSelectedItem()->isSelected());
    up({300.f, 300.f});
    EXPECT_FALSE(toggle->getSubItems()[1]->isSelected());
}

TEST_F(MenuItemToggleTest, SetSelectedIndexRunsNoCallbackAndRefusesBadIndices) {
    cw::setLogQuiet(true);
    std::vector<size_t> seen;
    auto toggle = makeToggle(&seen);
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 2u);
    EXPECT_EQ(toggle->getContentSize().width, 140.f);
    // Three items allow the indices 0 to 2, so 3 is refused with a log line and the selection
    // stays at 2.
    toggle->setSelectedIndex(3);
    EXPECT_EQ(toggle->getSelectedIndex(), 2u);
    EXPECT_TRUE(logged("out of 3 items"));
    EXPECT_TRUE(seen.empty());

    // The flag reaches the items that are not shown too. A disabled toggle also ignores a direct
    // activation, which would otherwise wrap from 2 to 0.
    toggle->setEnabled(false);
    for (const auto& item : toggle->getSubItems()) {
        EXPECT_FALSE(item->isEnabled());
    }
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 2u);
    // A null among the items makes the creation fail as a whole.
    EXPECT_FALSE(MenuItemToggle::createWithCallback({}, {nullptr}));
}
