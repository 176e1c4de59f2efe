/*
 * Turns elapsed seconds into update(t) calls, beginning with one at t = 0.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace cw {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstStep_ = true;
}

double ActionInterval::step(double dt) {
    if (isDone()) {
        return dt;
    }
    if (firstStep_) {
        firstStep_ = false;
        update(0.f);
    }
    elapsed_ += dt;
    const double duration = getDuration();
    // A zero duration always ends here, so the division below never sees it. At 0.5 s, reaching
    // 0.6 s returns about 0.1.
    if (elapsed_ + TIME_EPSILON >= duration) {
        update(1.f);
        setDone(true);
        return std::max(0.0, elapsed_ - duration);
    }
    update(static_cast<float>(elapsed_ / duration));
    return -1.0;
}

}  // namespace cw
