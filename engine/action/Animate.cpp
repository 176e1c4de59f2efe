/*
 * Plays an animation's frames on a sprite by mapping progress 0 to 1 onto a frame index.
 * startWithTarget remembers the sprite's current frame, update changes the picture when the index
 * changes, and stop puts the old frame back if the animation asks for it. On a node that is not a
 * sprite the action runs out its time without effect.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace cw {

RefPtr<Animate> Animate::create(const RefPtr<Animation>& animation) {
    if (!animation) {
        log("Animate: no animation");
        return {};
    }
    return makeRef<Animate>(animation);
}

Animate::Animate(const RefPtr<Animation>& animation)
    : ActionInterval(animation->getTotalDuration()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No frame has index -1, so the first update always sets one.
    currentIndex_ = -1;
    originalFrame_.reset();
    if (sprite_ == nullptr) {
        log("Animate: the target is not a sprite");
        return;
    }
    originalFrame_ = sprite_->getSpriteFrame();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (sprite_ == nullptr || frames.empty()) {
        return;
    }
    const int count = static_cast<int>(frames.size());
    // Three frames in two loops make 6 units: t = 0.5 gives unit 3, which is frame 0 again. At t =
    // 1 the result 6 is clamped to 5, the last frame.
    const int units = count * animation_->getLoops();
    // The epsilon keeps a frame boundary reached in stepped time (0.1 s of 0.3 s) from
    // rounding down to the frame before.
    const int unit = std::clamp(static_cast<int>(std::floor(static_cast<double>(t) * units + 1e-4)),
                                0, units - 1);
    const int index = unit % count;
    if (index != currentIndex_) {
        currentIndex_ = index;
        sprite_->setSpriteFrame(frames[static_cast<size_t>(index)]);
    }
}

void Animate::stop() {
    if (sprite_ != nullptr && animation_->getRestoreOriginalFrame() && originalFrame_) {
        sprite_->setSpriteFrame(originalFrame_);
    }
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

RefPtr<Action> Animate::clone() const { return makeRef<Animate>(animation_); }

}  // namespace cw
