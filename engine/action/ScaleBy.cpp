/*
 * Moves a factor from 1 to byX_ and byY_ and multiplies it with the scale read at the start, each
 * axis on its own.
 */
#include "engine/action/ScaleBy.h"

#include "engine/scene/Node.h"

namespace cw {

RefPtr<ScaleBy> ScaleBy::create(float duration, float scale) {
    return makeRef<ScaleBy>(duration, scale, scale);
}
RefPtr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleBy>(duration, scaleX, scaleY);
}
ScaleBy::ScaleBy(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), byX_(scaleX), byY_(scaleY) {}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    // From scale 2 with factor 3, t = 0.5 gives 2 * (1 + 2 * 0.5) = 4, and t = 1 gives 6.
    target_->setScale(startX_ * (1.f + (byX_ - 1.f) * t), startY_ * (1.f + (byY_ - 1.f) * t));
}

RefPtr<Action> ScaleBy::clone() const { return makeRef<ScaleBy>(getDuration(), byX_, byY_); }

}  // namespace cw
