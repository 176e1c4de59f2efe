/*
 * Routes one finger at a time from a touch listener to the items that are direct children of the
 * menu. A touch that begins on a visible, enabled item starts tracking, moves shift the selection,
 * and an end or cancel clears the tracking state, so further events of that finger are ignored.
 * Each hit test asks the clipping ancestors first and the children second. The static ancestor
 * walks need only a node, so they serve nodes outside a menu too.
 */
#include "engine/ui/Menu.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

namespace cw {

Menu::Menu() {
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The lambdas keep a bare pointer to the menu; a RefPtr here would make menu and listener own
    // each other, and neither would be freed.
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { cancelTouch(); };
}

RefPtr<Menu> Menu::create() { return makeRef<Menu>(); }

RefPtr<Menu> Menu::createWithItems(const std::vector<RefPtr<MenuItem>>& items) {
    auto menu = makeRef<Menu>();
    for (const auto& item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

std::vector<MenuItem*> Menu::getItems() const {
    std::vector<MenuItem*> items;
    for (const auto& child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) {
            items.push_back(item);
        }
    }
    return items;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto items = getItems();
    // Each item adds one padding, but n items have only n - 1 gaps, hence the start below zero.
    // Heights 40 and 20 with padding 5 total 65, so the centres land at 12.5 and -22.5.
    float total = -padding;
    for (MenuItem* item : items) {
        total += item->getContentSize().height * item->getScaleY() + padding;
    }
    float y = total * 0.5f;
    for (MenuItem* item : items) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0.f, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto items = getItems();
    float total = -padding;
    for (MenuItem* item : items) {
        total += item->getContentSize().width * item->getScaleX() + padding;
    }
    // Widths 60 and 100 with padding 10 total 170: the row starts at -85 and the centres land at
    // -55 and 35.
    float x = -total * 0.5f;
    for (MenuItem* item : items) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w * 0.5f, 0.f);
        x += w + padding;
    }
}

void Menu::onEnter() {
    Node::onEnter();
    // Inside a scrolling view the view must see the touch too.
    listener_->setSwallowTouches(!isInScrollingView(this));
    // A menu that enters again with its listener still registered must not add it twice.
    if (!listener_->isRegistered()) {
        if (EventDispatcher* d = getEventDispatcher()) {
            d->addEventListenerWithSceneGraphPriority(listener_, this);
        }
    }
}

void Menu::onExit() {
    // Without this a menu that leaves mid-touch would keep tracking_ set and refuse new touches
    // after it returns.
    cancelTouch();
    Node::onExit();
}

MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // Walks from the last drawn child back, so where items overlap the topmost one wins. Hidden
    // and disabled items are passed over, which lets an item beneath them take the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item != nullptr && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::isInsideClippers(const Vec2& worldPoint) const {
    return isPointInsideClippers(this, worldPoint);
}

bool Menu::isPointInsideClippers(const Node* node, const Vec2& worldPoint) {
    // The walk starts at the parent, so the node's own bounds are not tested. One clipping
    // ancestor that misses the point is enough to reject it.
    for (const Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        const auto* clip = dynamic_cast<const ClippingNode*>(p);
        const bool clips = (clip != nullptr && clip->isClippingEnabled()) ||
                           dynamic_cast<const ScrollView*>(p) != nullptr ||
                           dynamic_cast<const PageView*>(p) != nullptr;
        if (clips && !p->getWorldBoundingBox().containsPoint(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Menu::isInScrollingView(const Node* node) {
    for (const Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        if (dynamic_cast<const ScrollView*>(p) != nullptr ||
            dynamic_cast<const PageView*>(p) != nullptr) {
            return true;
        }
    }
    return false;
}

bool Menu::isScrollingViewDragged(const Node* node) {
    for (const Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        if (const auto* sv = dynamic_cast<const ScrollView*>(p);
            sv != nullptr && sv->isDragging()) {
            return true;
        }
        if (const auto* pv = dynamic_cast<const PageView*>(p); pv != nullptr && pv->isDragging()) {
            return true;
        }
    }
    return false;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || tracking_ || !isVisibleInTree()) {
        return false;
    }
    const Vec2 p = touch->getLocation();
    if (!isInsideClippers(p)) {
        return false;
    }
    MenuItem* item = itemForTouch(p);
    if (item == nullptr) {
        return false;
    }
    tracking_ = true;
    touchId_ = touch->getId();
    // The reference keeps the pressed item alive even if it is removed from the menu before the
    // finger lifts.
    selectedItem_ = RefPtr<MenuItem>(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) {
        return;
    }
    // The gesture now belongs to the scrolling view. Cancelling clears tracking_, so lifting this
    // finger later activates nothing.
    if (isScrollingViewDragged(this)) {
        cancelTouch();
        return;
    }
    const Vec2 p = touch->getLocation();
    // Null when the finger is off the items. Tracking goes on, so sliding back onto an item
    // selects it again.
    MenuItem* item = isInsideClippers(p) ? itemForTouch(p) : nullptr;
    if (item == selectedItem_.get()) {
        return;
    }
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_ = RefPtr<MenuItem>(item);
    if (item != nullptr) {
        item->selected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) {
        return;
    }
    if (isScrollingViewDragged(this)) {
        cancelTouch();
        return;
    }
    // The callback may release the menu, so this reference holds it until the method returns. The
    // touch state is reset before the callback runs, so that code finds the menu ready for a new
    // touch.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item = std::move(selectedItem_);
    tracking_ = false;
    touchId_ = -1;
    if (!item) {
        return;
    }
    item->unselected();
    const Vec2 p = touch->getLocation();
    // The lift point is tested afresh, as it may differ from the point of the last move.
    const bool stillOn = isInsideClippers(p) && itemForTouch(p) == item.get();
    // An item removed from the menu while the finger was down does nothing.
    if (stillOn && item->getParent() == this && enabled_) {
        item->activate();
    }
}

void Menu::cancelTouch() {
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_.reset();
    }
    tracking_ = false;
    touchId_ = -1;
}

}  // namespace cw
