// Makes the node visible.
#pragma once

#include "engine/action/ActionInstant.h"

namespace cw {

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();

    void execute() override;
    [[nodiscard]] RefPtr<Action> clone() const override;

    Show() = default;
};

}  // namespace cw
