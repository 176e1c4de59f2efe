// Turns a node by an angle (degrees, clockwise) over a duration.
#pragma once

#include "engine/action/ActionInterval.h"

namespace cw {

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    RotateBy(float duration, float degrees);

private:
    float start_ = 0.f;
    float by_;
};

}  // namespace cw
