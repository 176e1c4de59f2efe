// Runs actions one after the other; the rest of a frame passes on to the next one.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace cw {

class Sequence : public FiniteTimeAction {
public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
};

}  // namespace cw
