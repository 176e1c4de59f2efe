/*
 * Takes the position at the start as the base and sets base plus delta_ * t on each update, so
 * position changes made elsewhere meanwhile are overwritten.
 */
#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace cw {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return makeRef<MoveBy>(duration, delta);
}
MoveBy::MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) { target_->setPosition(start_ + delta_ * t); }

RefPtr<Action> MoveBy::clone() const { return makeRef<MoveBy>(getDuration(), delta_); }

}  // namespace cw
