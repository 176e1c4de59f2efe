// Runs an action a number of times.
#pragma once

#include "engine/action/ActionInterval.h"

namespace cw {

// Wraps one inner action and restarts it until count_, the number of finished rounds, reaches
// times_, handing unused frame time from one round to the next.
class Repeat : public FiniteTimeAction {
public:
    static RefPtr<Repeat> create(const RefPtr<FiniteTimeAction>& action, unsigned times);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times);

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned count_ = 0;
};

}  // namespace cw
