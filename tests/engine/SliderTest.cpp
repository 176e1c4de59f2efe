/*
 * Checks a slider by touching it at known points and reading back its value, its events and its
 * parts. The fixture registers the pictures by name before the slider is created from those names,
 * and journals every event the slider sends. Values set from code are tested against the same
 * journal, which must then stay empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"

using cw::RefPtr;
using cw::Slider;
using cw::Vec2;
using SliderEvent = cw::Slider::EventType;

namespace {

// Registers plain frames "bar", "progress", "ball" and "ball_down" and puts a 510 x 20
// slider with maximum 255 centred at (500, 600): its bar runs from x 245 to 755.
class SliderTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        auto* frames = cw::SpriteFrameCache::getInstance();
        const struct {
            const char* name;
            int w, h;
        } pictures[] = {
            {"bar", 510, 20}, {"progress", 510, 20}, {"ball", 60, 60}, {"ball_down", 60, 60}};
        for (const auto& p : pictures) {
            // The cache is shared, so the names go in here before create() looks them up and come
            // out again in TearDown.
            frames->addSpriteFrame(box(p.w, p.h)->getSpriteFrame(), p.name);
        }
        slider = Slider::create("bar", "ball", "ball_down", "", "progress");
        ASSERT_TRUE(slider);
        slider->setMaxPercent(255);
        slider->setPosition(500.f, 600.f);
        // The listener writes to this fixture's journal, which the tests clear before the part
        // they want to check.
        slider->addEventListener([this](Slider*, SliderEvent e) { events.push_back(e); });
        scene->addChild(slider);
        step(1);
    }
    void TearDown() override {
        for (const char* name : {"bar", "progress", "ball", "ball_down"}) {
            cw::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        WidgetFixture::TearDown();
    }

    RefPtr<Slider> slider;
    std::vector<SliderEvent> events;
};

}  // namespace

TEST_F(SliderTest, TheFingerSetsWholeValuesAlongTheBar) {
    // The bar gives 510 / 255 = 2 units to each value, rounded to the nearest: 246.9 is 1.9 / 2 =
    // 0.95, so 1, and 245.9 is 0.45, so 0. Halves go up: 500 is 127.5, so 128. Points past either
    // end are held at 0 or 255.
    const struct {
        float x;
        int value;
    } cases[] = {{245.f, 0}, {500.f, 128}, {755.f, 255}, {780.f, 255},
                 {220.f, 0}, {246.9f, 1},  {245.9f, 0},  {400.f, 78}};
    for (const auto& c : cases) {
        // No case ends at 30, so each tap is a real change and must send ON_PERCENTAGE_CHANGED.
        slider->setPercent(30);
        events.clear();
        tap({c.x, 600.f});
        EXPECT_EQ(slider->getPercent(), c.value) << c.x;
        std::vector<SliderEvent> expected{SliderEvent::ON_SLIDEBALL_DOWN,
                                          SliderEvent::ON_PERCENTAGE_CHANGED,
                                          SliderEvent::ON_SLIDEBALL_UP};
        EXPECT_EQ(events, expected) << c.x;
    }
    // The ball and the shown part of the progress bar follow the value.
    slider->setPercent(51);
    // 51 / 255 of 510 units is 102. For the progress bar it is the parent's width that follows the
    // value.
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 102.f);
    EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getParent()->getContentSize().width, 102.f);
}

TEST_F(SliderTest, DraggingReportsEachChangeAndCodeReportsNothing) {
    // The value is 0 already, so pressing at the left end sends the down event without a change.
    down({245.f, 600.f});
    EXPECT_TRUE(slider->isBallPressed());
    EXPECT_TRUE(slider->getSlidBallPressedRenderer()->isVisible());
    EXPECT_FALSE(slider->getSlidBallNormalRenderer()->isVisible());
    move({245.5f, 650.f});  // same value: no event
    // Only x matters during a drag: y is 100 off the bar, and x 255 gives 10 / 2 = 5.
    move({255.f, 500.f});
    move({1000.f, 500.f});
    up({1000.f, 500.f});
    // Off the bar the drag goes on, held at the end.
    EXPECT_EQ(events, (std::vector<SliderEvent>{
                          SliderEvent::ON_SLIDEBALL_DOWN, SliderEvent::ON_PERCENTAGE_CHANGED,
                          SliderEvent::ON_PERCENTAGE_CHANGED, SliderEvent::ON_SLIDEBALL_UP}));
    EXPECT_EQ(slider->getPercent(), 255);
    EXPECT_TRUE(slider->getSlidBallNormalRenderer()->isVisible());

    events.clear();
    for (const auto& [asked, read] : {std::pair{-5, 0}, {300, 255}, {17, 17}}) {
        slider->setPercent(asked);
        EXPECT_EQ(slider->getPercent(), read);
    }
    // Lowering the maximum pulls the current 17 down to 10, also without an event.
    slider->setMaxPercent(10);
    EXPECT_EQ(slider->getPercent(), 10);
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, DisabledOrMissingPicturesAreRefused) {
    slider->setEnabled(false);
    tap({500.f, 600.f});
    EXPECT_TRUE(events.empty());
    // Sent while the slider is still disabled, and repeated below once it is enabled, so the
    // second tap shows that the place alone rules it out.
    tap({500.f, 900.f});  // off the slider
    slider->setEnabled(true);
    tap({500.f, 900.f});
    EXPECT_TRUE(events.empty());

    cw::setLogQuiet(true);
    EXPECT_FALSE(Slider::create("no_such_bar.png", "ball"));
    EXPECT_FALSE(Slider::create("bar", ""));
    EXPECT_TRUE(logged("not loaded"));
    // Parts can be tinted one by one.
    slider->getBarRenderer()->setColor({20, 20, 20});
    slider->getProgressBarRenderer()->setColor({219, 50, 54});
    EXPECT_EQ(slider->getBarRenderer()->getColor(), cw::Color3B(20, 20, 20));
    EXPECT_EQ(slider->getProgressBarRenderer()->getColor(), cw::Color3B(219, 50, 54));
}
