// Hides the node.
#pragma once

#include "engine/action/ActionInstant.h"

namespace cw {

// Holds no state beyond its base class, so a clone is simply a new Hide.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();

    void execute() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    Hide() = default;
};

}  // namespace cw
