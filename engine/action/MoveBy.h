// Moves a node by a displacement over a duration.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace cw {

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    MoveBy(float duration, const Vec2& delta);

private:
    Vec2 start_;
    Vec2 delta_;
};

}  // namespace cw
