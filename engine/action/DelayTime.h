// Does nothing for a duration (a pause inside a sequence).
#pragma once

#include "engine/action/ActionInterval.h"

namespace cw {

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);

    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    explicit DelayTime(float duration);
};

}  // namespace cw
