// Plays a frame animation on a Sprite over the animation's total duration. The frame
// shown at progress t is frame floor(t * frames * loops) mod frames (the last one at t = 1).
// With the animation's restore flag, the sprite gets its earlier frame back when the
// action stops. On a node that is not a Sprite the action runs and shows nothing (logged).
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/render/Animation.h"

namespace cw {

class Sprite;

class Animate : public ActionInterval {
public:
    // Empty (and logged) for a null animation.
    static RefPtr<Animate> create(const RefPtr<Animation>& animation);

    [[nodiscard]] Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame last shown, -1 before the first.
    [[nodiscard]] int getCurrentFrameIndex() const { return currentIndex_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    explicit Animate(const RefPtr<Animation>& animation);

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;
    int currentIndex_ = -1;
};

}  // namespace cw
