// An action that runs over its duration, calling update(t) with t from 0 to 1; the last
// call of a finished action always has t = 1.
#pragma once

#include "engine/action/Action.h"

namespace cw {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    // Progress 0..1 of the duration.
    virtual void update(float t) = 0;
    [[nodiscard]] double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) { setDuration(duration); }

private:
    double elapsed_ = 0.0;
    bool firstStep_ = true;
};

}  // namespace cw
