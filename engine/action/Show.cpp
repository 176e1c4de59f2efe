/*
 * Turns the target's visibility on in execute(), and does nothing when there is no target.
 */
#include "engine/action/Show.h"

#include "engine/scene/Node.h"

namespace cw {

RefPtr<Show> Show::create() { return makeRef<Show>(); }

void Show::execute() {
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

RefPtr<Action> Show::clone() const { return makeRef<Show>(); }

}  // namespace cw
