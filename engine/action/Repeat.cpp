/*
 * Drives the inner action round by round inside step(), which returns -1 while work remains and
 * the unused seconds once the rounds are done.
 */
#include "engine/action/Repeat.h"

namespace cw {

RefPtr<Repeat> Repeat::create(const RefPtr<FiniteTimeAction>& action, unsigned times) {
    if (!action) {
        return nullptr;
    }
    return makeRef<Repeat>(action, times);
}

Repeat::Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times)
    : inner_(action), times_(times) {
    setDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    // With zero times the inner action is not started, and the first step() finishes at once and
    // returns dt whole.
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

double Repeat::step(double dt) {
    if (isDone()) {
        return dt;
    }
    RefPtr<Action> self(this);
    while (count_ < times_) {
        const double left = inner_->step(dt);
        if (left < 0.0 || target_ == nullptr) {
            return -1.0;
        }
        // If a step of 0.7 s leaves 0.4 after one round, the next round gets those 0.4 s in the
        // same frame.
        dt = left;
        ++count_;
        if (count_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    setDone(true);
    return dt;
}

void Repeat::stop() {
    if (inner_->getTarget() != nullptr) {
        inner_->stop();
    }
    Action::stop();
}

RefPtr<Action> Repeat::clone() const { return makeRef<Repeat>(inner_->cloneFinite(), times_); }

}  // namespace cw
