/*
 * Works out one signed turn at the start, then applies a share of it on each update.
 */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace cw {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return makeRef<RotateTo>(duration, degrees);
}
RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The short way round: a turn of at most 180 degrees either way.
    delta_ = std::fmod(end_ - start_, 360.f);
    // fmod keeps the sign of the difference: from 350 to 10 it gives -340, which becomes +20, so
    // the node ends at 370 rather than 10.
    if (delta_ > 180.f) {
        delta_ -= 360.f;
    } else if (delta_ < -180.f) {
        delta_ += 360.f;
    }
}

void RotateTo::update(float t) {
    target_->setRotation(t >= 1.f ? start_ + delta_ : start_ + delta_ * t);
}

RefPtr<Action> RotateTo::clone() const { return makeRef<RotateTo>(getDuration(), end_); }

}  // namespace cw
