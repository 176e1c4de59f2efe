// A menu item drawn with picture nodes: a normal look, an optional selected look (shown
// while pressed) and an optional disabled look. A missing selected look keeps the normal
// look while pressed; a missing disabled look keeps the normal look when disabled.
// The looks are children of the item with the anchor at their bottom-left corner, at the
// positions they were given (0,0 unless the caller moved them), below every other child,
// so labels and icons added to the item show over each look. The item's content size is
// the normal look's.
#pragma once

#include "engine/ui/MenuItem.h"

namespace cw {

class MenuItemSprite : public MenuItem {
public:
    // Empty (and logged) without a normal look.
    static RefPtr<MenuItemSprite> create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                         const RefPtr<Node>& disabled = nullptr,
                                         Callback callback = {});
    static RefPtr<MenuItemSprite> create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                         Callback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }

    void setNormalImage(const RefPtr<Node>& image);
    void setSelectedImage(const RefPtr<Node>& image);
    void setDisabledImage(const RefPtr<Node>& image);
    [[nodiscard]] Node* getNormalImage() const { return normal_.get(); }
    [[nodiscard]] Node* getSelectedImage() const { return selectedImage_.get(); }
    [[nodiscard]] Node* getDisabledImage() const { return disabled_.get(); }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    // The look now shown (normal, selected or disabled).
    [[nodiscard]] Node* getShownImage() const;

    MenuItemSprite() = default;

private:
    void replaceImage(RefPtr<Node>& slot, const RefPtr<Node>& image);
    void updateImagesVisibility();

    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    RefPtr<Node> disabled_;
};

}  // namespace cw
