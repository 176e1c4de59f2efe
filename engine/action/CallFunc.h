// Calls a function once. The function must not outlive what it captures: capture a
// WeakRef, or the node running the action (actions end with their node).
#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace cw {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);

    void execute() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    explicit CallFunc(std::function<void()> fn);

private:
    std::function<void()> fn_;
};

}  // namespace cw
