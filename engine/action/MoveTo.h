// Moves a node to a position (parent space) over a duration.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace cw {

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    MoveTo(float duration, const Vec2& position);

private:
    Vec2 start_;
    Vec2 end_;
};

}  // namespace cw
