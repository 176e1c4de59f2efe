/*
 * Takes the target node out of its parent in execute(), and does nothing when there is no target.
 */
#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace cw {

RefPtr<RemoveSelf> RemoveSelf::create() { return makeRef<RemoveSelf>(); }

void RemoveSelf::execute() {
    if (target_ != nullptr) {
        target_->removeFromParent(true);
    }
}

RefPtr<Action> RemoveSelf::clone() const { return makeRef<RemoveSelf>(); }

}  // namespace cw
