// The hint's box: its buttons, the tap target outside it, and closing by a tap elsewhere.
#include <string>

#include "GridTestFixture.h"
#include "board/TipsPanel.h"

namespace {

class TipsPanelTest : public GridTestFixture {
protected:
    void tapAt(const cw::Vec2& p) {
        director->dispatchTouchBegan(1, p);
        director->dispatchTouchEnded(1, p);
    }
    void tapOn(const cw::Node* node) {
        const cw::Rect box = node->getWorldBoundingBox();
        tapAt(cw::Vec2(box.getMidX(), box.getMidY()));
    }
};

TEST_F(TipsPanelTest, ButtonsTargetAndATapElsewhere) {
    const cw::Size win = director->getVisibleSize();
    cw::RefPtr<TipsPanel> panel = TipsPanel::create(cw::Size(0.9f * win.width, 0.2f * win.height));
    ASSERT_TRUE(panel);
    panel->setPosition(0.5f * win.width, 0.5f * win.height);
    int first = 0;
    int second = 0;
    int targeted = 0;
    int closed = 0;
    panel->setButtons({{"One", [&] { ++first; }}, {"Two", [&] { ++second; }}});
    panel->setMsg("A message");
    panel->setCloseCallback([&] { ++closed; });
    // The target: a node at the top of the screen, outside the box.
    cw::RefPtr<cw::Node> target = cw::Node::create();
    target->setContentSize(cw::Size(100.f, 100.f));
    target->setPosition(0.5f * win.width, 0.9f * win.height);
    scene->addChild(target);
    panel->setTapTarget(target.get(), [&] { ++targeted; });
    panel->showPanel();
    EXPECT_EQ(panel->getParent(), scene.get());
    EXPECT_EQ(panel->getLocalZOrder(), TipsPanel::PANEL_Z_ORDER);
    step(30);  // the opening animation
    ASSERT_EQ(panel->getButtons().size(), 2u);
    EXPECT_EQ(panel->getMsg(), "A message");

    tapOn(panel->getButtons()[1]);
    tapOn(target.get());
    tapOn(target.get());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(targeted, 2);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(panel->getParent(), scene.get());

    // New buttons replace the old ones.
    panel->setButtons({{"Only", [&] { ++first; }}});
    ASSERT_EQ(panel->getButtons().size(), 1u);
    tapOn(panel->getButtons()[0]);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A target no longer on the screen is a tap elsewhere: the panel closes, once.
    const cw::Rect where = target->getWorldBoundingBox();
    target->removeFromParent();
    tapAt(cw::Vec2(where.getMidX(), where.getMidY()));
    EXPECT_EQ(targeted, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->removePanel();
    EXPECT_EQ(closed, 1);
}

TEST_F(TipsPanelTest, NoPanelOfNoSize) {
    for (const cw::Size& size : {cw::Size(0.f, 100.f), cw::Size(100.f, -1.f)}) {
        logLines.clear();
        EXPECT_FALSE(TipsPanel::create(size));
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("TipsPanel: bad size"), std::string::npos) << logLines[0];
    }
}

}  // namespace
