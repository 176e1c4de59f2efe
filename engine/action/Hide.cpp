/*
 * Turns the target's visibility off in execute(), and does nothing when there is no target.
 */
#include "engine/action/Hide.h"

#include "engine/scene/Node.h"

namespace cw {

RefPtr<Hide> Hide::create() { return makeRef<Hide>(); }

void Hide::execute() {
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

RefPtr<Action> Hide::clone() const { return makeRef<Hide>(); }

}  // namespace cw
