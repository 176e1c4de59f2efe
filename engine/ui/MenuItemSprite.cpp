/*
 * Shows one of up to three child nodes according to the enabled and selected flags. The setters
 * swap a node through replaceImage, and both they and the state changes end in
 * updateImagesVisibility, which derives visibility from the flags alone. The looks stay children
 * the whole time; only their visibility changes.
 */
#include "engine/ui/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace cw {

namespace {
// The looks lie below every child added by the caller.
constexpr int kImageZ = -100;
}  // namespace

RefPtr<MenuItemSprite> MenuItemSprite::create(const RefPtr<Node>& normal,
                                              const RefPtr<Node>& selected,
                                              const RefPtr<Node>& disabled, Callback callback) {
    if (!normal) {
        log("MenuItemSprite: no normal image");
        return {};
    }
    auto item = makeRef<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, const RefPtr<Node>& image) {
    // Setting the same node again would otherwise remove it and add it back.
    if (slot == image) {
        return;
    }
    if (slot) {
        removeChild(slot.get());
    }
    slot = image;
    if (image) {
        if (image->getParent() != nullptr) {
            log("MenuItemSprite: image already has a parent; moved to the item");
            // Keeps the node referenced while it is between parents.
            RefPtr<Node> keep = image;
            image->removeFromParent();
        }
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        addChild(image, kImageZ);
    }
    // Runs for a null image as well: clearing the selected look while pressed must bring the
    // normal one back.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(const RefPtr<Node>& image) {
    replaceImage(normal_, image);
    // Clearing the normal look leaves the previous content size, and so the touch area, in place.
    if (normal_) {
        setContentSize(normal_->getContentSize());
    }
}

void MenuItemSprite::setSelectedImage(const RefPtr<Node>& image) {
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(const RefPtr<Node>& image) { replaceImage(disabled_, image); }

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // The base method reaches the overridden unselected() only if the item was pressed; this call
    // covers the other cases, such as enabling.
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

Node* MenuItemSprite::getShownImage() const {
    // Disabled is decided first, so it takes precedence over the selected flag.
    if (!enabled_) {
        return disabled_ ? disabled_.get() : normal_.get();
    }
    if (selected_ && selectedImage_) {
        return selectedImage_.get();
    }
    return normal_.get();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = getShownImage();
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
        if (n != nullptr) {
            n->setVisible(n == shown);
        }
    }
}

}  // namespace cw
