// Fades a node from its current opacity to fully transparent.
#pragma once

#include "engine/action/FadeTo.h"

namespace cw {

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    [[nodiscard]] RefPtr<Action> clone() const override;

    explicit FadeOut(float duration);
};

}  // namespace cw
