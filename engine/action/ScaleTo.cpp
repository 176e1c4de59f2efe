/*
 * Moves each axis in a straight line from the scale read in startWithTarget() to its own end
 * value.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace cw {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeRef<ScaleTo>(duration, scale, scale);
}
RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleTo>(duration, scaleX, scaleY);
}
ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // From 1 to 3, t = 0.25 gives 1.5. Each value is worked out from the stored start, so rounding
    // errors do not add up over the frames.
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

RefPtr<Action> ScaleTo::clone() const { return makeRef<ScaleTo>(getDuration(), endX_, endY_); }

}  // namespace cw
