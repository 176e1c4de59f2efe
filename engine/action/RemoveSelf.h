// Removes the node running it from its parent (with cleanup).
#pragma once

#include "engine/action/ActionInstant.h"

namespace cw {

class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();

    void execute() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    RemoveSelf() = default;
};

}  // namespace cw
