// Turns a node to an angle (degrees, clockwise) the short way round.
#pragma once

#include "engine/action/ActionInterval.h"

namespace cw {

class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    RotateTo(float duration, float degrees);

private:
    float start_ = 0.f;
    float delta_ = 0.f;
    float end_;
};

}  // namespace cw
