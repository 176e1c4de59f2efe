/*
 * Cycles through a list of sub-items of which one at a time is attached as a child. The list owns
 * the sub-items, while the shown one is also remembered by a bare pointer, so it must stay in the
 * list as long as it is shown. Each change of index goes through setSelectedIndex, which swaps the
 * child, takes over its size and carries the pressed look across.
 */
#include "engine/ui/MenuItemToggle.h"

#include "engine/base/Log.h"

namespace cw {

RefPtr<MenuItemToggle> MenuItemToggle::createWithCallback(
    Callback callback, const std::vector<RefPtr<MenuItem>>& items) {
    auto toggle = makeRef<MenuItemToggle>();
    for (const auto& item : items) {
        if (item) {
            toggle->addSubItem(item);
        }
    }
    if (toggle->items_.empty()) {
        log("MenuItemToggle: no items");
        return {};
    }
    toggle->setCallback(std::move(callback));
    toggle->setSelectedIndex(0);
    return toggle;
}

void MenuItemToggle::addSubItem(const RefPtr<MenuItem>& item) {
    if (!item) {
        return;
    }
    // A sub-item added to a disabled toggle is disabled with it.
    item->setEnabled(enabled_);
    items_.push_back(item);
    // The first item is shown at once, so a toggle filled by hand has a child and a size without a
    // call to setSelectedIndex.
    if (items_.size() == 1) {
        setSelectedIndex(0);
    }
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (index >= items_.size()) {
        log("MenuItemToggle: index %zu out of %zu items", index, items_.size());
        return;
    }
    MenuItem* next = items_[index].get();
    index_ = index;
    if (shown_ == next) {
        return;
    }
    // If the toggle is pressed, the old item must lose its pressed look before it is detached and
    // the new one must gain it.
    const bool wasSelected = selected_;
    if (shown_ != nullptr) {
        shown_->unselected();
        removeChild(shown_, false);
    }
    shown_ = next;
    if (shown_->getParent() != nullptr) {
        // Keeps the item referenced while it leaves another parent.
        RefPtr<Node> keep(shown_);
        shown_->removeFromParent(false);
    }
    addChild(items_[index]);
    const Size s = shown_->getContentSize();
    setContentSize(s);
    shown_->setPosition(s.width * 0.5f, s.height * 0.5f);
    if (wasSelected) {
        shown_->selected();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (const auto& item : items_) {
        item->setEnabled(enabled);
    }
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (shown_ != nullptr) {
        shown_->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (shown_ != nullptr) {
        shown_->unselected();
    }
}

void MenuItemToggle::activate() {
    if (!enabled_ || items_.empty()) {
        return;
    }
    RefPtr<MenuItem> self(this);
    // With three items, index 2 goes to (2 + 1) % 3 = 0. The step is taken even when no callback
    // is set.
    setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

}  // namespace cw
