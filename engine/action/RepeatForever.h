// Runs an action again and again until it is stopped.
#pragma once

#include "engine/action/ActionInterval.h"

namespace cw {

class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(const RefPtr<FiniteTimeAction>& action);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    explicit RepeatForever(const RefPtr<FiniteTimeAction>& action);

private:
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace cw
