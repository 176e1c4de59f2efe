// Fades a node from its current opacity to fully opaque.
#pragma once

#include "engine/action/FadeTo.h"

namespace cw {

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    [[nodiscard]] RefPtr<Action> clone() const override;

    explicit FadeIn(float duration);
};

}  // namespace cw
