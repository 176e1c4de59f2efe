// A menu item that shows one of several items and moves on to the next (wrapping) each
// time it is activated, before its callback runs; the callback reads the new index.
// Only the shown item is a child; it sits at the toggle's centre, and the toggle takes its
// content size. Callbacks of the sub-items are not run; enabling or disabling the toggle
// applies to every sub-item.
#pragma once

#include <vector>

#include "engine/ui/MenuItem.h"

namespace cw {

class MenuItemToggle : public MenuItem {
public:
    // Null items are skipped; empty (and logged) when no item is left.
    static RefPtr<MenuItemToggle> createWithCallback(Callback callback,
                                                     const std::vector<RefPtr<MenuItem>>& items);

    void addSubItem(const RefPtr<MenuItem>& item);
    [[nodiscard]] const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }

    // Shows item `index`; an index outside the list is ignored (and logged). The callback
    // does not run.
    void setSelectedIndex(size_t index);
    [[nodiscard]] size_t getSelectedIndex() const { return index_; }
    [[nodiscard]] MenuItem* getSelectedItem() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void activate() override;

    MenuItemToggle() = default;

private:
    std::vector<RefPtr<MenuItem>> items_;
    size_t index_ = 0;
    MenuItem* shown_ = nullptr;
};

}  // namespace cw
