/*
 * Drives timed actions on scene nodes frame by frame and checks when they finish, wait, stop and
 * die. Each test adds nodes to the fixture's scene, hands them actions with runAction and advances
 * time through step, so the results depend on the number of frames and not on the wall clock. The
 * cases cover timing at several frame rates, actions on nodes outside the scene, callbacks that
 * stop actions or remove their own node, and one action given to two nodes.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/action/ActionManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"

using cw::Node;
using cw::RefPtr;

namespace {

using ActionManagerTest = EngineFixture;

// The completion flash: scale to 1 with a fade-in over 0.5 s, a 0.2 s pause, a callback.
RefPtr<cw::Action> flash(int* calls) {
    // Both Spawn children last 0.5 s and run together, so the sequence takes 0.5 + 0.2 = 0.7 s
    // before the callback. The counter is captured by pointer and must outlive the action.
    return cw::Sequence::create(
        {cw::Spawn::create({cw::ScaleTo::create(0.5f, 1.f), cw::FadeIn::create(0.5f)}),
         cw::DelayTime::create(0.2f), cw::CallFunc::create([calls] { ++*calls; })});
}

}  // namespace

TEST_F(ActionManagerTest, DurationsAddUpToTheFrameAtEveryFrameRate) {
    // Frame rate -> the frame on which 0.7 s is reached.
    const struct {
        // The expected frames are the durations divided by dt, rounded up: at 1/144 s, 0.7 s is
        // 100.8 frames, hence 101, and 0.5 s is 72. Exact multiples such as 7 x 0.1 s leave no
        // spare frame for float rounding.
        float dt;
        int callbackFrame;
        int scaleDoneFrame;
    } cases[] = {{1.f / 60.f, 42, 30},
                 {1.f / 30.f, 21, 15},
                 {0.1f, 7, 5},
                 {1.f / 144.f, 101, 72},
                 {0.25f, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        auto node = Node::create();
        node->setScale(0.01f);
        node->setOpacity(0);
        scene->addChild(node);
        int calls = 0;
        node->runAction(flash(&calls));
        int frame = 0;
        int scaleDone = -1;
        // The cap ends the loop when the callback never comes; the frame check below then fails
        // instead of the test hanging.
        while (calls == 0 && frame < 1000) {
            step(1, c.dt);
            ++frame;
            // The comparison is exact on purpose: the last step has to land on the target itself,
            // not near it.
            if (scaleDone < 0 && node->getScale() == 1.f) {
                scaleDone = frame;
                EXPECT_EQ(node->getOpacity(), 255);
            }
        }
        EXPECT_EQ(frame, c.callbackFrame);
        EXPECT_EQ(scaleDone, c.scaleDoneFrame);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // Further frames after the end show that the callback does not fire a second time.
        step(5, c.dt);
        EXPECT_EQ(calls, 1);
        scene->removeChild(node.get());
    }
}

TEST_F(ActionManagerTest, ActionsWaitOffTheDisplayAndEndWithTheirNode) {
    auto node = Node::create();
    node->runAction(cw::MoveTo::create(1.f, cw::Vec2(100.f, 0.f)));
    step(30);
    EXPECT_EQ(node->getPositionX(), 0.f);  // not running yet
    scene->addChild(node);
    step(30);
    // Thirty frames are half of the one-second move, so half of the 100 units. The 30 frames
    // before the node was added must not count.
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.5f);
    // Removed without cleanup: paused, resumes when added again.
    node->removeFromParent(false);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.5f);
    scene->addChild(node);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3f);

    // Removed with cleanup: gone for good.
    node->runAction(cw::ScaleTo::create(1.f, 2.f));
    // A quarter of the second has passed: 1 + 0.25 x (2 - 1) = 1.25. The same value is expected
    // after the node is added again, since the cleaned-up action must not go on.
    step(15);
    EXPECT_NEAR(node->getScale(), 1.25f, 0.01f);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    step(15);
    EXPECT_NEAR(node->getScale(), 1.25f, 0.01f);
}

TEST_F(ActionManagerTest, CallbacksMayStopActionsAndRemoveTheirNode) {
    // A callback stopping every action of its own node mid-sequence.
    auto a = Node::create();
    scene->addChild(a);
    int after = 0;
    // The first callback empties the node's action list while the manager is still running that
    // very sequence. The second callback must then not run, and the MoveTo started beside it must
    // go too.
    a->runAction(cw::Sequence::create({cw::CallFunc::create([&] { a->stopAllActions(); }),
                                       cw::CallFunc::create([&] { ++after; })}));
    a->runAction(cw::MoveTo::create(1.f, cw::Vec2(10.f, 10.f)));
    step(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);

    // RemoveSelf in a sequence: the node leaves with the scene holding no reference.
    cw::WeakRef<Node> weak;
    {
        // The local reference ends with this block, so from then on the scene's child list is what
        // keeps the node alive.
        auto b = Node::create();
        weak = cw::WeakRef<Node>(b);
        scene->addChild(b);
        b->runAction(cw::Sequence::create({cw::DelayTime::create(0.1f), cw::RemoveSelf::create(),
                                           cw::CallFunc::create([&] { ++after; })}));
    }
    // Five frames of 1/60 s are about 0.083 s, short of the 0.1 s delay; two more make about 0.117
    // s, so RemoveSelf has run by then.
    step(5);
    EXPECT_FALSE(weak.expired());
    step(2);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(after, 0);  // the rest of the sequence ended with the node
}

TEST_F(ActionManagerTest, AnActionRunsOnOneNodeAtATime) {
    cw::setLogQuiet(true);
    auto move = cw::MoveTo::create(0.5f, cw::Vec2(10.f, 0.f));
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(move);
    // The action already belongs to a, so this call is expected to log advice to use clone() and
    // to leave the move on a undisturbed.
    b->runAction(move);
    EXPECT_TRUE(logged("clone()"));
    b->runAction(move->clone());
    // Forty frames are about 0.67 s, enough for both 0.5 s moves to reach their end.
    step(40);
    EXPECT_EQ(a->getPositionX(), 10.f);
    EXPECT_EQ(b->getPositionX(), 10.f);
}
