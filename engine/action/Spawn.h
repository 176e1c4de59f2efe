// Runs actions together; it ends when the longest one ends.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace cw {

// Keeps the parts and, under the same index in leftovers_, the spare time of each, so that what
// remains of a frame can be passed on. Its duration is that of the longest part, or 0 with no
// parts.
class Spawn : public FiniteTimeAction {
public:
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> leftovers_;
};

}  // namespace cw
