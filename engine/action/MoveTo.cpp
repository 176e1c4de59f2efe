/*
 * Moves in a straight line from the position read at the start: from x = 10 to 30, t = 0.25 gives
 * 15. A clone keeps end_ and reads its own start.
 */
#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace cw {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return makeRef<MoveTo>(duration, position);
}
MoveTo::MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) { target_->setPosition(start_ + (end_ - start_) * t); }

RefPtr<Action> MoveTo::clone() const { return makeRef<MoveTo>(getDuration(), end_); }

}  // namespace cw
