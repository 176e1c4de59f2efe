#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

using cw::RefPtr;
using cw::ScrollView;
using cw::Vec2;

namespace {

// An 800 x 1000 view at (100, 400) over a 3000 tall container.
class ScrollViewTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        view = ScrollView::create({800.f, 1000.f});
        view->setPosition(100.f, 400.f);
        view->setInnerContainerSize({800.f, 3000.f});
        scene->addChild(view);
        step(1);
    }
    float percent() const { return view->getScrolledPercentVertical(); }

    RefPtr<ScrollView> view;
};

}  // namespace

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsToPercentsWithinBounds) {
    EXPECT_FLOAT_EQ(percent(), 0.f);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -2000.f);
    const struct {
        float asked, read, y;
    } cases[] = {{25.f, 25.f, -1500.f},
                 {100.f, 100.f, 0.f},
                 {-10.f, 0.f, -2000.f},
                 {150.f, 100.f, 0.f},
                 {62.5f, 62.5f, -750.f}};
    for (const auto& c : cases) {
        view->jumpToPercentVertical(c.asked);
        EXPECT_FLOAT_EQ(percent(), c.read) << c.asked;
        EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), c.y) << c.asked;
    }
    // Scrolled 500 from the top; a taller container keeps that distance.
    view->jumpToPercentVertical(25.f);
    view->setInnerContainerSize({800.f, 5000.f});
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 1000.f + 500.f - 5000.f);
    // A container smaller than the view takes the view's size and cannot scroll.
    view->setInnerContainerSize({100.f, 200.f});
    EXPECT_EQ(view->getInnerContainerSize(), cw::Size(800.f, 1000.f));
    EXPECT_FLOAT_EQ(percent(), 0.f);
    drag({500.f, 600.f}, {500.f, 1200.f}, 6, 5);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 0.f);
}

TEST_F(ScrollViewTest, DraggingFollowsTheFingerAndStopsAtTheEnds) {
    const struct {
        const char* what;
        float startPercent, fingerDy, endPercent;
    } cases[] = {
        {"up by 300 scrolls down 15 %", 0.f, 300.f, 15.f},
        {"down from the top stays", 0.f, -400.f, 0.f},
        {"far up stops at the bottom", 0.f, 5000.f, 100.f},
        {"down by 200 from the bottom", 100.f, -200.f, 90.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->jumpToPercentVertical(c.startPercent);
        // Held still before lifting: no inertia.
        const float y0 = c.fingerDy > 0 ? 500.f : 1300.f;
        drag({500.f, y0}, {500.f, y0 + c.fingerDy}, 10, 10);
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_NEAR(percent(), c.endPercent, 0.01f);
        step(30);
        EXPECT_NEAR(percent(), c.endPercent, 0.01f);
    }
}

TEST_F(ScrollViewTest, AFlickCoastsAndSlowsDownUntilItStops) {
    // 400 units in 4 frames, lifted at once.
    drag({500.f, 500.f}, {500.f, 900.f}, 4, 0);
    const float atRelease = percent();
    EXPECT_NEAR(atRelease, 20.f, 0.01f);
    ASSERT_TRUE(view->isAutoScrolling());
    float last = atRelease;
    float lastStep = 1e9f;
    int frames = 0;
    while (view->isAutoScrolling() && frames < 600) {
        step(1);
        ++frames;
        const float d = percent() - last;
        EXPECT_GE(d, 0.f);
        EXPECT_LE(d, lastStep + 1e-4f);  // never speeds up
        lastStep = d;
        last = percent();
    }
    EXPECT_LT(frames, 600);
    EXPECT_GT(percent(), atRelease + 20.f);
    // A new touch stops a coasting view at once.
    view->jumpToTop();
    drag({500.f, 500.f}, {500.f, 900.f}, 4, 0);
    step(2);
    down({500.f, 700.f});
    const float held = percent();
    step(10);
    EXPECT_FLOAT_EQ(percent(), held);
    up({500.f, 700.f});
}

TEST_F(ScrollViewTest, AnimatedScrollEndsExactlyOnTheTarget) {
    view->scrollToPercentVertical(50.f, 0.5f);
    step(15);
    EXPECT_GT(percent(), 0.f);
    EXPECT_LT(percent(), 50.f);
    step(15);
    EXPECT_FLOAT_EQ(percent(), 50.f);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, MenusInsideTapButDoNotFireWhenTheViewDragsOrClipsThem) {
    std::vector<std::string> taps;
    auto menu = cw::Menu::create();
    for (int i = 0; i < 2; ++i) {
        auto item = cw::MenuItemSprite::create(box(400, 200), nullptr, [&taps, i](cw::MenuItem*) {
            taps.push_back("item" + std::to_string(i));
        });
        // item0 near the container's top (shown), item1 far below (scrolled away).
        item->setPosition(400.f, i == 0 ? 2800.f : 1000.f);
        menu->addItem(item);
    }
    view->addContentChild(menu);
    step(1);
    // item0 shows at world y 400 + (-2000 + 2800) = 1200.
    tap({500.f, 1200.f});
    EXPECT_EQ(taps, std::vector<std::string>{"item0"});

    // A drag that starts on the button scrolls and does not press it.
    drag({500.f, 1200.f}, {500.f, 1260.f}, 6, 0);
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_GT(percent(), 0.f);

    // item1 placed under (500, 300), below the view: clipped away, so not touchable;
    // then under (500, 800), inside the view.
    view->jumpToPercentVertical(0.f);
    view->getInnerContainer()->setPositionY(300.f - 400.f - 1000.f);
    tap({500.f, 300.f});
    EXPECT_EQ(taps.size(), 1u);
    view->getInnerContainer()->setPositionY(800.f - 400.f - 1000.f);
    tap({500.f, 800.f});
    EXPECT_EQ(taps.back(), "item1");
}

TEST_F(ScrollViewTest, ATextFieldScrolledOutOfTheViewCannotBeAttached) {
    auto field = cw::TextField::create("name", "", 40.f);
    field->setContentSize({600.f, 100.f});
    field->setPosition(400.f, 1000.f);
    view->addContentChild(field);
    step(1);
    // Container at -1100: the field shows at world y 300, below the view.
    view->getInnerContainer()->setPositionY(-1100.f);
    tap({500.f, 300.f});
    EXPECT_FALSE(field->isAttached());
    view->getInnerContainer()->setPositionY(-600.f);
    // A drag that starts on the field scrolls the view and does not attach it.
    drag({500.f, 800.f}, {500.f, 845.f}, 3, 5);
    EXPECT_FALSE(field->isAttached());
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -555.f);
    view->getInnerContainer()->setPositionY(-600.f);
    tap({500.f, 800.f});
    EXPECT_TRUE(field->isAttached());
}
