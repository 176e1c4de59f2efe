// A vertically scrolling view: an inner container, at least as large as the view, that
// the finger drags up and down within bounds, with inertia after a flick. The view draws
// only what lies inside its own rectangle and shows no scroll bar.
//
// The container's top starts at the view's top. Scrolled percent: 0 with the container's
// top at the view's top, 100 with its bottom at the view's bottom (0 when the container is
// no taller than the view). Timing (inertia, animated scrolls) runs on the view's update,
// so stepped frames drive it exactly.
#pragma once

#include <functional>

#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace cw {

class Touch;

class ScrollView : public Node {
public:
    // Finger travel (design units) after which a touch counts as a drag; menus inside the
    // view drop their selection then.
    static constexpr float DRAG_THRESHOLD = 20.f;

    using ScrollCallback = std::function<void(ScrollView* sender)>;

    static RefPtr<ScrollView> create(const Size& viewSize);

    // The view's own size; the container grows to at least this size.
    void setContentSize(const Size& size) override;
    [[nodiscard]] Node* getInnerContainer() const { return container_.get(); }
    void addContentChild(const RefPtr<Node>& child, int localZOrder = 0) {
        container_->addChild(child, localZOrder);
    }
    // At least the view's size. The distance scrolled from the top is kept (within the
    // new bounds).
    void setInnerContainerSize(const Size& size);
    [[nodiscard]] const Size& getInnerContainerSize() const { return container_->getContentSize(); }

    void jumpToTop() { jumpToPercentVertical(0.f); }
    void jumpToBottom() { jumpToPercentVertical(100.f); }
    // Clamped to 0..100; stops any movement in progress.
    void jumpToPercentVertical(float percent);
    // Moves there over `seconds`, easing out (0 or less jumps).
    void scrollToPercentVertical(float percent, float seconds);
    [[nodiscard]] float getScrolledPercentVertical() const;
    // Jumps the least distance that brings a world rectangle inside the view (its top,
    // when it is taller than the view).
    void scrollToShow(const Rect& worldRect);

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    [[nodiscard]] bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
    // A finger has moved more than DRAG_THRESHOLD since it went down and is still down.
    [[nodiscard]] bool isDragging() const { return dragging_; }
    // Inertia or an animated scroll is running.
    [[nodiscard]] bool isAutoScrolling() const { return inertia_ || animating_; }
    [[nodiscard]] float getScrollVelocity() const { return velocity_; }

    // Runs whenever the container moves.
    void setScrollCallback(ScrollCallback callback) { scrollCallback_ = std::move(callback); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    ScrollView();

private:
    void onWheel(void* wheel);  // a Director::MouseWheel
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void endTouch();
    [[nodiscard]] float minY() const;
    // How far the container's top lies above the view's top.
    [[nodiscard]] float scrolledFromTop() const;
    void resizeContainer(const Size& size, float fromTop);
    // Moves the container to y (clamped); false when it hit a bound.
    bool setContainerY(float y);

    RefPtr<Node> container_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<EventListenerCustom> wheelListener_;
    ScrollCallback scrollCallback_;
    bool touchEnabled_ = true;
    bool inertiaEnabled_ = true;
    bool touching_ = false;
    bool dragging_ = false;
    int touchId_ = -1;
    float pendingDelta_ = 0.f;
    float velocity_ = 0.f;
    bool inertia_ = false;
    bool animating_ = false;
    float animFrom_ = 0.f;
    float animTo_ = 0.f;
    float animTime_ = 0.f;
    float animElapsed_ = 0.f;
};

}  // namespace cw
