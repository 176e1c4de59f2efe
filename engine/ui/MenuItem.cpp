#include "engine/ui/MenuItem.h"

namespace cw {

MenuItem::MenuItem() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    auto item = makeRef<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_ && selected_) {
        unselected();
    }
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) {
        return;
    }
    RefPtr<MenuItem> self(this);
    // A copy, so a callback that replaces the item's callback does not destroy itself.
    Callback fn = callback_;
    fn(this);
}

Rect MenuItem::rect() const { return {Vec2::ZERO, getContentSize()}; }

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    return rect().containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace cw
