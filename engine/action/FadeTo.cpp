/*
 * Reads the node's opacity at the start and moves it evenly to to_, so startWithTarget() must run
 * before update().
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace cw {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return makeRef<FadeTo>(duration, opacity);
}
FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // From 200 to 0, t = 0.25 gives 150; the result is rounded, not cut off.
    const float v = static_cast<float>(from_) + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

RefPtr<Action> FadeTo::clone() const { return makeRef<FadeTo>(getDuration(), to_); }

}  // namespace cw
