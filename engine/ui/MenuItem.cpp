/*
 * Keeps the enabled and selected state of a menu item and runs its callback on activation. Focus
 * reaches the same path as touch, since onFocusActivate() calls activate(), which does nothing
 * while the item is disabled or has no callback.
 */
#include "engine/ui/MenuItem.h"

#include "engine/ui/Menu.h"

namespace cw {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setFocusable(true);
}

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    auto item = makeRef<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Virtual call, so a subclass that is disabled while pressed also drops its pressed look.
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

bool MenuItem::canTakeFocus() const {
    // The parent itself must be a Menu, so the item shown inside a MenuItemToggle cannot take the
    // focus, only the toggle can.
    const auto* menu = dynamic_cast<const Menu*>(getParent());
    return isFocusable() && enabled_ && callback_ && menu != nullptr && menu->isEnabled();
}

void MenuItem::onFocusActivate() { activate(); }

Rect MenuItem::rect() const {
    const Rect own(Vec2::ZERO, getContentSize());
    return touchExtension_.size.width > 0.f || touchExtension_.size.height > 0.f
               ? own.unionWithRect(touchExtension_)
               : own;
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    return rect().containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace cw
