// Changes a node's opacity to a target over a duration.
#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace cw {

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    FadeTo(float duration, uint8_t opacity);

protected:
    uint8_t from_ = 255;
    uint8_t to_;
};

}  // namespace cw
