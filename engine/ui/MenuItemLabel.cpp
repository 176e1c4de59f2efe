/*
 * Wraps a node as a menu item and shows the item's state through that node's scale and colour.
 * setLabel records the node's scale and colour as the resting look, and the state changes switch
 * between those values and the pressed or disabled ones. The content size is computed from the
 * label on each request, and each visit centres the label again.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

namespace cw {

RefPtr<MenuItemLabel> MenuItemLabel::create(const RefPtr<Node>& label, Callback callback) {
    if (!label) {
        log("MenuItemLabel: no label");
        return {};
    }
    auto item = makeRef<MenuItemLabel>();
    item->setLabel(label);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemLabel::setLabel(const RefPtr<Node>& label) {
    if (label_) {
        removeChild(label_.get());
    }
    label_ = label;
    if (!label_) {
        return;
    }
    if (label_->getParent() != nullptr) {
        // Holds the label while its old parent lets go of it.
        RefPtr<Node> keep = label_;
        label_->removeFromParent();
    }
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Read before any tint or growth is applied. A label given at scale 0.5 is pressed at 0.6 and
    // returns to 0.5.
    enabledColor_ = label_->getColor();
    baseScale_ = label_->getScale();
    addChild(label_);
    placeLabel();
    if (!enabled_) {
        label_->setColor(disabledColor_);
    }
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(label_.get())) {
        l->setString(text);
        placeLabel();
    }
}

std::string MenuItemLabel::getString() const {
    if (auto* l = dynamic_cast<Label*>(label_.get())) {
        return l->getString();
    }
    return {};
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    disabledColor_ = color;
    if (!enabled_ && label_) {
        label_->setColor(disabledColor_);
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Must run before the base call, which overwrites the enabled_ value compared here. The base
    // call then also shrinks a pressed label through unselected().
    if (enabled_ != enabled && label_) {
        label_->setColor(enabled ? enabledColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::selected() {
    if (!enabled_) {
        return;
    }
    MenuItem::selected();
    if (label_) {
        label_->setScale(baseScale_ * SELECTED_SCALE);
    }
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    if (label_) {
        label_->setScale(baseScale_);
    }
}

const Size& MenuItemLabel::getContentSize() const {
    if (label_) {
        // Uses the resting scale, not the current one, so the touch area does not grow while
        // pressed: a 100 by 40 label at 0.5 gives 50 by 20. The returned reference is to size_,
        // which the next call overwrites.
        const Size s = label_->getContentSize();
        size_ = {s.width * baseScale_, s.height * baseScale_};
    } else {
        size_ = Size::ZERO;
    }
    return size_;
}

void MenuItemLabel::placeLabel() const {
    if (label_) {
        const Size& s = getContentSize();
        label_->setPosition(s.width * 0.5f, s.height * 0.5f);
    }
}

void MenuItemLabel::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // The label can change its size without going through setString, so its place is refreshed
    // before drawing.
    placeLabel();
    MenuItem::visit(renderer, parentTransform);
}

}  // namespace cw
