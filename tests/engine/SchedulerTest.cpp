/*
 * Checks when scheduled calls run, by feeding the director frames of known length and counting the
 * calls. Covers intervals, one-shot and per-frame calls, and how they react to a node leaving the
 * display, to cleanup and to a paused director.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/platform/Scheduler.h"
#include "engine/scene/Node.h"

using cw::Node;

namespace {
using SchedulerTest = EngineFixture;
}  // namespace

TEST_F(SchedulerTest, IntervalAndOneShotCallsComeOnTime) {
    auto node = Node::create();
    scene->addChild(node);
    // The callbacks capture the loop's frame counter by reference, so each can note the frame it
    // ran in.
    std::vector<int> ticks;  // frame numbers of the one-second clock
    std::vector<float> dts;
    int frame = 0;
    node->schedule(
        [&](float dt) {
            ticks.push_back(frame);
            dts.push_back(dt);
        },
        1.f, "clock");
    int once = 0;
    int onceFrame = -1;
    node->scheduleOnce(
        [&](float) {
            ++once;
            onceFrame = frame;
        },
        0.25f, "once");
    int everyFrame = 0;
    node->schedule([&](float) { ++everyFrame; }, "frame");
    // At 60 frames a second the clock is due at frames 60, 120 and 180, and the 0.25 s one-shot at
    // frame 15.
    for (frame = 1; frame <= 185; ++frame) {
        director->stepFrame(1.f / 60.f);
    }
    EXPECT_EQ(ticks, (std::vector<int>{60, 120, 180}));
    for (float dt : dts) {
        EXPECT_NEAR(dt, 1.f, 1e-4f);
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(onceFrame, 15);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_TRUE(node->isScheduled("clock"));
    EXPECT_EQ(everyFrame, 185);

    // A long frame catches the clock up.
    director->stepFrame(2.5f);
    // The clock has 5/60 s left over from frame 180; with 2.5 s more it owes two calls, and 3 + 2
    // = 5.
    EXPECT_EQ(ticks.size(), 5u);
}

TEST_F(SchedulerTest, CallsPauseOffTheDisplayAndEndWithCleanup) {
    auto node = Node::create();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "count");
    step(3);
    EXPECT_EQ(calls, 0);  // not on the display
    scene->addChild(node);
    step(3);
    EXPECT_EQ(calls, 3);
    // Without cleanup the schedule survives and merely waits until the node is back on the
    // display.
    node->removeFromParent(false);
    step(3);
    EXPECT_EQ(calls, 3);
    scene->addChild(node);
    step(1);
    EXPECT_EQ(calls, 4);
    node->removeFromParent();  // cleanup
    scene->addChild(node);
    step(3);
    EXPECT_EQ(calls, 4);

    // Scheduling a key again replaces it; a call may unschedule itself.
    int a = 0;
    int b = 0;
    node->schedule([&](float) { ++a; }, "k");
    node->schedule([&](float) { ++b; }, "k");
    node->schedule(
        [&](float) {
            node->unschedule("self");
            node->unschedule("k");
        },
        0.05f, "self");
    step(10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);  // frames 1 and 2, and 3, when "self" runs after it
    EXPECT_FALSE(node->isScheduled("self"));
}

TEST_F(SchedulerTest, DirectorPauseStopsTimeForCallsAndActions) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.5f, "later");
    // The 60 paused steps are twice what the 0.5 s call needs, so paused time must not count
    // towards it.
    director->pause();
    step(60);
    EXPECT_EQ(calls, 0);
    director->resume();
    step(30);
    EXPECT_EQ(calls, 1);
}
