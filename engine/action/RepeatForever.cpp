/*
 * Restarts the inner action when it finishes and spends the leftover time on the next round within
 * the same step(). That step returns -1 in every case, so this action never reports an end.
 */
#include "engine/action/RepeatForever.h"

namespace cw {

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<FiniteTimeAction>& action) {
    if (!action) {
        return nullptr;
    }
    return makeRef<RepeatForever>(action);
}

RepeatForever::RepeatForever(const RefPtr<FiniteTimeAction>& action) : inner_(action) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

double RepeatForever::step(double dt) {
    // Holds a reference for the whole call, since a callback run by the inner step may drop the
    // last outside one.
    RefPtr<Action> self(this);
    // At most a few rounds per frame, so a zero-length action cannot spin forever.
    for (int round = 0; round < 64; ++round) {
        const double left = inner_->step(dt);
        if (left < 0.0 || target_ == nullptr) {
            break;
        }
        inner_->startWithTarget(target_);
        // With no time left, the restarted round waits for the next frame.
        if (left <= 0.0) {
            break;
        }
        dt = left;
    }
    return -1.0;
}

void RepeatForever::stop() {
    if (inner_->getTarget() != nullptr) {
        inner_->stop();
    }
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const {
    return makeRef<RepeatForever>(inner_->cloneFinite());
}

}  // namespace cw
