/*
 * Checks which sprite frame an animated sprite shows after each time step, and how animations are
 * stored by name. The fixture makes three distinct frames and a separate sprite whose own frame
 * serves as the original. Tests run an Animate action on that sprite, advance time with step() and
 * read the result through shown(), which turns the current frame into an index. The cache test
 * works on a shared instance, so it empties it first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "engine/action/Animate.h"
#include "engine/render/AnimationCache.h"
#include "engine/scene/Sprite.h"

using cw::Animate;
using cw::Animation;
using cw::AnimationCache;
using cw::RefPtr;
using cw::SpriteFrame;

namespace {

class AnimateTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            // Each box has a different width, and its frame is kept to be compared by identity in
            // shown().
            frames.push_back(box(10 + i, 10)->getSpriteFrame());
        }
        sprite = box(50, 50);
        original = sprite->getSpriteFrame();
        scene->addChild(sprite);
        step(1);
    }
    // Index of the frame the sprite shows; -1 for the original frame.
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->getSpriteFrame() == frames[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<SpriteFrame> original;
    RefPtr<cw::Sprite> sprite;
};

}  // namespace

TEST_F(AnimateTest, FramesFollowTheDelayAndLoops) {
    const struct {
        const char* what;
        int loops;
        bool restore;
        // With two loops, the step to 0.3 s wraps to frame 0, and the end at 0.6 s stays on frame
        // 2. With restoring on, 0.3 s brings back the original, -1.
        std::vector<int> perStep;  // shown frame after each 0.1 s step
    } cases[] = {
        {"once, kept", 1, false, {1, 2, 2, 2, 2}},
        {"once, restored", 1, true, {1, 2, -1, -1, -1}},
        {"twice", 2, false, {1, 2, 0, 1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left its last frame on the sprite, which would hide whether
        // restoring works.
        sprite->setSpriteFrame(original);
        auto animation = Animation::create(frames, 0.1f, c.loops);
        animation->setRestoreOriginalFrame(c.restore);
        EXPECT_FLOAT_EQ(animation->getTotalDuration(), 0.3f * static_cast<float>(c.loops));
        sprite->runAction(Animate::create(animation));
        // A step of zero time starts the action, so frame 0 shows before any delay has passed.
        step(1, 0.f);
        EXPECT_EQ(shown(), 0);
        std::vector<int> seen;
        for (size_t i = 0; i < c.perStep.size(); ++i) {
            step(1, 0.1f);
            seen.push_back(shown());
        }
        EXPECT_EQ(seen, c.perStep);
        // The lists run past the animation's end, 0.5 s against 0.3 s and 0.7 s against 0.6 s, so
        // the action must be gone.
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(AnimateTest, BadTargetsAndInputsAreHarmless) {
    cw::setLogQuiet(true);
    EXPECT_FALSE(Animate::create(nullptr));
    auto node = cw::Node::create();
    scene->addChild(node);
    node->runAction(Animate::create(Animation::create(frames, 0.1f)));
    step(10, 0.1f);
    EXPECT_TRUE(logged("not a sprite"));

    // The null frame is dropped and the loop count of 0 becomes 1.
    auto empty = Animation::create({nullptr}, 0.1f, 0);
    EXPECT_EQ(empty->getFrames().size(), 0u);
    EXPECT_EQ(empty->getLoops(), 1);
    sprite->runAction(Animate::create(empty));
    step(2);
    // Without frames, the action leaves the sprite's picture as it was.
    EXPECT_EQ(shown(), -1);
    EXPECT_FALSE(Animation::create()->addSpriteFrameWithFile("no/such/frame.png"));
}

TEST_F(AnimateTest, CacheKeepsAnimationsByName) {
    auto* cache = AnimationCache::getInstance();
    cache->removeAllAnimations();
    auto walk = Animation::create(frames, 0.1f);
    cache->addAnimation(walk, "walk");
    cache->addAnimation(nullptr, "nothing");
    EXPECT_EQ(cache->getAnimation("walk"), walk);
    EXPECT_FALSE(cache->getAnimation("nothing"));
    auto other = Animation::create(frames, 0.2f);
    // Adding under a name in use replaces the earlier animation.
    cache->addAnimation(other, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), other);
    cache->removeAnimation("walk");
    EXPECT_FALSE(cache->getAnimation("walk"));
    // Zero also shows that the null animation left no entry behind.
    EXPECT_EQ(cache->getAnimationCount(), 0u);
}
