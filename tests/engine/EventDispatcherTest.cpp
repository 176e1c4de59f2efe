/*
 * Drives the event dispatcher through the Director's touch and key entry points and checks who
 * hears what, and in which order. The touch tests build square nodes whose listeners write each
 * callback to a shared journal, then compare the joined journal with an expected string. Further
 * tests cover a claimant that leaves the scene in mid-touch, key modifiers, SDL key translation
 * and custom events. Listeners tied to a node follow that node's place in the scene, while the
 * custom listener has a fixed priority and is removed by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"

using cw::EventListenerTouchOneByOne;
using cw::Node;
using cw::RefPtr;
using cw::Vec2;

namespace {

using EventDispatcherTest = EngineFixture;

// Collects callback names in call order; joined() puts one space between them, so a single string
// comparison checks both content and order.
struct Journal {
    std::vector<std::string> lines;
    std::string joined() const {
        std::string out;
        for (const auto& l : lines) {
            out += (out.empty() ? "" : " ") + l;
        }
        return out;
    }
};

// A 200 x 200 node at (x, y) whose listener claims touches inside it.
RefPtr<Node> touchable(const std::string& name, float x, float y, bool swallow, Journal* journal) {
    auto node = Node::create();
    node->setName(name);
    node->setContentSize(cw::Size(200.f, 200.f));
    node->setPosition(x, y);
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The callbacks hold a plain pointer, not a RefPtr, so the listener does not itself keep the
    // node alive. The journal is also held by pointer and must outlive the listener.
    Node* raw = node.get();
    // The return value is the claim. A node that is asked but not hit writes ".pass" and returns
    // false, so the journal also shows who was asked in vain, and such a node gets no moved or
    // ended.
    l->onTouchBegan = [=](cw::Touch* t, cw::Event*) {
        const bool inside = raw->hitTest(t->getLocation());
        journal->lines.push_back(name + (inside ? ".began" : ".pass"));
        return inside;
    };
    l->onTouchMoved = [=](cw::Touch*, cw::Event*) { journal->lines.push_back(name + ".moved"); };
    l->onTouchEnded = [=](cw::Touch*, cw::Event*) { journal->lines.push_back(name + ".ended"); };
    l->onTouchCancelled = [=](cw::Touch*, cw::Event*) {
        journal->lines.push_back(name + ".cancelled");
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, raw);
    return node;
}

// One whole touch with id 0. The end point is one unit from the start, so a claimant hears began,
// moved and ended in turn.
void tap(cw::Director* d, Vec2 p) {
    d->dispatchTouchBegan(0, p);
    d->dispatchTouchMoved(0, p + Vec2(1.f, 1.f));
    d->dispatchTouchEnded(0, p + Vec2(1.f, 1.f));
}

}  // namespace

TEST_F(EventDispatcherTest, TouchesGoTopmostFirstWithClaimAndSwallowing) {
    // Drawing order: low (z 0), panel (z 5, swallows), badge (child of panel, does not
    // swallow), and a later sibling "late" at z 0 drawn after low.
    Journal j;
    auto low = touchable("low", 100.f, 100.f, false, &j);
    auto late = touchable("late", 150.f, 150.f, false, &j);
    // Covers 400..600 on both axes, so (500, 500) hits panel and badge, while (420, 420) hits the
    // panel alone because badge starts at 450.
    auto panel = touchable("panel", 400.f, 400.f, true, &j);
    auto badge = touchable("badge", 50.f, 50.f, false, &j);  // inside panel: world 450..650
    panel->addChild(badge);
    scene->addChild(low);
    scene->addChild(panel, 5);
    scene->addChild(late);

    const struct {
        Vec2 at;
        const char* expected;
    } cases[] = {
        // badge claims but lets it through; panel claims and swallows.
        {{500.f, 500.f}, "badge.began panel.began badge.moved panel.moved badge.ended panel.ended"},
        // panel only (badge passes); nothing below hears it.
        {{420.f, 420.f}, "badge.pass panel.began panel.moved panel.ended"},
        // overlapping non-swallowing siblings: the later-added one is on top.
        {{200.f, 200.f},
         "badge.pass panel.pass late.began low.began late.moved low.moved late.ended low.ended"},
        // nobody claims: no moved / ended at all.
        {{1000.f, 2000.f}, "badge.pass panel.pass late.pass low.pass"},
    };
    // The expected strings run phase by phase: all began calls from top to bottom, then moved for
    // the claimants, then ended. At (200, 200) both low (100..300) and late (150..350) are hit,
    // and neither swallows, so both claim.
    for (const auto& c : cases) {
        j.lines.clear();
        tap(director, c.at);
        EXPECT_EQ(j.joined(), c.expected) << "at " << c.at.x << "," << c.at.y;
    }

    // Hidden nodes and nodes off the display are not asked; removed ones never again.
    panel->setVisible(false);
    // Hiding the panel silences badge too, though badge itself is still set visible: a hidden
    // parent hides its children from touches.
    j.lines.clear();
    tap(director, {500.f, 500.f});
    EXPECT_EQ(j.joined(), "late.pass low.pass");
    panel->setVisible(true);
    // Without cleanup the listeners survive the removal. Once the panel is added again below,
    // panel and badge are asked as before.
    panel->removeFromParent(false);
    j.lines.clear();
    tap(director, {500.f, 500.f});
    EXPECT_EQ(j.joined(), "late.pass low.pass");
    scene->addChild(panel, 5);
    low->removeFromParent();  // with cleanup
    scene->addChild(low);
    j.lines.clear();
    // Only low covers (120, 120), since late starts at 150. Its cleanup dropped the listener and
    // adding the node again does not bring it back, so low is missing from the journal and nobody
    // claims.
    tap(director, {120.f, 120.f});
    EXPECT_EQ(j.joined(), "badge.pass panel.pass late.pass");
}

TEST_F(EventDispatcherTest, ARemovedClaimantHearsACancelNotAnEnd) {
    Journal j;
    auto a = touchable("a", 0.f, 0.f, true, &j);
    scene->addChild(a);
    director->dispatchTouchBegan(3, {50.f, 50.f});
    EXPECT_TRUE(director->getEventDispatcher()->isTouchClaimed(3));
    // The claimant leaves between began and moved. It must still learn that the touch is over, so
    // it gets one cancelled; the later move and end do not reach it, and the claim on touch 3 is
    // released.
    a->removeFromParent(false);
    director->dispatchTouchMoved(3, {60.f, 60.f});
    director->dispatchTouchEnded(3, {60.f, 60.f});
    EXPECT_EQ(j.joined(), "a.began a.cancelled");
    EXPECT_FALSE(director->getEventDispatcher()->isTouchClaimed(3));
}

TEST_F(EventDispatcherTest, KeyEventsCarryTheModifiersHeld) {
    // SDL modifier bits: left/right Ctrl 0x40/0x80, Shift 0x1/0x2, Alt 0x100/0x200; Num and
    // Caps Lock (0x1000, 0x2000) are no modifiers.
    const struct {
        int sdl;
        cw::KeyModifiers mods;
    } sdlMods[] = {{0, {}},
                   {0x40, {.ctrl = true}},
                   {0x80 | 0x2, {.ctrl = true, .shift = true}},
                   {0x200, {.alt = true}},
                   {0x1000 | 0x2000, {}},
                   {0x1 | 0x100, {.shift = true, .alt = true}}};
    // Left and right keys set the same flag: 0x80 | 0x2 is right Ctrl with right Shift and gives
    // ctrl and shift. The lock bits alone give no modifier at all.
    for (const auto& m : sdlMods) {
        EXPECT_EQ(cw::Director::keyModifiersFromSdl(m.sdl), m.mods) << m.sdl;
    }

    std::vector<std::pair<int, bool>> seen;  // key, ctrl
    auto layer = Node::create();
    auto keys = cw::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](cw::KeyCode k, cw::Event* e) {
        seen.emplace_back(static_cast<int>(k), cw::EventKeyboard::modifiersOf(e).ctrl);
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer.get());
    scene->addChild(layer);
    director->dispatchKey(cw::KeyCode::A, true, {.ctrl = true});
    // Sent without modifiers to show that Ctrl from the event before does not stick.
    director->dispatchKey(cw::KeyCode::A, true);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{124, true}, {124, false}}));
    // A null event is allowed and reads as no modifiers held.
    EXPECT_EQ(cw::EventKeyboard::modifiersOf(nullptr), cw::KeyModifiers{});
}

TEST_F(EventDispatcherTest, BackKeyReachesKeyListenersAndNamedEventsTheirListeners) {
    // SDL's Escape and AC Back are both the back key, code 6.
    const struct {
        int sdl;
        int engine;
    } sdlKeys[] = {{27, 6}, {0x4000010E, 6}, {'a', 124}, {'3', 79}, {13, 35}, {0x40000050, 26}};
    for (const auto& k : sdlKeys) {
        EXPECT_EQ(static_cast<int>(cw::Director::keyCodeFromSdl(k.sdl)), k.engine) << k.sdl;
    }

    std::vector<int> released;
    auto layer = Node::create();
    auto keys = cw::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](cw::KeyCode k, cw::Event*) {
        released.push_back(static_cast<int>(k));
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer.get());
    director->dispatchKey(cw::KeyCode::Back, false);
    EXPECT_TRUE(released.empty());  // layer not on the display
    scene->addChild(layer);
    director->dispatchKey(cw::KeyCode::Back, true);
    director->dispatchKey(cw::KeyCode::Back, false);
    EXPECT_EQ(released, (std::vector<int>{6}));
    // Drops the listener while the layer stays in the scene, so the next release of the key adds
    // nothing and the count stays at 1.
    layer->getEventDispatcher()->removeEventListenersForTarget(layer.get());
    director->dispatchKey(cw::KeyCode::Back, false);
    EXPECT_EQ(released.size(), 1u);

    int backgrounds = 0;
    // The callback refers to a local counter and no node owns this listener, so it has to be
    // removed before the test returns.
    auto custom = cw::EventListenerCustom::create(cw::Director::EVENT_BACKGROUND,
                                                  [&](cw::EventCustom*) { ++backgrounds; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(custom, 1);
    director->enterBackground();
    director->enterBackground();  // already there
    EXPECT_EQ(backgrounds, 1);
    EXPECT_FALSE(director->isAnimating());
    director->enterForeground();
    EXPECT_TRUE(director->isAnimating());
    director->getEventDispatcher()->removeEventListener(custom.get());
}
