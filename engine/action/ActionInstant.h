// An action with no duration: it does its work on its first step and ends.
#pragma once

#include "engine/action/Action.h"

namespace cw {

class ActionInstant : public FiniteTimeAction {
public:
    double step(double dt) override;
    // The action's one piece of work.
    virtual void execute() = 0;

protected:
    ActionInstant() = default;
};

}  // namespace cw
