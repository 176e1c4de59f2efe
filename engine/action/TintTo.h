// Changes a node's colour to a target over a duration.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Color3B.h"

namespace cw {

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    TintTo(float duration, const Color3B& color);

private:
    Color3B from_;
    Color3B to_;
};

}  // namespace cw
