// One scene with every widget, driven by touches and stepped frames, written as a PNG
// (build folder, widget_gallery.png) for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "WidgetFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"

using cw::Color3B;
using cw::Color4B;
using cw::Label;
using cw::RefPtr;
using cw::Scale9Sprite;
using cw::Size;
using cw::Vec2;

namespace {

using WidgetScreenshotTest = WidgetFixture;

// A rounded rectangle stretched to the given size and tinted. The picture is asked for by frame
// name, so the sprite sheet has to be loaded before this is called.
RefPtr<Scale9Sprite> panel(const Size& size, const Color3B& color) {
    auto s = Scale9Sprite::createWithSpriteFrameName("round_corner.png");
    s->setPreferredSize(size);
    s->setColor(color);
    return s;
}

RefPtr<Label> text(const std::string& s, float size, const Color4B& color) {
    auto l = Label::createWithTTF(s, "fonts/font_fzcyt.otf", size);
    l->setTextColor(color);
    return l;
}

// A switch look: the background tinted, the knob at 28 % or 72 % of its width.
RefPtr<cw::MenuItem> switchItem(bool on) {
    auto bg = cw::Sprite::createWithSpriteFrameName("switch_bg.png");
    bg->setColor(on ? Color3B(76, 175, 80) : Color3B(170, 170, 170));
    auto knob = cw::Sprite::createWithSpriteFrameName("switch_point.png");
    const Size s = bg->getContentSize();
    // The knob becomes a child of the background, so its place is given in the background's own
    // units: on one 100 wide it sits at 72 when on and at 28 when off.
    knob->setPosition(s.width * (on ? 0.72f : 0.28f), s.height * 0.5f);
    bg->addChild(knob);
    return cw::MenuItemSprite::create(bg, nullptr);
}

}  // namespace

// Builds all widgets, runs one frame, sends the input, and checks the resulting state before the
// picture is taken. A widget that ignores its touches therefore fails a check, and nobody has to
// spot it in the image.
TEST_F(WidgetScreenshotTest, GalleryOfWidgets) {
    // Has to come first: the panels, switches and slider below name their pictures by frame.
    ASSERT_TRUE(cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist"));
    const Size win = director->getVisibleSize();
    const Color4B ink(40, 40, 60, 255);
    // Added before everything else, so that it lies behind the widgets.
    scene->addChild(cw::LayerColor::create({235, 238, 244, 255}));

    auto title = text("Widgets", 96.f, ink);
    title->setPosition(win.width * 0.5f, win.height * 0.95f);
    scene->addChild(title);

    // Page view: three pages, swiped to the second.
    auto pages = cw::PageView::create({win.width, 560.f});
    pages->setPosition(0.f, win.height * 0.70f);
    const Color3B pageColors[] = {{72, 133, 237}, {219, 50, 54}, {60, 186, 84}};
    for (int i = 0; i < 3; ++i) {
        auto page = cw::Node::create();
        page->setContentSize(pages->getContentSize());
        auto body = panel({win.width * 0.8f, 440.f}, pageColors[i]);
        // The panel is 440 high and centred at 300, so it covers 80 to 520 of the 560 units and
        // leaves the strip below it free for the page indicator.
        body->setPosition(win.width * 0.5f, 300.f);
        page->addChild(body);
        auto label = text("Page " + std::to_string(i + 1), 72.f, Color4B::WHITE);
        label->setPosition(win.width * 0.5f, 300.f);
        page->addChild(label);
        pages->addPage(page);
    }
    // As a fraction of the view: 0.04 of 560 is about 22 units above the lower edge, below the
    // panels.
    pages->setIndicatorPositionAsAnchorPoint({0.5f, 0.04f});
    pages->setIndicatorIndexNodesColor({166, 166, 166});
    pages->setIndicatorSelectedIndexColor({72, 133, 237});
    scene->addChild(pages);

    // Scroll view: twelve rows, scrolled by a drag.
    auto scroll = cw::ScrollView::create({win.width * 0.9f, 520.f});
    scroll->setPosition(win.width * 0.05f, win.height * 0.45f);
    // The content is 1560 high in a view of 520, so 1040 units are left to scroll.
    scroll->setInnerContainerSize({win.width * 0.9f, 12 * 130.f});
    for (int i = 0; i < 12; ++i) {
        auto row = panel({win.width * 0.86f, 110.f},
                         i % 2 ? Color3B(255, 255, 255) : Color3B(220, 228, 245));
        // y grows upwards, so rows are placed from the top down: the first is centred at 1560 - 65
        // = 1495 and the twelfth at 65. Rows of 110 at a distance of 130 leave gaps of 20.
        row->setPosition(win.width * 0.45f, 12 * 130.f - 65.f - i * 130.f);
        auto label = text("Row " + std::to_string(i + 1), 48.f, ink);
        label->setPosition(row->getContentSize().width * 0.5f, 55.f);
        row->addChild(label);
        scroll->addContentChild(row);
    }
    // Larger than the view by 12 both ways and centred on it, which leaves a border of 6 on each
    // side. It is added before the scroll view so that it lies behind the rows.
    auto frame = panel({win.width * 0.9f + 12.f, 532.f}, {150, 150, 170});
    frame->setPosition(win.width * 0.5f, win.height * 0.45f + 260.f);
    scene->addChild(frame);
    scene->addChild(scroll);

    // Slider at 180 of 255, progress tinted red.
    auto slider =
        cw::Slider::create("slide_bg.png", "slide_icon.png", "slide_icon.png", "", "slide_bar.png");
    ASSERT_TRUE(slider);
    // The percent value now runs from 0 to 255, which is why the drag below works in parts of 255.
    slider->setMaxPercent(255);
    slider->setPosition(win.width * 0.5f, win.height * 0.38f);
    slider->getBarRenderer()->setColor({20, 20, 20});
    slider->getProgressBarRenderer()->setColor({219, 50, 54});
    slider->getSlidBallNormalRenderer()->setColor({72, 133, 237});
    slider->getSlidBallPressedRenderer()->setColor({72, 133, 237});
    scene->addChild(slider);

    // Text field in a white box.
    auto box = Scale9Sprite::createWithSpriteFrameName("square.png");
    box->setPreferredSize({700.f, 110.f});
    box->setPosition(win.width * 0.5f, win.height * 0.31f);
    scene->addChild(box);
    auto field = cw::TextField::create("theme name", "fonts/font_fzcyt.otf", 44.f);
    field->setContentSize({700.f, 110.f});
    field->setPosition(win.width * 0.5f, win.height * 0.31f);
    field->setTextColor(Color4B::BLACK);
    field->setPlaceHolderColor({150, 150, 150, 255});
    field->setMaxLengthEnabled(true);
    field->setMaxLength(12);
    field->setCursorEnabled(true);
    scene->addChild(field);

    // A menu of two switch toggles, the second switched on by a tap.
    auto menu = cw::Menu::create();
    auto first = cw::MenuItemToggle::createWithCallback({}, {switchItem(false), switchItem(true)});
    auto second = cw::MenuItemToggle::createWithCallback({}, {switchItem(false), switchItem(true)});
    menu->addItem(first);
    menu->addItem(second);
    menu->alignItemsHorizontallyWithPadding(120.f);
    menu->setPosition(win.width * 0.5f, win.height * 0.24f);
    scene->addChild(menu);

    step(1);

    // Input: swipe the pages, drag the list, slide, type, tap the second switch.
    drag({1000.f, win.height * 0.70f + 280.f}, {300.f, win.height * 0.70f + 280.f}, 12);
    // Pulls the content up by 300 of its 1040 units, about 29 %, so the check for more than 10 has
    // room to spare. The finger rests for five frames before it lifts.
    drag({500.f, win.height * 0.45f + 100.f}, {500.f, win.height * 0.45f + 400.f}, 10, 5);
    // The left end of the slider at half its height, turned into world coordinates because touches
    // are sent in those.
    const Vec2 sliderStart =
        slider->convertToWorldSpace({0.f, slider->getContentSize().height * 0.5f});
    // Ends at 180/255 of the width, so the slider has to read exactly 180.
    drag(sliderStart, sliderStart + Vec2(slider->getContentSize().width * 180.f / 255.f, 0.f), 8);
    // The field has to be tapped before the text is sent, since the static dispatchTextInput names
    // no receiver. Its position can serve as the touch point because it is a direct child of the
    // scene.
    tap(field->getPosition());
    cw::TextField::dispatchTextInput("Cellwright 数独!!");
    // The toggle's position is relative to the menu, so it needs converting first.
    tap(menu->convertToWorldSpace(second->getPosition()));
    // Gives movement that the swipe and the drag started time to run out before the state is read.
    step(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_GT(scroll->getScrolledPercentVertical(), 10.f);
    EXPECT_EQ(slider->getPercent(), 180);
    // The limit of 12 counts characters and not bytes: ten letters, a space and one Chinese
    // character of three bytes fit, and the rest is cut.
    EXPECT_EQ(field->getString(), "Cellwright 数");
    EXPECT_EQ(second->getSelectedIndex(), 1u);

    // The burst, a few frames in.
    auto burst = cw::ParticleSystem::create("particles/explode_effect.plist");
    ASSERT_TRUE(burst);
    // A fixed seed, set before any frame runs, keeps the burst the same from run to run.
    burst->setSeed(3);
    burst->setPosition(win.width * 0.5f, win.height * 0.16f);
    scene->addChild(burst);
    // Particles need some frames to appear and spread before the picture is taken.
    step(10);

    const std::string path = std::string(CW_BINARY_DIR) + "/widget_gallery.png";
    ASSERT_TRUE(director->saveScreenshot(path));
    // Only the file's existence is checked; the picture is not compared with another.
    EXPECT_TRUE(cw::FileUtils::getInstance()->isFileExist(path));
}
