// A node that holds menu items and routes touches to them. The item under the finger
// when it goes down shows its selected look; sliding onto another item moves the
// selection there, sliding off every item unselects; lifting the finger on the selected
// item activates it. One finger at a time.
//
// The menu sits at (0,0) of its parent by default, with the anchor at its own origin, so
// items placed in it are placed in the parent's space; the align operations centre the
// items on the menu's position instead. A menu swallows the touches it takes, except
// inside a ScrollView or PageView: there the view also gets the touch, and once it starts
// dragging the menu drops its selection without activating anything. Items clipped away
// by such a view (or a ClippingNode) cannot be touched.
#pragma once

#include <vector>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/ui/MenuItem.h"

namespace cw {

class Touch;

class Menu : public Node {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> createWithItems(const std::vector<RefPtr<MenuItem>>& items);

    void addItem(const RefPtr<MenuItem>& item) { addChild(item); }
    // The menu's items in drawing order.
    [[nodiscard]] std::vector<MenuItem*> getItems() const;

    // A disabled menu takes no touches (its items keep their own enabled flags).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

    // Items in one column, top to bottom, centred on the menu's origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.f); }
    void alignItemsVerticallyWithPadding(float padding);
    // Items in one row, left to right, centred on the menu's origin.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.f); }
    void alignItemsHorizontallyWithPadding(float padding);

    // The item under the finger right now, or null.
    [[nodiscard]] MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    // Drops the selection of a touch in progress without activating it.
    void cancelTouch();

    // False when a ScrollView, PageView or clipping ClippingNode above `node` cuts the
    // world point away; widgets inside scrolling views check their touches with it.
    [[nodiscard]] static bool isPointInsideClippers(const Node* node, const Vec2& worldPoint);
    // Whether `node` lies inside a ScrollView or PageView, and whether such a view is being
    // dragged right now.
    [[nodiscard]] static bool isInScrollingView(const Node* node);
    [[nodiscard]] static bool isScrollingViewDragged(const Node* node);

    void onEnter() override;
    void onExit() override;

    Menu();

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    [[nodiscard]] MenuItem* itemForTouch(const Vec2& worldPoint) const;
    // False when a clipping ancestor cuts the point away.
    [[nodiscard]] bool isInsideClippers(const Vec2& worldPoint) const;
    // True when a ScrollView or PageView ancestor is being dragged.

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selectedItem_;
    bool enabled_ = true;
    bool tracking_ = false;
    int touchId_ = -1;
};

}  // namespace cw
