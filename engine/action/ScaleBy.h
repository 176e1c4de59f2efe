// Multiplies a node's scale by a factor over a duration.
#pragma once

#include "engine/action/ActionInterval.h"

namespace cw {

class ScaleBy : public ActionInterval {
public:
    static RefPtr<ScaleBy> create(float duration, float scale);
    static RefPtr<ScaleBy> create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    ScaleBy(float duration, float scaleX, float scaleY);

private:
    float startX_ = 1.f, startY_ = 1.f;
    float byX_, byY_;
};

}  // namespace cw
