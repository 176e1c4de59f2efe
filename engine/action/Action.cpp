/*
 * Binds an action to its node and unbinds it; a null target_ means the action is free to be
 * started.
 */
#include "engine/action/Action.h"

namespace cw {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() { target_ = nullptr; }

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return refCast<FiniteTimeAction>(clone());
}

}  // namespace cw
