// Toasts, the confirmation panel, the touch blocker and the privacy panel on a running
// scene, with the clock stepped by hand.
#include <string>

#include "UiFixture.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/ForbidTouchPanel.h"
#include "kit/GameLogic.h"
#include "kit/MessageToast.h"
#include "kit/ToastManager.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnTextManager.h"
#include "shell/BaseLayer.h"

namespace {

// A full-screen layer with one big button at its centre that counts its taps.
class TapLayer : public BaseLayer {
public:
    // Builds in two steps, as init() can fail: the layer is handed out only if init() returned
    // true, otherwise the caller gets nullptr.
    static cw::RefPtr<TapLayer> create() {
        auto layer = cw::makeRef<TapLayer>();
        return layer->init() ? layer : nullptr;
    }
    // The base layer is set up first, because the button takes its size and place from
    // getContentSize(). The button spans the whole layer, so a tap at corner() counts just as one
    // at centre() does.
    bool init() override {
        if (!BaseLayer::init()) {
            return false;
        }
        // Turned on so that the back key test can expect layerBacks to stay 0 while a panel is
        // open on top of a layer that has the key enabled.
        isKeyBackEnabled = true;
        const cw::Size size = getContentSize();
        button = GameLogic::createNormalBtn("tap", cw::Size(size.width, size.height), 40.f);
        button->setPosition(size.width / 2.f, size.height / 2.f);
        // Captures a bare this: the layer already holds the button, so an owning pointer here
        // would make a reference cycle and neither would be freed.
        button->setCallback([this](cw::MenuItem*) { ++taps; });
        auto menu = cw::Menu::create();
        menu->addItem(button);
        addChild(menu);
        return true;
    }
    void onLayerKeyBack() override { ++layerBacks; }

    cw::RefPtr<cw::MenuItemSprite> button;
    // Grows for the whole life of the layer. A test that taps in a loop has to set it back to 0
    // itself before it checks a count.
    int taps = 0;
    int layerBacks = 0;
};

}  // namespace

// GoogleTest builds a new fixture object for each test, so every test starts with its own scene, a
// new TapLayer with both counters at 0, and a window size read after the first frame.
class PanelsTest : public UiFixture {
protected:
    // The order matters: the base fixture comes first, then the running scene, then the layer in
    // it. One frame runs before win is read.
    void SetUp() override {
        UiFixture::SetUp();
        scene = runPlainScene();
        layer = TapLayer::create();
        scene->addChild(layer);
        step();
        win = director->getVisibleSize();
    }
    // Uses win as it was at the end of SetUp(). A test that changes the frame size must read the
    // visible size again instead of calling this.
    cw::Vec2 centre() const { return cw::Vec2(win.width / 2.f, win.height / 2.f); }
    // Lies outside a centred body of 900 by 675 once the window is wider than 940 or taller than
    // 715: at a width of 1125 the body starts at x = 112.5.
    cw::Vec2 corner() const { return cw::Vec2(20.f, 20.f); }

    // Not owned by the fixture, so it must not be used after the director has ended.
    cw::Scene* scene = nullptr;
    cw::RefPtr<TapLayer> layer;
    cw::Size win;
};

TEST_F(PanelsTest, ToastsWrapAtSixtyPercentOverABlackBacking) {
    struct Case {
        std::string text;
        bool wraps;
    };
    const Case cases[] = {
        {"Nothing to undo.", false},
        {"The video could not be played to the end. Please try again later, once the network "
         "is back and the device has a moment to spare.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case expects its log line exactly once, so lines from earlier work are dropped
        // first.
        logLines.clear();
        ToastManager::showToast(c.text, 3.f);
        auto toasts = sceneChildren<MessageToast>();
        ASSERT_FALSE(toasts.empty());
        // The newest toast is the last one. No time passes in this loop, so in the second case the
        // first toast is still in the scene, in front of it in the list.
        MessageToast* toast = toasts.back();
        EXPECT_EQ(toast->getLocalZOrder(), ToastManager::TOAST_Z_ORDER);
        EXPECT_EQ(toast->getPosition(), centre());
        EXPECT_FLOAT_EQ(toast->getDuration(), 3.f);
        cw::Label* label = toast->getLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getTextColor(), cw::Color4B::WHITE);
        EXPECT_FLOAT_EQ(label->getFontSize(), 42.f * 0.95f);
        const cw::Size size = label->getContentSize();
        // Wrapped text takes exactly the width limit and is more than two font sizes high. A
        // single line stays under both marks; with a font size of 39.9 the height mark is 79.8.
        if (c.wraps) {
            EXPECT_FLOAT_EQ(size.width, 0.6f * win.width);
            EXPECT_GT(size.height, 2.f * label->getFontSize());
        } else {
            EXPECT_LT(size.width, 0.6f * win.width);
            EXPECT_LT(size.height, 2.f * label->getFontSize());
        }
        cw::Scale9Sprite* backing = toast->getBacking();
        ASSERT_NE(backing, nullptr);
        EXPECT_EQ(backing->getLocalZOrder(), -1);
        EXPECT_EQ(backing->getColor(), cw::Color3B::BLACK);
        // The backing is a fifth larger than the text in each direction, a tenth on either side: a
        // label 600 wide gets a backing 720 wide.
        EXPECT_NEAR(backing->getContentSize().width, 1.2f * size.width, 1e-3);
        EXPECT_NEAR(backing->getContentSize().height, 1.2f * size.height, 1e-3);
        // Both centred on the toast's origin.
        EXPECT_NEAR(label->getBoundingBox().getMidX(), 0.f, 1e-3);
        EXPECT_NEAR(backing->getBoundingBox().getMidY(), 0.f, 1e-3);
        char line[64];
        // The text is compared character by character, so the two decimals and the two spaces
        // before it count. The fixed part takes 18 of the 63 usable characters, which leaves ample
        // room for both numbers.
        std::snprintf(line, sizeof line, "=========size:(%.2f, %.2f)", size.width, size.height);
        EXPECT_EQ(countLog("Toast msg ---> " + c.text + "  " + line), 1);
    }
}

// The first toast is shown at 0 s and the second at 1 s, so they are due to go at 3 s and 4 s. The
// checks at about 2.9, 3.1 and 4.1 s leave only 0.1 s to spare; extra steps in between would upset
// them.
TEST_F(PanelsTest, ToastsOverlapAndEachVanishesAfterItsDuration) {
    ToastManager::showToastWithPlist("str_no_undo", 3.f);
    stepSeconds(1.f);
    ToastManager::showToast("second", cw::Vec2(100.f, 200.f), 3.f);
    auto both = sceneChildren<MessageToast>();
    ASSERT_EQ(both.size(), 2u);
    // The text comes from the string table by key, so this holds only while the language is
    // English. Children are listed in the order they were added.
    EXPECT_EQ(both[0]->getLabel()->getString(), "Nothing to undo.");
    EXPECT_EQ(both[1]->getPosition(), cw::Vec2(100.f, 200.f));

    // Toasts take no touches: the button under them still works.
    tap(centre());
    EXPECT_EQ(layer->taps, 1);

    stepSeconds(1.9f);
    EXPECT_EQ(sceneChildren<MessageToast>().size(), 2u);
    stepSeconds(0.2f);  // 3.1 s after the first
    auto left = sceneChildren<MessageToast>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->getLabel()->getString(), "second");
    stepSeconds(1.f);
    EXPECT_TRUE(sceneChildren<MessageToast>().empty());

    // With no scene running, a toast is dropped.
    director->end();
    // A frame of zero length lets the end take effect without moving the clock. This part has to
    // come last, as the scene the other checks rely on is gone afterwards.
    director->stepFrame(0.f);
    ASSERT_EQ(director->getRunningScene(), nullptr);
    ToastManager::showToast("nobody sees this", 3.f);
    EXPECT_EQ(countLog("toast dropped"), 1);
}

TEST_F(PanelsTest, ConfirmPanelLaysOutOneWideOrTwoNarrowButtons) {
    struct Case {
        const char* cancel;
        bool close;
        // Height is a share of the body's width too, not of its height. For a body 900 wide, the
        // single button is 450 by 144 and each of the two is 324 by 117.
        cw::Size buttonShare;  // of the body's width
        // Scaled by the body's width against 1125 and then by 0.95: with a ratio of 0.8, 86 gives
        // 65.36 and 60 gives 45.6.
        float fontFactor;
    };
    // An empty cancel text is what asks for the one-button layout. The close button is a separate
    // choice, and the two cases cover it both on and off.
    const Case cases[] = {{"", true, cw::Size(0.5f, 0.16f), 86.f},
                          {"Cancel", false, cw::Size(0.36f, 0.13f), 60.f}};
    // Both sides are shares of the same width, which gives 900 by 675 and a ratio of 0.8 below.
    const cw::Size size(0.8f * 1125.f, 0.6f * 1125.f);
    const float ratio = size.width / 1125.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancel);
        auto panel = CommonConfirmPanel::create(size, "OK", c.cancel, c.close);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->getTag(), KEY_BACK_PANEL_TAG);
        panel->setMessage("Continue?");
        panel->showPanel();
        EXPECT_EQ(panel->getParent(), scene);
        EXPECT_EQ(panel->getLocalZOrder(), 999);

        cw::Scale9Sprite* body = panel->getBody();
        EXPECT_EQ(body->getContentSize(), size);
        EXPECT_EQ(body->getColor(),
                  ColorThemeManager::getInstance()->getCurThemeData()->getPanelBgColor());
        // The box is taken in world coordinates so that it can be compared with the window,
        // whatever the body's parents add to its position.
        const cw::Rect bodyBox = body->getWorldBoundingBox();
        EXPECT_NEAR(bodyBox.getMidX(), win.width / 2.f, 1e-3);
        EXPECT_NEAR(bodyBox.getMidY(), win.height / 2.f, 1e-3);

        cw::Label* message = panel->getMessageLabel();
        EXPECT_EQ(message->getString(), "Continue?");
        EXPECT_FLOAT_EQ(message->getMaxLineWidth(), 0.8f * size.width);
        EXPECT_EQ(message->getPosition(), cw::Vec2(0.5f * size.width, 0.6f * size.height));
        EXPECT_EQ(message->getHorizontalAlignment(), cw::TextHAlignment::Center);
        EXPECT_NEAR(message->getFontSize(), ratio * 72.f * 0.95f, 1e-3);

        const cw::Size buttonSize(c.buttonShare.width * size.width,
                                  c.buttonShare.height * size.width);
        cw::MenuItemSprite* confirm = panel->getConfirmButton();
        EXPECT_EQ(confirm->getContentSize(), buttonSize);
        auto* confirmLabel = dynamic_cast<cw::Label*>(confirm->getChildByTag(BUTTON_LABEL_TAG));
        EXPECT_NEAR(confirmLabel->getFontSize(), ratio * c.fontFactor * 0.95f, 1e-3);
        const float rowY = 0.14f * size.height;
        if (c.cancel[0] == '\0') {
            EXPECT_EQ(panel->getCancelButton(), nullptr);
            EXPECT_EQ(confirm->getPosition(), cw::Vec2(0.5f * size.width, rowY));
        } else {
            cw::MenuItemSprite* cancel = panel->getCancelButton();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->getContentSize(), buttonSize);
            // Confirm left, cancel right, 0.08 of the width apart, centred as a row.
            const float gap =
                cancel->getBoundingBox().getMinX() - confirm->getBoundingBox().getMaxX();
            EXPECT_NEAR(gap, 0.08f * size.width, 1e-3);
            // With a body 900 wide, the row is 324 + 72 + 324 = 720, leaving 90 on each side. The
            // centres are then at 252 and 648, and their mean is 450, the middle of the body.
            EXPECT_NEAR((confirm->getPositionX() + cancel->getPositionX()) / 2.f, 0.5f * size.width,
                        1e-3);
            EXPECT_FLOAT_EQ(cancel->getPositionY(), rowY);
        }
        if (c.close) {
            ASSERT_NE(panel->getCloseButton(), nullptr);
            // The position is in the body's own coordinates, so the button is centred on the top
            // right corner and half of it sticks out.
            EXPECT_EQ(panel->getCloseButton()->getPosition(), cw::Vec2(size.width, size.height));
            EXPECT_EQ(panel->getCloseButton()->findChildByTag(BUTTON_LABEL_TAG), nullptr);
        } else {
            EXPECT_EQ(panel->getCloseButton(), nullptr);
        }
        // Takes the panel out before the next case, so that no two panels are in the scene
        // together.
        panel->removeFromParent();
    }
    // A body with no width is refused: create() gives back an empty pointer rather than a panel.
    EXPECT_FALSE(CommonConfirmPanel::create(cw::Size(0.f, 10.f), "OK", "", false));
}

// The message stays between the buttons and the top of the box in every language and on
// phone and tablet windows: the box grows for a long text and, past most of the window, the
// font gets smaller. The close button stays on the box's corner.
TEST_F(PanelsTest, ConfirmMessageFitsAboveTheButtons) {
    // The first window is about 2.17 times as high as it is wide, the other two 1.33 times. The
    // low ones leave a growing box the least room.
    const struct { int width, height; } sizes[] = {{540, 1170}, {900, 1200}, {768, 1024}};
    for (const auto& size : sizes) {
        director->setFrameSize(size.width, size.height);
        // Read again for each window, because win still holds the size from SetUp().
        const cw::Size screen = director->getVisibleSize();
        for (const char* locale : {"en", "zh", "fr", "it", "de", "ru", "ja", "ko"}) {
            useLanguage(locale);
            const std::string question =
                ZnTextManager::getInstance()->getStringByName("str_confirm_unfinished_game");
            // Eight copies, each ending in a line break, make a text far too long for the starting
            // box and so force the growth and the smaller font.
            std::string flood;
            for (int i = 0; i < 8; ++i) {
                flood += question + "\n";
            }
            for (const std::string& message : {question, flood}) {
                SCOPED_TRACE(std::string(locale) + " " + std::to_string(size.width) +
                             (message == flood ? " long" : ""));
                // This is only the starting size. The checks below read the body's real box after
                // showPanel(), since a long message may have made it higher.
                auto panel = CommonConfirmPanel::create(
                    cw::Size(0.8f * screen.width, 0.6f * screen.width), "OK", "Cancel", true);
                ASSERT_TRUE(panel);
                panel->setMessage(message);
                panel->showPanel();
                // Text, buttons and body are compared as world boxes, as their own positions may
                // be relative to different parents.
                const cw::Rect text = panel->getMessageLabel()->getWorldBoundingBox();
                const cw::Rect body = panel->getBody()->getWorldBoundingBox();
                for (cw::MenuItemSprite* button :
                     {panel->getConfirmButton(), panel->getCancelButton()}) {
                    // The gap has to be more than 3% of the body's width, so 27 for a body 900
                    // wide; merely not touching is not enough.
                    EXPECT_GT(text.getMinY(),
                              button->getWorldBoundingBox().getMaxY() + 0.03f * body.size.width);
                }
                EXPECT_LT(text.getMaxY(), body.getMaxY());
                EXPECT_GE(body.getMinY(), 0.f);
                EXPECT_LE(body.getMaxY(), screen.height);
                const cw::Rect close = panel->getCloseButton()->getWorldBoundingBox();
                EXPECT_NEAR(close.getMidY(), body.getMaxY(), 1.f);
                EXPECT_NEAR(close.getMidX(), body.getMaxX(), 1.f);
                panel->removeFromParent();
            }
        }
    }
    // The text manager is shared by the whole program, and other tests here compare English
    // strings.
    useLanguage("en");
}

// Each way of closing gets its own panel and counters. Only the confirm and cancel buttons run a
// callback; the close button and the back key shut the panel with both counters still at 0.
TEST_F(PanelsTest, ConfirmPanelRunsTheTappedButtonsCallbackOnceAndSwallowsTouches) {
    enum class Way { Confirm, Cancel, Close, BackKey };
    for (Way way : {Way::Confirm, Way::Cancel, Way::Close, Way::BackKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        // The callbacks hold references to these counters, so they are declared before the panel
        // and outlive it.
        int confirmed = 0;
        int cancelled = 0;
        auto panel = CommonConfirmPanel::create(cw::Size(900.f, 675.f), "OK", "Cancel", true);
        panel->setConfirmCallback([&] { ++confirmed; });
        panel->setCancelCallback([&] { ++cancelled; });
        panel->showPanel();
        step();

        // Touches outside the body reach nothing below the panel.
        layer->taps = 0;
        // The layer's button covers this point, so a count of 0 shows that the panel took the
        // touch, not that the tap missed. The count was reset because the previous round ended
        // with one tap.
        tap(corner());
        EXPECT_EQ(layer->taps, 0);

        switch (way) {
            case Way::Confirm:
                tapItem(panel->getConfirmButton());
                break;
            case Way::Cancel:
                tapItem(panel->getCancelButton());
                break;
            case Way::Close:
                tapItem(panel->getCloseButton());
                break;
            case Way::BackKey:
                backKey();
                break;
        }
        EXPECT_EQ(confirmed, way == Way::Confirm ? 1 : 0);
        EXPECT_EQ(cancelled, way == Way::Cancel ? 1 : 0);
        // The local pointer keeps the panel alive after it has left the scene, so it can still be
        // asked for its parent.
        EXPECT_EQ(panel->getParent(), nullptr);
        EXPECT_EQ(layer->layerBacks, 0);
        EXPECT_EQ(layer->taps, 0);
        step();
        // The same tap that was swallowed before now has to arrive, which shows that the blocking
        // ends together with the panel.
        tap(corner());
        EXPECT_EQ(layer->taps, 1);
    }
    // Empty callbacks are skipped.
    auto panel = CommonConfirmPanel::create(cw::Size(900.f, 675.f), "OK", "", false);
    panel->showPanel();
    step();
    tapItem(panel->getConfirmButton());
    EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(PanelsTest, AQuestionIsAnsweredOnlyWhileItsOwnerLives) {
    int confirmed = 0;
    int cancelled = 0;
    // Shows a question and finds its panel in the scene. It returns nullptr unless exactly one is
    // there, so each call also checks that the previous panel has gone. The scene owns the result:
    // don't use the pointer after a tap has closed the panel.
    auto ask = [&](cw::Node* owner, const std::string& cancelText) {
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // returns a pointer.
        EXPECT_TRUE(CommonConfirmPanel::ask(owner, {.size = cw::Size(900.f, 675.f),
                                                    .message = "Sure?",
                                                    .confirmText = "OK",
                                                    .cancelText = cancelText,
                                                    .onConfirm = [&] { ++confirmed; },
                                                    .onCancel = [&] { ++cancelled; }}));
        step();
        std::vector<CommonConfirmPanel*> shown = sceneChildren<CommonConfirmPanel>();
        return shown.size() == 1 ? shown.front() : nullptr;
    };
    cw::RefPtr<cw::Node> owner = cw::Node::create();
    layer->addChild(owner);
    CommonConfirmPanel* panel = ask(owner.get(), "Cancel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMessageLabel()->getString(), "Sure?");
    ASSERT_NE(panel->getCloseButton(), nullptr);
    tapItem(panel->getCancelButton());
    EXPECT_EQ(cancelled, 1);

    panel = ask(owner.get(), "");  // one button
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCancelButton(), nullptr);
    tapItem(panel->getConfirmButton());
    EXPECT_EQ(confirmed, 1);

    // The owner gone, the panel still closes but the answer does nothing.
    panel = ask(owner.get(), "Cancel");
    ASSERT_NE(panel, nullptr);
    owner->removeFromParent();
    // The layer and this pointer both hold the owner. Removing it from the layer alone would leave
    // it alive, so the last reference is dropped as well.
    owner = nullptr;
    tapItem(panel->getConfirmButton());
    EXPECT_EQ(confirmed, 1);
    step();
    EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
}

// The default time is 0.5 s. The few frames before the first long step must stay under 0.1 s in
// total, so that the blocker is still there after 0.4 s more and gone after a further 0.15 s.
TEST_F(PanelsTest, TouchBlockerSwallowsThenLeavesAndReportsOnce) {
    auto blocker = ForbidTouchPanel::create();
    EXPECT_FLOAT_EQ(blocker->getForbidTime(), 0.5f);
    int exits = 0;
    blocker->setExitCallback([&] { ++exits; });
    blocker->showPanel();
    // Above the test layer, which is added with no order given, and far below the 999 of a
    // confirmation panel. That is why it stops the layer's button but not the panel's.
    EXPECT_EQ(blocker->getLocalZOrder(), 1);
    step();

    tap(centre());
    EXPECT_EQ(layer->taps, 0);
    // A panel above it still gets its touches.
    auto panel = CommonConfirmPanel::create(cw::Size(900.f, 675.f), "OK", "", false);
    int confirmed = 0;
    panel->setConfirmCallback([&] { ++confirmed; });
    panel->showPanel();
    step();
    tapItem(panel->getConfirmButton());
    EXPECT_EQ(confirmed, 1);

    stepSeconds(0.4f);
    EXPECT_EQ(blocker->getParent(), scene);
    EXPECT_EQ(exits, 0);
    stepSeconds(0.15f);
    EXPECT_EQ(blocker->getParent(), nullptr);
    EXPECT_EQ(exits, 1);
    // Thirty more frames give a timer that was left running the chance to report a second time.
    step(30);
    EXPECT_EQ(exits, 1);
    tap(centre());
    EXPECT_EQ(layer->taps, 1);

    // Removed early for another reason, with a longer time: reported once as well.
    auto early = ForbidTouchPanel::create();
    // Two seconds is far longer than the single frame that follows, so the report can only come
    // from the removal and not from the time running out.
    early->setForbidTime(2.f);
    int earlyExits = 0;
    early->setExitCallback([&] { ++earlyExits; });
    early->showPanel();
    step();
    early->removeFromParent();
    EXPECT_EQ(earlyExits, 1);
    // The same object is shown and removed again, and the count stays at 1: the exit is reported
    // once per blocker, not once per showing.
    early->showPanel();
    step();
    early->removeFromParent();
    EXPECT_EQ(earlyExits, 1);
}
