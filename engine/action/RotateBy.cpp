/*
 * Reads the node's rotation at the start and sets start_ + by_ * t on each update, so a turn of 90
 * from 30 stands at 75 when t = 0.5.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace cw {

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return makeRef<RotateBy>(duration, degrees);
}
RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), by_(degrees) {}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + by_ * t); }

RefPtr<Action> RotateBy::clone() const { return makeRef<RotateBy>(getDuration(), by_); }

}  // namespace cw
