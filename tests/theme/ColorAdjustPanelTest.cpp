// The colour adjust panel: values from sliders, minus and plus, their limits, the preview,
// and which ways of closing hand the values back.
#include <optional>
#include <tuple>

#include "ThemeScreenFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "theme/ColorAdjustPanel.h"

namespace {

using Rgb = std::tuple<int, int, int>;

// Tests open a panel through show() and compare every view of its colour through expectShows().
// The confirm callback leaves its result in the two fields at the end, which the tests read after
// closing the panel.
class ColorAdjustPanelTest : public ThemeScreenFixture {
protected:
    // The returned pointer is not an owning one: after this method the scene keeps the panel
    // alive, so it must not be used once the panel has closed and left the scene. The colour is
    // set before showPanel(), which records it as the opening colour.
    ColorAdjustPanel* show(int r, int g, int b) {
        cw::RefPtr<ColorAdjustPanel> panel = ColorAdjustPanel::create();
        EXPECT_TRUE(panel);
        if (!panel) {
            return nullptr;
        }
        panel->setConfirmCallback([this](int red, int green, int blue) {
            confirmed = Rgb(red, green, blue);
            ++calls;
        });
        panel->setColorData(r, g, b);
        panel->showPanel();
        step(1);
        return panel.get();
    }

    // Checks that value, slider, label, preview and hex field agree for all three channels. The
    // hex text is compared as a parsed colour, so "#1a2B3c" and "#1a2b3c" both pass.
    static void expectShows(const ColorAdjustPanel& panel, const Rgb& rgb) {
        const int v[3] = {std::get<0>(rgb), std::get<1>(rgb), std::get<2>(rgb)};
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(panel.getValue(c), v[c]);
            EXPECT_EQ(panel.getSlider(c)->getPercent(), v[c]);
            EXPECT_EQ(panel.getValueLabel(c)->getString(), std::to_string(v[c]));
        }
        const cw::Color3B color(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]),
                                static_cast<uint8_t>(v[2]));
        EXPECT_EQ(panel.getPreview()->getColor(), color);
        EXPECT_EQ(ColorAdjustPanel::parseHex(panel.getHexField()->getString()), color);
    }

    // Stays set from one panel to the next within a test, since show() clears neither this nor the
    // call count.
    std::optional<Rgb> confirmed;
    int calls = 0;
};

TEST_F(ColorAdjustPanelTest, OpensAtTheGivenColourWithSlidersAtTheirEnds) {
    ColorAdjustPanel* panel = show(255, 255, 255);
    ASSERT_NE(panel, nullptr);
    expectShows(*panel, {255, 255, 255});
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(panel->getSlider(c)->getMaxPercent(), 255);
        EXPECT_EQ(panel->getSlider(c)->getTag(), c);
        // The ball stands at the bar's right end.
        const cw::Slider* slider = panel->getSlider(c);
        EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(),
                        slider->getContentSize().width);
    }
    EXPECT_EQ(panel->getTag(), KEY_BACK_PANEL_TAG);
    EXPECT_EQ(panel->getLocalZOrder(), ColorAdjustPanel::PANEL_Z_ORDER);
}

TEST_F(ColorAdjustPanelTest, MinusAndPlusStepByOneAndStopAtTheLimits) {
    struct Case {
        Rgb start;
        int channel;
        bool plus;
        Rgb expected;
    };
    const Case cases[] = {
        {{0, 10, 20}, 0, false, {0, 10, 20}},         // red at 0: minus changes nothing
        {{255, 255, 255}, 2, true, {255, 255, 255}},  // blue at 255: plus changes nothing
        {{255, 255, 255}, 1, false, {255, 254, 255}},
        {{0, 0, 0}, 2, true, {0, 0, 1}},
        {{7, 8, 9}, 0, true, {8, 8, 9}},
    };
    // Each round opens a new panel, because OK closed the one before. All five rounds confirm,
    // including the two where the button changed nothing, hence five calls at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << (c.plus ? " +" : " -"));
        ColorAdjustPanel* panel =
            show(std::get<0>(c.start), std::get<1>(c.start), std::get<2>(c.start));
        ASSERT_NE(panel, nullptr);
        cw::MenuItemSprite* button =
            c.plus ? panel->getAddButton(c.channel) : panel->getSubtractButton(c.channel);
        // The button sounds once even at a limit, where the value stays as it is.
        EXPECT_EQ(soundsDuring([&] { tap(button); }), 1);
        expectShows(*panel, c.expected);
        tap(panel->getOkButton());
        step(1);
        EXPECT_EQ(confirmed, c.expected);
    }
    EXPECT_EQ(calls, 5);
}

TEST_F(ColorAdjustPanelTest, DraggingASliderSetsItsChannel) {
    ColorAdjustPanel* panel = show(100, 100, 100);
    ASSERT_NE(panel, nullptr);
    const cw::Slider* green = panel->getSlider(1);
    const float w = green->getContentSize().width;
    const float h = green->getContentSize().height;
    // The touch starts where 100 of 255 falls along the bar, which is where the ball stands.
    const cw::Vec2 from = green->convertToWorldSpace(cw::Vec2(w * 100.f / 255.f, h / 2.f));
    // A point 50 units before the bar's start must give 0, not a negative value.
    const cw::Vec2 left = green->convertToWorldSpace(cw::Vec2(-50.f, h / 2.f));
    const cw::Vec2 mid = green->convertToWorldSpace(cw::Vec2(w * 0.5f, h / 2.f));
    director->dispatchTouchBegan(1, from);
    director->dispatchTouchMoved(1, left);
    expectShows(*panel, {100, 0, 100});
    director->dispatchTouchMoved(1, mid);
    director->dispatchTouchEnded(1, mid);
    const int half = panel->getValue(1);
    // Half of 255 is 127.5, so rounding either way has to pass.
    EXPECT_NEAR(half, 128, 1);
    expectShows(*panel, {100, half, 100});
    EXPECT_EQ(calls, 0);
}

TEST_F(ColorAdjustPanelTest, OnlyOkHandsTheValuesBack) {
    enum class Way { Ok, Close, BackKey };
    for (Way way : {Way::Ok, Way::Close, Way::BackKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        calls = 0;
        ColorAdjustPanel* panel = show(12, 34, 56);
        ASSERT_NE(panel, nullptr);
        // A tap on a button brings its own sound while the back key handler plays one itself, so
        // each way is expected to give exactly one.
        const int sounds = soundsDuring([&] {
            switch (way) {
                case Way::Ok:
                    tap(panel->getOkButton());
                    break;
                case Way::Close:
                    tap(panel->getCloseButton());
                    break;
                case Way::BackKey:
                    panel->onKeyBackHandle();
                    break;
            }
        });
        // The panel is counted only after another frame has run.
        step(1);
        EXPECT_EQ(sounds, 1);
        EXPECT_EQ(countOnScene<ColorAdjustPanel>(), 0);
        EXPECT_EQ(calls, way == Way::Ok ? 1 : 0);
        if (way == Way::Ok) {
            EXPECT_EQ(confirmed, Rgb(12, 34, 56));
        }
    }
}

TEST_F(ColorAdjustPanelTest, TouchesOutsideTheBoxReachNothingBelow) {
    int below = 0;
    cw::RefPtr<cw::MenuItemSprite> item =
        cw::MenuItemSprite::create(cw::Sprite::createWithSpriteFrameName("square.png"), nullptr,
                                   [&](cw::MenuItem*) { ++below; });
    item->setPosition(100.f, 100.f);
    cw::RefPtr<cw::Menu> menu = cw::Menu::createWithItems({item});
    base->addChild(menu);
    step(1);
    tap(item.get());
    // Shows that the item does react while nothing covers it. Without this the unchanged count
    // further down would prove nothing.
    ASSERT_EQ(below, 1);

    ColorAdjustPanel* panel = show(1, 2, 3);
    ASSERT_NE(panel, nullptr);
    tap(item.get());
    step(1);
    EXPECT_EQ(below, 1);
    expectShows(*panel, {1, 2, 3});
    // A touch outside the box is swallowed but does not close the panel either.
    EXPECT_EQ(countOnScene<ColorAdjustPanel>(), 1);
}

TEST_F(ColorAdjustPanelTest, HexFieldFollowsTheSlidersAndSetsThem) {
    ColorAdjustPanel* panel = show(12, 34, 56);
    ASSERT_NE(panel, nullptr);
    cw::TextField* hex = panel->getHexField();
    // In hex 12 is 0c, 34 is 22 and 56 is 38. One step up in blue then turns 38 into 39.
    EXPECT_EQ(hex->getString(), "#0c2238");
    tap(panel->getAddButton(2));
    EXPECT_EQ(hex->getString(), "#0c2239");

    // Typed a character at a time into the field, as the keyboard sends them.
    auto type = [&](const std::string& text) {
        // Detaching first makes the tap attach the field anew, and attaching empties it. Otherwise
        // the new characters would be added to the text of the case before.
        hex->detachWithIME();
        tap(hex);
        ASSERT_TRUE(hex->isAttached());
        for (char c : text) {
            cw::TextField::dispatchTextInput(std::string(1, c));
        }
    };
    struct Case {
        const char* typed;
        const char* shown;  // in the field afterwards
        Rgb colour;
    };
    // The cases share one panel and their order counts: a text that names no whole colour is
    // expected to leave the colour of the row before. So "#12" still shows 255, 128, 0 from
    // "ff8000".
    const Case cases[] = {
        {"#1a2B3c", "#1a2B3c", {26, 43, 60}},  // either case, kept as typed
        {"ff8000", "ff8000", {255, 128, 0}},   // without "#"
        {"#12", "#12", {255, 128, 0}},         // unfinished: no change yet
        {"12g", "12", {255, 128, 0}},          // "g" refused
        {"#12#", "#12", {255, 128, 0}},        // a second "#" refused
        {"0000007", "000000", {0, 0, 0}},      // a seventh digit refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(hex->getString(), c.shown);
        EXPECT_EQ(panel->getValue(0), std::get<0>(c.colour));
        EXPECT_EQ(panel->getValue(1), std::get<1>(c.colour));
        EXPECT_EQ(panel->getValue(2), std::get<2>(c.colour));
        EXPECT_EQ(panel->getSlider(1)->getPercent(), std::get<1>(c.colour));
    }

    // Left unfinished, the field shows the colour again; OK hands back the typed colour.
    type("abc");
    // The last whole colour typed was "000000", so that is what the field goes back to from "abc".
    hex->detachWithIME();
    EXPECT_EQ(hex->getString(), "#000000");
    type("#C0FFEE");
    // OK is tapped while the field still has the keyboard: a whole colour counts as soon as its
    // last digit is in.
    tap(panel->getOkButton());
    step(1);
    EXPECT_EQ(confirmed, Rgb(0xc0, 0xff, 0xee));
}

TEST_F(ColorAdjustPanelTest, TheBallNeverCoversTheValue) {
    // World rectangle of a node's content.
    auto worldRect = [](const cw::Node* node) {
        // Both corners are converted, so the size on screen includes any scaling of the node or
        // its parents. The minimum and the absolute difference keep the rectangle valid if an axis
        // is flipped.
        const cw::Vec2 a = node->convertToWorldSpace(cw::Vec2(0.f, 0.f));
        const cw::Size s = node->getContentSize();
        const cw::Vec2 b = node->convertToWorldSpace(cw::Vec2(s.width, s.height));
        return cw::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y));
    };
    for (const auto& [w, h] : {std::pair{540, 1170}, std::pair{900, 1200}}) {
        // The window is set before the panel is made, because the panel takes its measures from
        // the visible size while it is being built. The two shapes, one narrow and one much wider,
        // give different proportions.
        open(w, h);
        // At 255 the ball stands at the right end, closest to the value label, and the label has
        // three digits.
        for (int v : {0, 128, 255}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " at " << v);
            ColorAdjustPanel* panel = show(v, v, v);
            ASSERT_NE(panel, nullptr);
            for (int c = 0; c < 3; ++c) {
                const cw::Rect ball = worldRect(panel->getSlider(c)->getSlidBallRenderer());
                const cw::Rect value = worldRect(panel->getValueLabel(c));
                // An empty ball rectangle could pass the comparison below without showing
                // anything.
                ASSERT_GT(ball.size.width, 0.f);
                EXPECT_LE(ball.getMaxX(), value.getMinX()) << c;
                // The value stays inside the panel.
                EXPECT_LE(value.getMaxX(), worldRect(panel->getBox()).getMaxX()) << c;
            }
            // Closes this panel so that the next round does not stack another on top of it.
            panel->onClose();
            step(1);
        }
    }
}

}  // namespace
