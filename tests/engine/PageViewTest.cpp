/*
 * Drives a paged view with simulated drags and taps and checks which page it ends on, which events
 * it sends and how its indicator dots look. The fixture puts four pages in the view and records
 * the current index in a list on each event. Tests clear or compare that list around a gesture, so
 * they see both the result and the number of reports. The last two tests check that listeners and
 * buttons on a page work alongside paging.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/PageView.h"

using cw::PageView;
using cw::RefPtr;
using cw::Vec2;

namespace {

// A full-width 1125 x 1500 view at (0, 200) with four pages.
class PageViewTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        view = PageView::create({1125.f, 1500.f});
        view->setPosition(0.f, 200.f);
        for (int i = 0; i < 4; ++i) {
            auto page = cw::Node::create();
            // Each page is as wide as the view, so page i is shown at a scroll offset of -1125 *
            // i.
            page->setContentSize(view->getContentSize());
            view->addPage(page);
        }
        // The event type is ignored: the index is read from the sender at the moment of the call.
        view->addEventListener([this](PageView* sender, PageView::EventType) {
            turns.push_back(sender->getCurrentPageIndex());
        });
        scene->addChild(view);
        step(1);
    }
    // Gives the snap animation enough steps to come to rest.
    void settle() { step(30); }

    RefPtr<PageView> view;
    std::vector<size_t> turns;
};

}  // namespace

TEST_F(PageViewTest, SwipesTurnOnePageOrSnapBack) {
    // A drag goes dx units sideways from page "from" in the given moves, followed by the hold. The
    // two 120 unit drags differ only in moves and hold, so the pace of the gesture has to decide
    // between snapping back and turning.
    const struct {
        const char* what;
        size_t from;
        float dx;
        int moves, hold;
        size_t to;
    } cases[] = {
        {"a long swipe left turns forward", 0, -300.f, 10, 5, 1},
        {"a long swipe right turns back", 2, 300.f, 10, 5, 1},
        {"a short slow drag snaps back", 1, -120.f, 10, 10, 1},
        {"a short quick flick turns", 1, -120.f, 2, 0, 2},
        {"nothing before the first page", 0, 600.f, 10, 5, 0},
        {"nothing after the last page", 3, -600.f, 10, 5, 3},
        {"a drag of three pages still turns one", 0, -1100.f, 20, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->setCurrentPageIndex(c.from);
        // Forgets anything that setting the start page reported, so only the drag's own events are
        // compared.
        turns.clear();
        // Starts near the side the finger moves away from, which leaves room for the long drags.
        const float x0 = c.dx < 0 ? 1000.f : 100.f;
        drag({x0, 900.f}, {x0 + c.dx, 900.f}, c.moves, c.hold);
        // Read before settling: the index changes at release, not when the animation ends.
        EXPECT_EQ(view->getCurrentPageIndex(), c.to);
        // A kept page sends no event, and a turned page sends exactly one.
        EXPECT_EQ(turns, c.to == c.from ? std::vector<size_t>{} : std::vector<size_t>{c.to});
        settle();
        EXPECT_FALSE(view->isSnapping());
        // At rest the offset is a whole number of pages, for example -2250 on page 2.
        EXPECT_FLOAT_EQ(view->getScrollOffset(), -1125.f * static_cast<float>(c.to));
    }
}

TEST_F(PageViewTest, IndicatorDotsShowTheCurrentPage) {
    view->setIndicatorPositionAsAnchorPoint({0.5f, 0.04f});
    view->setIndicatorIndexNodesColor({10, 20, 30});
    view->setIndicatorSelectedIndexColor({200, 100, 0});
    view->setIndicatorIndexNodesOpacity(128);
    view->scrollToPage(2);
    EXPECT_EQ(turns, std::vector<size_t>{2});
    cw::Node* dots = view->getIndicatorNode();
    // The anchor is a fraction of the view's size: 0.5 * 1125 = 562.5 and 0.04 * 1500 = 60.
    EXPECT_EQ(dots->getPosition(), Vec2(562.5f, 60.f));
    ASSERT_EQ(dots->getChildrenCount(), 4u);
    // Starts below any possible position, so the first dot passes and each later one must lie
    // further right.
    float lastX = -1e9f;
    for (size_t i = 0; i < 4; ++i) {
        cw::Node* dot = dots->getChildren()[i].get();
        EXPECT_GT(dot->getPositionX(), lastX);
        lastX = dot->getPositionX();
        EXPECT_EQ(dot->getColor(), i == 2 ? cw::Color3B(200, 100, 0) : cw::Color3B(10, 20, 30));
        // The opacity setting applies to the unselected dots; the selected one stays opaque.
        EXPECT_EQ(dot->getOpacity(), i == 2 ? 255 : 128);
    }
    // The row is centred on the indicator position.
    EXPECT_FLOAT_EQ(dots->getChildren()[0]->getPositionX(),
                    -dots->getChildren()[3]->getPositionX());

    // Page 2 was shown. Removing a page before it moves it down to index 1, so the index must
    // change though the picture does not.
    view->removePageAtIndex(0);
    EXPECT_EQ(view->getCurrentPageIndex(), 1u) << "the same page stays shown";
    EXPECT_EQ(dots->getChildrenCount(), 3u);
    view->setIndicatorPosition({100.f, 50.f});
    EXPECT_EQ(view->getIndicatorPosition(), Vec2(100.f, 50.f));
}

TEST_F(PageViewTest, EmptyViewTakesNoSwipeAndPagesKeepTheirListenersWorking) {
    view->removeAllPages();
    EXPECT_EQ(view->getPageCount(), 0u);
    // The index is 0 with no pages too, so only the page count tells an empty view from one on its
    // first page.
    EXPECT_EQ(view->getCurrentPageIndex(), 0u);
    drag({1000.f, 900.f}, {400.f, 900.f}, 10);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(view->getIndicatorNode()->getChildrenCount(), 0u);

    // A page with its own listener that does not swallow (a level panel): the page gets
    // the touch and the view still pages.
    auto page = cw::Node::create();
    page->setContentSize(view->getContentSize());
    int pageTouches = 0;
    auto l = cw::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&pageTouches](cw::Touch*, cw::Event*) {
        ++pageTouches;
        // Claims the touch for this listener. Without swallowing, it still travels on to the view.
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, page.get());
    view->addPage(page);
    // A second page is needed, or the swipe would have nowhere to turn to.
    auto second = cw::Node::create();
    second->setContentSize(view->getContentSize());
    view->addPage(second);
    step(1);
    drag({1000.f, 900.f}, {400.f, 900.f}, 10);
    EXPECT_EQ(pageTouches, 1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1u);

    // Touches outside the view are not taken.
    drag({100.f, 100.f}, {900.f, 100.f}, 10);
    // The view covers y 200 to 1700, so a drag at y 100 runs below it. Had it been taken, this
    // swipe to the right would have turned back to page 0.
    EXPECT_EQ(view->getCurrentPageIndex(), 1u);
}

TEST_F(PageViewTest, AButtonOnAPageFiresOnATapButNotOnASwipe) {
    int taps = 0;
    auto menu = cw::Menu::create();
    auto item =
        cw::MenuItemSprite::create(box(400, 200), nullptr, [&taps](cw::MenuItem*) { ++taps; });
    item->setPosition(562.f, 700.f);
    menu->addItem(item);
    view->getPageAt(0)->addChild(menu);
    step(1);
    tap({562.f, 900.f});  // page y 700 + view y 200
    EXPECT_EQ(taps, 1);
    // Begins on the button, so the touch that could have become a tap must turn into a swipe: the
    // page changes and the tap count stays at 1.
    drag({700.f, 900.f}, {300.f, 900.f}, 10);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1u);
}
