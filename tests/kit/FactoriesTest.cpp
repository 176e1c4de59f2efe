// Label and button factories, themed buttons and the animated switch.
#include <algorithm>
#include <cmath>
#include <functional>

#include "UiFixture.h"
#include "data/GameData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/SwitchNode.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"

namespace {

using Factory = std::function<cw::RefPtr<cw::MenuItemSprite>(const std::string& text)>;

// The cast gives null when the tagged child is not a label, so a test can check both the tag and
// the type with one null check. The item still owns the label: the pointer is good as long as the
// item lives. Tests that expect no label call findChildByTag directly.
cw::Label* taggedLabel(const cw::Node* item) {
    return dynamic_cast<cw::Label*>(item->getChildByTag(BUTTON_LABEL_TAG));
}

// Asks the manager anew at each call, so after a change of theme id it must be called again; a
// result kept from before does not follow the change.
cw::RefPtr<ColorThemeData> theme() { return ColorThemeManager::getInstance()->getCurThemeData(); }

}  // namespace

class FactoriesTest : public UiFixture {};

// The expected size is the asked size times the rate of the current language, unless that language
// keeps the size as asked.
TEST_F(FactoriesTest, LabelsUseTheLanguageFontAndScale) {
    struct Case {
        const char* locale;
        float asked;
        float drawn;
    };
    // The ru row gives 32 x 0.9 = 28.8, a size that is not whole: a factory that rounded the
    // scaled size would fail here while the other rows still passed.
    const Case cases[] = {
        {"fr", 40.f, 36.f},   // rate 0.9
        {"en", 40.f, 38.f},   // rate 0.95
        {"ru", 32.f, 28.8f},  // rate 0.9
        {"zh", 50.f, 50.f},   // rate kept at 1
        {"ja", 40.f, 38.f},   // rate 0.95
        {"ko", 40.f, 40.f},   // rate kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Must come before the label is made, as the size is expected to follow the language in
        // force at creation.
        useLanguage(c.locale);
        auto label =
            ZnLabelUtils::createLabelWithFontSizeAndColor("Abc", c.asked, cw::Color4B::WHITE);
        ASSERT_TRUE(label);
        EXPECT_FLOAT_EQ(label->getFontSize(), c.drawn);
        EXPECT_EQ(label->getTextColor(), cw::Color4B::WHITE);
        EXPECT_EQ(label->getHorizontalAlignment(), cw::TextHAlignment::Left);
        EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 0.f);
    }
    // The loop ends on ko; the checks below run with English selected again.
    useLanguage("en");

    const cw::Color4B red{200, 10, 10, 255};
    // Text and outline share one colour, so the two labels differ just in the width asked for: 0
    // must give no outline, 3 an outline of 3.
    auto plain = ZnLabelUtils::createLabelWithSizeColorAndOutline("a", 20.f, red, 0, red);
    auto outlined = ZnLabelUtils::createLabelWithSizeColorAndOutline("a", 20.f, red, 3, red);
    EXPECT_EQ(plain->getTextColor(), red);
    EXPECT_FLOAT_EQ(plain->getOutlineWidth(), 0.f);
    EXPECT_FLOAT_EQ(outlined->getOutlineWidth(), 3.f);
}

// Runs one set of checks over four factories: no label for empty text, the label's tag and string,
// its position as a fraction of the button, and its place in the drawing order.
TEST_F(FactoriesTest, LabelledButtonsTagTheirLabelAtTheGivenFraction) {
    const cw::Color4B ink{10, 20, 30, 255};
    const cw::Color4B edge{1, 2, 3, 255};
    struct Case {
        const char* name;
        // Builds the button under test with the given label text.
        Factory make;
        // Where the label is expected, as fractions of the button's content size.
        cw::Vec2 position;
    };
    // Off centre and different on the two axes, so a label left in the middle or with x and y
    // swapped is caught. On a 400 x 120 button it means x 120, y 84. The first two lambdas hold
    // this value, the ink and the edge by reference, so all three must outlive the table.
    const cw::Vec2 at(0.3f, 0.7f);
    // The last two factories take no position. The plain one centres its label; the one with an
    // icon puts it at 0.65 of the width, x 260 on a 400 wide button, to the right of the icon.
    const Case cases[] = {
        {"scale colour",
         [&](const std::string& t) {
             return ZnButtonUtils::createScaleBtnWithColorAndLabel(
                 "icon_play.png", cw::Color3B::RED, t, 30.f, ink, 2, edge, at);
         },
         at},
        {"nine-slice",
         [&](const std::string& t) {
             return ZnButtonUtils::create9SpriteBtnWithLabel(
                 "round_corner.png", cw::Size(400.f, 120.f), cw::Color3B::RED, cw::Color3B::GREEN,
                 t, 30.f, ink, 2, edge, at);
         },
         at},
        {"normal",
         [](const std::string& t) {
             return GameLogic::createNormalBtn(t, cw::Size(400.f, 120.f), 30.f);
         },
         cw::Vec2(0.5f, 0.5f)},
        {"normal with icon",
         [](const std::string& t) {
             return GameLogic::createNormalBtnWithIcon("icon_play.png", t, cw::Size(400.f, 120.f),
                                                       30.f);
         },
         cw::Vec2(0.65f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty text means no label child at all, not a label with an empty string.
        auto bare = c.make("");
        ASSERT_TRUE(bare);
        EXPECT_EQ(bare->findChildByTag(BUTTON_LABEL_TAG), nullptr);

        auto item = c.make("Go");
        ASSERT_TRUE(item);
        cw::Label* label = taggedLabel(item.get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "Go");
        // Read from the item, not from the table, because the scale button is given no size.
        const cw::Size size = item->getContentSize();
        EXPECT_FLOAT_EQ(label->getPositionX(), size.width * c.position.x);
        EXPECT_FLOAT_EQ(label->getPositionY(), size.height * c.position.y);
        // Over every look: the looks are drawn first.
        const auto& children = item->getChildren();
        // A node that is not among the children gets the index past the end. That is greater than
        // the label's index, so a look that was never added as a child fails the comparison below.
        auto indexOf = [&](const cw::Node* n) {
            return std::find_if(children.begin(), children.end(),
                                [n](const auto& c) { return c.get() == n; }) -
                   children.begin();
        };
        for (const cw::Node* look : {static_cast<cw::Node*>(item->getNormalImage()),
                                     item->getSelectedImage(), item->getDisabledImage()}) {
            // A button may come without one of its looks; a null entry has no place in the order
            // to check.
            if (look != nullptr) {
                EXPECT_LT(indexOf(look), indexOf(label));
            }
        }
    }
    // The label stays where it was put when the button is resized later.
    auto item = GameLogic::createNormalBtn("Go", cw::Size(400.f, 120.f), 30.f);
    item->setContentSize(cw::Size(800.f, 300.f));
    // Half of the 400 the button was created with. A label that followed the new size would sit at
    // 400.
    EXPECT_FLOAT_EQ(taggedLabel(item.get())->getPositionX(), 200.f);
}

// The disabled picture is optional: an empty name leaves that look null, and the button then goes
// on showing its normal look when disabled.
TEST_F(FactoriesTest, PictureButtonsHaveADisabledLookOnlyWhenNamed) {
    struct Case {
        const char* name;
        // Takes the name of the disabled picture; empty means none.
        std::function<cw::RefPtr<cw::MenuItemSprite>(const std::string&)> make;
    };
    const Case cases[] = {
        {"icon",
         [](const std::string& d) {
             return ZnButtonUtils::createIconBtn("icon_play.png", "icon_pause.png", d);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto without = c.make("");
        ASSERT_TRUE(without);
        EXPECT_EQ(without->getDisabledImage(), nullptr);
        // With no disabled look to switch to, the shown image must fall back to the normal one
        // instead of becoming null.
        without->setEnabled(false);
        EXPECT_EQ(without->getShownImage(), without->getNormalImage());

        auto with = c.make("icon_locked.png");
        ASSERT_TRUE(with);
        ASSERT_NE(with->getDisabledImage(), nullptr);
        with->setEnabled(false);
        EXPECT_EQ(with->getShownImage(), with->getDisabledImage());
    }
    // A picture missing from the sheet makes no button.
    EXPECT_FALSE(ZnButtonUtils::createIconBtn("no_such_picture.png", "icon_pause.png", ""));
    // A missing icon leaves the button with its three looks and its label.
    auto noIcon = GameLogic::createNormalBtnWithIcon("no_such.png", "a", cw::Size(300, 100), 30);
    ASSERT_TRUE(noIcon);
    // Three looks and the label. The icon would be a direct child as well, so an empty sprite
    // added for the missing picture would make five.
    EXPECT_EQ(noIcon->getChildrenCount(), 4u);
}

// Compares the ways the factories mark a pressed or disabled button: by scale, by a smaller
// stretched size, or by colour alone.
TEST_F(FactoriesTest, PressedAndDisabledLooks) {
    // Scale buttons: the same picture at 90 %, moved by 5 % so it stays centred.
    auto scale = ZnButtonUtils::createScaleBtnWithColor("icon_play.png", cw::Color3B::RED,
                                                        cw::Color3B::BLUE);
    ASSERT_TRUE(scale);
    const cw::Size size = scale->getContentSize();
    cw::Node* pressed = scale->getSelectedImage();
    EXPECT_FLOAT_EQ(pressed->getScale(), 0.9f);
    // The offset is half of what the scale takes away: (1 - 0.9) / 2 = 0.05. A picture 200 wide is
    // drawn 180 wide from x 10 to x 190, so its middle stays at 100.
    EXPECT_FLOAT_EQ(pressed->getPositionX(), 0.05f * size.width);
    EXPECT_FLOAT_EQ(pressed->getPositionY(), 0.05f * size.height);
    // The box includes scale and position, so this checks the centring itself, whatever offset and
    // anchor produce it.
    const cw::Rect shown = pressed->getBoundingBox();
    EXPECT_NEAR(shown.getMidX(), size.width / 2.f, 1e-3);
    EXPECT_NEAR(shown.getMidY(), size.height / 2.f, 1e-3);
    EXPECT_EQ(scale->getNormalImage()->getColor(), cw::Color3B::RED);
    EXPECT_EQ(pressed->getColor(), cw::Color3B::RED);
    EXPECT_EQ(scale->getDisabledImage()->getColor(), cw::Color3B::BLUE);

    auto labelled = ZnButtonUtils::createScaleBtnWithColorAndLabel(
        "icon_play.png", cw::Color3B::RED, "x", 20.f, cw::Color4B::WHITE, 0, cw::Color4B::BLACK,
        cw::Vec2(0.5f, 0.5f));
    // This factory takes no disabled colour; the grey is its own choice.
    EXPECT_EQ(labelled->getDisabledImage()->getColor(), cw::Color3B(180, 180, 180));

    // Nine-slice buttons: every look stretched to the size; the labelled one greys out.
    const cw::Size want(500.f, 140.f);
    // Three different colours, so a factory that mixed up the looks would be noticed.
    auto nine = ZnButtonUtils::create9SpriteBtn("round_corner.png", want, cw::Color3B::RED,
                                                cw::Color3B::GREEN, cw::Color3B::BLUE);
    for (cw::Node* look :
         {nine->getNormalImage(), nine->getSelectedImage(), nine->getDisabledImage()}) {
        // Also stops the test when a look is null, before the next line uses it.
        ASSERT_NE(dynamic_cast<cw::Scale9Sprite*>(look), nullptr);
        EXPECT_EQ(look->getContentSize(), want);
    }
    EXPECT_EQ(nine->getSelectedImage()->getColor(), cw::Color3B::GREEN);
    EXPECT_EQ(nine->getDisabledImage()->getColor(), cw::Color3B::BLUE);
    auto nineLabel = ZnButtonUtils::create9SpriteBtnWithLabel(
        "round_corner.png", want, cw::Color3B::RED, cw::Color3B::GREEN, "x", 20.f,
        cw::Color4B::WHITE, 0, cw::Color4B::BLACK, cw::Vec2(0.5f, 0.5f));
    // The labelled variant is given a normal and a pressed colour but no disabled one, and falls
    // back to the shared grey.
    EXPECT_EQ(nineLabel->getDisabledImage()->getColor(), ZnButtonUtils::ENGINE_GREY);

    // The themed nine-slice button shrinks its pressed look to 90 %, centred.
    auto num = GameLogic::createScale9BtnWithLabel("round_corner.png", want, cw::Color3B::RED,
                                                   cw::Color3B::BLUE, "7", 40, cw::Color4B::WHITE);
    cw::Node* down = num->getSelectedImage();
    // Here the size itself shrinks, not the scale, which keeps the slices in proportion to the
    // stretched look: 500 x 0.9 = 450 and 140 x 0.9 = 126. The offsets are half of the rest, (500
    // - 450) / 2 = 25 and (140 - 126) / 2 = 7.
    EXPECT_EQ(down->getContentSize(), cw::Size(450.f, 126.f));
    EXPECT_FLOAT_EQ(down->getPositionX(), 25.f);
    EXPECT_FLOAT_EQ(down->getPositionY(), 7.f);
    EXPECT_EQ(num->getDisabledImage()->getColor(), cw::Color3B::BLUE);
    // This label carries no tag, as checked below, so it is found as the last child, the one drawn
    // on top. Adding a child after the label in the factory would break this lookup.
    auto* numLabel = dynamic_cast<cw::Label*>(num->getChildren().back().get());
    ASSERT_NE(numLabel, nullptr);
    EXPECT_EQ(numLabel->getTag(), cw::Node::INVALID_TAG);
    EXPECT_FLOAT_EQ(numLabel->getOutlineWidth(), 0.f);

    // The text button is the label itself.
    auto text = ZnButtonUtils::createLabelBtn("Tap", 30.f, cw::Color4B::RED, 2, cw::Color4B::BLACK);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "Tap");
}

// Colours are compared with the theme object, not with literal values, so a change to a theme's
// palette does not touch this test.
TEST_F(FactoriesTest, ThemedButtonsTakeTheCurrentThemesColours) {
    for (int themeId : {0, 1}) {
        SCOPED_TRACE(themeId);
        // The theme has to be set before the buttons are made, since their colours are checked as
        // created.
        GameData::getInstance()->setThemeId(themeId);
        cw::RefPtr<ColorThemeData> t = theme();
        // Makes sure the manager has really switched; otherwise both rounds could pass against the
        // same theme.
        ASSERT_EQ(t->getThemeId(), themeId);

        auto normal = GameLogic::createNormalBtn("OK", cw::Size(400.f, 120.f), 50.f);
        EXPECT_EQ(normal->getNormalImage()->getColor(), t->getBtnNorColor());
        EXPECT_EQ(normal->getSelectedImage()->getColor(), t->getBtnDowColor());
        // Normal buttons grey out with the shared grey, while the number buttons below use the
        // theme's own disabled colour.
        EXPECT_EQ(normal->getDisabledImage()->getColor(), ZnButtonUtils::ENGINE_GREY);
        cw::Label* label = taggedLabel(normal.get());
        EXPECT_EQ(label->getTextColor(), t->getBtnStrFontColor());
        EXPECT_FLOAT_EQ(label->getOutlineWidth(), 2.f);

        auto num = GameLogic::createNumBtn("5", cw::Size(100.f, 100.f), 0.75f);
        EXPECT_EQ(num->getNormalImage()->getColor(), t->getBtnNorColor());
        EXPECT_EQ(num->getDisabledImage()->getColor(), t->getBtnDisColor());

        // A toggle of two buttons: item 0 is the unselected face and item 1 the selected one, and
        // it starts on item 0.
        auto note = GameLogic::createNoteBtn("5", cw::Size(100.f, 100.f), 1.f);
        ASSERT_EQ(note->getSubItems().size(), 2u);
        EXPECT_EQ(note->getSelectedIndex(), 0u);
        auto* off = dynamic_cast<cw::MenuItemSprite*>(note->getSubItems()[0].get());
        auto* on = dynamic_cast<cw::MenuItemSprite*>(note->getSubItems()[1].get());
        EXPECT_EQ(off->getNormalImage()->getColor(), t->getToggleBtnNorColor());
        EXPECT_EQ(on->getNormalImage()->getColor(), t->getToggleBtnSelectColor());
        EXPECT_EQ(off->getDisabledImage()->getColor(), ZnButtonUtils::ENGINE_GREY);
        // The number is untagged here too, so it is taken as the last child.
        EXPECT_EQ(dynamic_cast<cw::Label*>(on->getChildren().back().get())->getTextColor(),
                  t->getToggleBtnSelectFontColor());

        auto icon = GameLogic::createIconBtn("icon_help.png", "btn_ok");
        EXPECT_EQ(icon->getNormalImage()->getColor(), t->getBtnNorColor());
    }
}

// Covers the size rule for numbers, then the caption under an icon button and the area in which it
// takes taps, and last the size and place of an icon inside a button.
TEST_F(FactoriesTest, NumberFontSizesAreTruncatedAndIconButtonsLabelBelow) {
    struct Case {
        float scale;
        int fontSize;
    };
    // The size is 46 times the scale with the fraction cut off: 0.75 gives 34.5 and so 34, 1.3
    // gives 59.8 and so 59. Rounding would give 60 in the last row.
    for (const Case& c : {Case{0.75f, 34}, Case{1.f, 46}, Case{0.5f, 23}, Case{1.3f, 59}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(GameLogic::numberFontSize(c.scale), c.fontSize);
        auto num = GameLogic::createNumBtn("5", cw::Size(100.f, 100.f), c.scale);
        auto* label = dynamic_cast<cw::Label*>(num->getChildren().back().get());
        ASSERT_NE(label, nullptr);
        // The language rate, 0.95 for English, is applied after the cut and its result is not cut
        // again: a scale of 0.75 is drawn at 34 x 0.95 = 32.3.
        EXPECT_FLOAT_EQ(label->getFontSize(), static_cast<float>(c.fontSize) * 0.95f);
    }

    auto bare = GameLogic::createIconBtn("icon_help.png", "");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->findChildByTag(BUTTON_LABEL_TAG), nullptr);
    // The second argument is a text key, not the caption: btn_ok is looked up and shows as OK in
    // English. An empty key, as above, makes no caption.
    auto icon = GameLogic::createIconBtn("icon_help.png", "btn_ok");
    cw::Label* label = taggedLabel(icon.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "OK");
    // The caption hangs below the picture, plain, in the screen's text colour (the panel's
    // on a panel), and a tap on it is a tap on the button.
    EXPECT_FLOAT_EQ(label->getPositionY(), 0.f);
    // With the top middle as anchor and y at 0, the text starts at the button's lower edge and
    // lies wholly outside its content box. That is why taps on it need a check of their own.
    EXPECT_EQ(label->getAnchorPoint(), cw::Vec2::ANCHOR_MIDDLE_TOP);
    EXPECT_EQ(label->getOutlineWidth(), 0.f);
    auto theme = ColorThemeManager::getInstance()->getCurThemeData();
    EXPECT_EQ(label->getTextColor(), theme->getLayerInfoFontColor());
    // The temporary button lives to the end of the full expression, so its label is still there
    // when the colour is read.
    EXPECT_EQ(taggedLabel(GameLogic::createIconBtn("icon_help.png", "btn_ok", true).get())
                  ->getTextColor(),
              theme->getPanelInfoFontColor());
    int taps = 0;
    icon->setCallback([&taps](cw::MenuItem*) { ++taps; });
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    menu->addItem(icon);
    menu->setPosition(0.f, 0.f);
    icon->setPosition(300.f, 600.f);
    // The taps go through the scene, so the button has to sit in a menu of the running scene
    // before the first one.
    runPlainScene()->addChild(menu);
    step();
    // The box is in the icon's coordinates, the label's parent, so the points below are converted
    // through the icon and not through the label.
    const cw::Rect caption = label->getBoundingBox();
    tap(icon->convertToWorldSpace(cw::Vec2(caption.getMidX(), caption.getMidY())));
    // Two units inside the lower left corner: the whole box of the caption must respond, not just
    // its middle.
    tap(icon->convertToWorldSpace(cw::Vec2(caption.getMinX() + 2.f, caption.getMinY() + 2.f)));
    EXPECT_EQ(taps, 2);
    tap(icon->convertToWorldSpace(cw::Vec2(caption.getMidX(), caption.getMinY() - 8.f)));
    EXPECT_EQ(taps, 2);  // below the caption: not the button

    // Item 0 shows the first text and picture, item 1 the second; the toggle starts on item 0.
    auto sound = GameLogic::createSoundBtn("On", "Off", "sound_on.png", "sound_off.png");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->getSelectedIndex(), 0u);
    EXPECT_EQ(taggedLabel(sound->getSubItems()[1].get())->getString(), "Off");
    EXPECT_FLOAT_EQ(taggedLabel(sound->getSubItems()[0].get())->getPositionY(), 0.f);
    menu->addItem(sound);
    sound->setPosition(700.f, 600.f);
    step();
    cw::Label* on = taggedLabel(sound->getSubItems()[0].get());
    // This point is in the label's own space, so it is the middle of its content size, converted
    // through the label itself.
    tap(on->convertToWorldSpace(
        cw::Vec2(on->getContentSize().width / 2.f, on->getContentSize().height / 2.f)));
    EXPECT_EQ(sound->getSelectedIndex(), 1u);  // the caption's tap toggled it

    // A tall icon is shrunk to 0.8 of the button's height, a small one is left alone.
    for (float height : {40.f, 400.f}) {
        auto item = GameLogic::createNormalBtnWithIcon("icon_play.png", "Play",
                                                       cw::Size(500.f, height), 30.f);
        // The icon is found by elimination: a sprite that is neither the normal look nor the
        // tagged label. Should several children match, the last one is kept.
        cw::Sprite* iconSprite = nullptr;
        for (const auto& child : item->getChildren()) {
            auto* s = dynamic_cast<cw::Sprite*>(child.get());
            if (s != nullptr && s != item->getNormalImage() &&
                child->getTag() != BUTTON_LABEL_TAG) {
                iconSprite = s;
            }
        }
        ASSERT_NE(iconSprite, nullptr);
        const float iconHeight = iconSprite->getContentSize().height;
        // The scale is capped at 1, so an icon is not enlarged. For an icon 64 high, a button of
        // 40 allows 32 and gives 0.5; a button of 400 allows 320, and the cap leaves it at 1.
        const float expected = std::min(1.f, 0.8f * height / iconHeight);
        EXPECT_FLOAT_EQ(iconSprite->getScale(), expected);
        // A fifth of the 500 width, the same for both heights.
        EXPECT_FLOAT_EQ(iconSprite->getPositionX(), 100.f);
        EXPECT_FLOAT_EQ(iconSprite->getPositionY(), height / 2.f);
    }
}

// Both faces are checked through the toggle's items, without tapping: item 0 is off, item 1 is on.
TEST_F(FactoriesTest, SwitchButtonShowsOffUntilItemOneIsSelected) {
    auto toggle = GameLogic::createSwitchBtn();
    ASSERT_TRUE(toggle);
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    struct Face {
        size_t index;
        // Position of the knob's x as a share of the background's width. The two shares add up to
        // 1, so the knob sits equally far from either end: 28 and 72 on a background 100 wide.
        float knobShare;
        cw::Color3B color;
    };
    const Face faces[] = {{0, 0.28f, theme()->getSwitchBtnOffColor()},
                          {1, 0.72f, theme()->getSwitchBtnOnColor()}};
    for (const Face& f : faces) {
        auto* item = dynamic_cast<cw::MenuItemSprite*>(toggle->getSubItems()[f.index].get());
        ASSERT_NE(item, nullptr);
        // The faces have no pressed or disabled look; the normal image carries all that is drawn.
        EXPECT_EQ(item->getSelectedImage(), nullptr);
        EXPECT_EQ(item->getDisabledImage(), nullptr);
        cw::Node* bg = item->getNormalImage();
        EXPECT_EQ(bg->getColor(), f.color);
        // The knob must be the background's sole child, which also makes taking the front child
        // below valid.
        ASSERT_EQ(bg->getChildrenCount(), 1u);
        cw::Node* knob = bg->getChildren().front().get();
        EXPECT_FLOAT_EQ(knob->getPositionX(), f.knobShare * bg->getContentSize().width);
        EXPECT_FLOAT_EQ(knob->getPositionY(), 0.5f * bg->getContentSize().height);
        EXPECT_EQ(knob->getColor(), cw::Color3B::WHITE);
    }
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems()[0].get());
}

// The state and the colour change at once while the knob follows over six steps, so the checks
// separate what holds right after the call from what holds at the end of the slide.
TEST_F(FactoriesTest, SwitchNodeSlidesItsKnobInATenthOfASecond) {
    cw::Scene* scene = runPlainScene();
    auto node = SwitchNode::create();
    ASSERT_TRUE(node);
    scene->addChild(node);
    step();
    cw::Sprite* knob = node->getKnob();
    EXPECT_TRUE(node->isSwitchOn());
    EXPECT_EQ(node->getBackground()->getColor(), theme()->getSwitchBtnOnColor());
    // A new switch is on and its knob already rests there, with no opening slide.
    EXPECT_EQ(knob->getPosition(), node->getOnPosition());
    const float width = node->getBackground()->getContentSize().width;
    EXPECT_FLOAT_EQ(node->getOnPosition().x, 0.72f * width);
    EXPECT_FLOAT_EQ(node->getOffPosition().x, 0.28f * width);

    node->setSwitchState(true);
    // Setting the state it already has must not start a slide.
    EXPECT_EQ(knob->getNumberOfRunningActions(), 0u);

    node->setSwitchState(false);
    EXPECT_FALSE(node->isSwitchOn());
    EXPECT_EQ(node->getBackground()->getColor(), theme()->getSwitchBtnOffColor());
    step(3);  // half way
    // Strict comparisons: the knob must have left the on side without having reached the off side.
    EXPECT_LT(knob->getPositionX(), node->getOnPosition().x);
    EXPECT_GT(knob->getPositionX(), node->getOffPosition().x);
    step(3);
    EXPECT_NEAR(knob->getPositionX(), node->getOffPosition().x, 1e-3);
    // The finished slide must be gone from the knob, not just have stopped moving it.
    EXPECT_EQ(knob->getNumberOfRunningActions(), 0u);

    // Switching back mid-way starts from where the knob is and ends on the on side.
    node->setSwitchState(true);
    // Two of the six steps, so the knob is still between the ends when the state flips twice.
    step(2);
    node->setSwitchState(false);
    node->setSwitchState(true);
    // The slide in progress is replaced, not joined by another. Two left running would pull the
    // knob to opposite ends.
    EXPECT_EQ(knob->getNumberOfRunningActions(), 1u);
    // Six steps counted from the last call are enough, although the knob did not start from the
    // off side.
    step(6);
    EXPECT_NEAR(knob->getPositionX(), node->getOnPosition().x, 1e-3);
    EXPECT_EQ(node->getBackground()->getColor(), theme()->getSwitchBtnOnColor());
}

// The lowest counted edge decides: a visible child with a size, and the node itself when asked.
// The node goes up by the distance from that edge to the bottom, or stays put when nothing is
// below it.
TEST_F(FactoriesTest, KeepAboveRaisesANodeByWhatReachesBelowTheBottom) {
    // A 50 x 50 node at y 100 holding a 20 x 20 child at `childY`; the bottom is y 80.
    struct Case {
        float nodeY;
        float childY;
        bool childHidden;
        bool childEmpty;  // no size: not counted
        bool withSelf;
        // The bottom, 80, less the lowest counted edge, or 0 if that is negative. In the first row
        // the child's edge is at 100 - 40 = 60, so 20; where the node itself counts at 50, it is
        // 30.
        float raisedBy;
    };
    const Case cases[] = {
        {100.f, -40.f, false, false, false, 20.f},  // the child hangs 20 below
        {100.f, -40.f, false, false, true, 20.f},
        {100.f, 0.f, false, false, false, 0.f},   // nothing below: left alone
        {100.f, -40.f, true, false, false, 0.f},  // hidden children do not count
        {100.f, -40.f, false, true, false, 0.f},  // nor do children without a size
        {50.f, 10.f, false, false, false, 20.f},  // the child at 60
        {50.f, 60.f, false, false, true, 30.f},   // the node itself at 50
        {50.f, 60.f, false, false, false, 0.f},   // ... counted only when asked
    };
    cw::Scene* scene = runPlainScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodeY) + " " + std::to_string(c.childY));
        cw::RefPtr<cw::Node> node = cw::Node::create();
        // With both anchors at the bottom left, the y values in the table are lower edges and can
        // be added directly: node at 50 plus child at 10 is 60.
        node->setAnchorPoint(cw::Vec2::ANCHOR_BOTTOM_LEFT);
        node->setContentSize(cw::Size(50.f, 50.f));
        node->setPosition(10.f, c.nodeY);
        cw::RefPtr<cw::Node> child = cw::Node::create();
        child->setAnchorPoint(cw::Vec2::ANCHOR_BOTTOM_LEFT);
        // The empty child keeps its width and loses just its height, so one zero side is enough
        // for it not to count.
        child->setContentSize(c.childEmpty ? cw::Size(20.f, 0.f) : cw::Size(20.f, 20.f));
        child->setPosition(0.f, c.childY);
        child->setVisible(!c.childHidden);
        node->addChild(child);
        scene->addChild(node);
        GameLogic::keepAbove(node.get(), 80.f, c.withSelf);
        EXPECT_FLOAT_EQ(node->getPositionY(), c.nodeY + c.raisedBy);
        // Leaves the scene empty for the next row.
        node->removeFromParent();
    }
}
