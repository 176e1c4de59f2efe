// Scales a node to a target scale over a duration.
#pragma once

#include "engine/action/ActionInterval.h"

namespace cw {

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    ScaleTo(float duration, float scaleX, float scaleY);

private:
    float startX_ = 1.f, startY_ = 1.f;
    float endX_, endY_;
};

}  // namespace cw
