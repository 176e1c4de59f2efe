/*
 * Scrolls a container node vertically inside a clipped view, driven by finger drags, the mouse
 * wheel, timed slides and inertia. Movement ends in setContainerY, which clamps the position and
 * reports changes. The container's y runs from minY(), where the top of the content shows, to 0,
 * where the bottom shows. update serves one source at a time: a touch first, then a slide, then
 * inertia. It unschedules itself at rest, so code that starts a motion must schedule it again.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"

namespace cw {

namespace {
// Inertia: speed falls by e^(-FRICTION * t) and stops below MIN_SPEED (units/s).
constexpr float kFriction = 3.f;
// Serves both as the least speed that starts a glide and the speed at which one ends.
constexpr float kMinSpeed = 30.f;
constexpr float kMaxSpeed = 8000.f;
// Weight of the newest frame in the finger's smoothed speed.
constexpr float kVelocitySmoothing = 0.6f;
}  // namespace

ScrollView::ScrollView() {
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    container_ = Node::create();
    container_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(container_);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    // A cancelled touch ends like a lifted finger, so it can also start a glide.
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        if (touching_ && t->getId() == touchId_) {
            endTouch();
        }
    };
}

RefPtr<ScrollView> ScrollView::create(const Size& viewSize) {
    auto view = makeRef<ScrollView>();
    view->setContentSize(viewSize);
    return view;
}

void ScrollView::setContentSize(const Size& size) {
    // container_ is null until the constructor has created it.
    if (!container_) {
        Node::setContentSize(size);
        return;
    }
    // Must be read before the size changes. With a view of 100, content of 300 and y = -150, the
    // top is scrolled by 50; when the view grows to 120, y becomes 120 + 50 - 300 = -130 and the
    // same content stays at the top edge.
    const float fromTop = scrolledFromTop();
    Node::setContentSize(size);
    resizeContainer(container_->getContentSize(), fromTop);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    resizeContainer(size, scrolledFromTop());
}

float ScrollView::scrolledFromTop() const {
    return std::max(0.f, container_->getPositionY() + container_->getContentSize().height -
                             getContentSize().height);
}

// The container is made at least as large as the view. That keeps minY() at or below zero, which
// std::clamp in setContainerY needs.
void ScrollView::resizeContainer(const Size& size, float fromTop) {
    const Size view = getContentSize();
    container_->setContentSize(
        {std::max(size.width, view.width), std::max(size.height, view.height)});
    setContainerY(view.height + fromTop - container_->getContentSize().height);
}

float ScrollView::minY() const {
    return getContentSize().height - container_->getContentSize().height;
}

// Returns false when y had to be clamped, which tells inertia that it hit an end. The callback
// runs only if the position really changed, and after it has been set.
bool ScrollView::setContainerY(float y) {
    const float lo = minY();
    const float clamped = std::clamp(y, lo, 0.f);
    const bool moved = clamped != container_->getPositionY();
    container_->setPosition(0.f, clamped);
    if (moved && scrollCallback_) {
        // Holds a reference so that the view outlives its callback, even if that drops the last
        // outside one.
        RefPtr<ScrollView> self(this);
        scrollCallback_(this);
    }
    return clamped == y;
}

float ScrollView::getScrolledPercentVertical() const {
    const float lo = minY();
    // Content no taller than the view has no scroll range, and dividing by it would fail.
    if (lo >= 0.f) {
        return 0.f;
    }
    return (container_->getPositionY() - lo) / -lo * 100.f;
}

void ScrollView::jumpToPercentVertical(float percent) {
    inertia_ = false;
    animating_ = false;
    velocity_ = 0.f;
    const float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    const float lo = minY();
    // Reverses getScrolledPercentVertical: with lo = -200, 25 percent gives -200 + 50 = -150.
    setContainerY(lo - lo * p);
}

void ScrollView::scrollToShow(const Rect& worldRect) {
    const float bottom = convertToNodeSpace(Vec2(worldRect.getMinX(), worldRect.getMinY())).y;
    const float top = convertToNodeSpace(Vec2(worldRect.getMaxX(), worldRect.getMaxY())).y;
    const float height = getContentSize().height;
    float shift = 0.f;
    // In a view 100 high, a rectangle from 110 to 130 shifts by -30 and one from -40 to -10 by
    // +40. One taller than the view is aligned at its top.
    if (top > height || top - bottom > height) {
        shift = height - top;
    } else if (bottom < 0.f) {
        shift = -bottom;
    }
    if (shift != 0.f) {
        inertia_ = false;
        animating_ = false;
        velocity_ = 0.f;
        setContainerY(container_->getPositionY() + shift);
    }
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    // Besides jumping, this keeps a zero duration out of the division in update.
    if (seconds <= 0.f) {
        jumpToPercentVertical(percent);
        return;
    }
    const float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    const float lo = minY();
    inertia_ = false;
    velocity_ = 0.f;
    animating_ = true;
    scheduleUpdate();
    animFrom_ = container_->getPositionY();
    animTo_ = lo - lo * p;
    animTime_ = seconds;
    animElapsed_ = 0.f;
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled && touching_) {
        endTouch();
        // endTouch may have turned the drag into a glide, so inertia is cleared after it.
        inertia_ = false;
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    // The listeners are kept between visits to the scene, so the check avoids registering them
    // twice.
    if (!listener_->isRegistered()) {
        if (EventDispatcher* d = getEventDispatcher()) {
            d->addEventListenerWithSceneGraphPriority(listener_, this);
        }
    }
    if (!wheelListener_) {
        wheelListener_ = EventListenerCustom::create(
            Director::EVENT_MOUSE_WHEEL, [this](EventCustom* e) { onWheel(e->getUserData()); });
    }
    if (!wheelListener_->isRegistered()) {
        if (EventDispatcher* d = getEventDispatcher()) {
            d->addEventListenerWithSceneGraphPriority(wheelListener_, this);
        }
    }
    // Leaving the scene keeps these flags, so an interrupted slide or glide continues here.
    if (animating_ || inertia_) {
        scheduleUpdate();
    }
}

void ScrollView::onExit() {
    touching_ = false;
    dragging_ = false;
    Node::onExit();
}

void ScrollView::onWheel(void* data) {
    auto* wheel = static_cast<Director::MouseWheel*>(data);
    if (wheel == nullptr || wheel->handled || !touchEnabled_ || touching_ || !isVisibleInTree() ||
        !getWorldBoundingBox().containsPoint(wheel->location)) {
        return;
    }
    // Set even if the content is already at its end, so other handlers that check the flag leave
    // this notch alone.
    wheel->handled = true;
    inertia_ = false;
    animating_ = false;
    // A notch moves a sixth of the view; up shows what lies above.
    setContainerY(container_->getPositionY() - wheel->delta * getContentSize().height / 6.f);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!touchEnabled_ || touching_ || !isVisibleInTree() ||
        !getWorldBoundingBox().containsPoint(touch->getLocation())) {
        return false;
    }
    touching_ = true;
    dragging_ = false;
    touchId_ = touch->getId();
    pendingDelta_ = 0.f;
    velocity_ = 0.f;
    inertia_ = false;
    animating_ = false;
    scheduleUpdate();  // the drag's speed, frame by frame
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!touching_ || touch->getId() != touchId_) {
        return;
    }
    // Both points are converted to the view's space, so the content follows the finger even when
    // the view is scaled.
    const float dy = convertToNodeSpace(touch->getLocation()).y -
                     convertToNodeSpace(touch->getPreviousLocation()).y;
    // The content moves from the first touch movement; the threshold only decides whether letting
    // go may start a glide.
    if (!dragging_ && touch->getLocation().distance(touch->getStartLocation()) > DRAG_THRESHOLD) {
        dragging_ = true;
    }
    pendingDelta_ += dy;
    setContainerY(container_->getPositionY() + dy);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!touching_ || touch->getId() != touchId_) {
        return;
    }
    endTouch();
}

void ScrollView::endTouch() {
    const bool flick = inertiaEnabled_ && dragging_ && std::fabs(velocity_) >= kMinSpeed;
    touching_ = false;
    dragging_ = false;
    touchId_ = -1;
    inertia_ = flick;
    if (!flick) {
        velocity_ = 0.f;
    }
}

void ScrollView::update(float dt) {
    if (dt <= 0.f) {
        return;
    }
    if (touching_) {
        // From rest, 10 units in 1/60 s is 600 units/s and gives a smoothed 360. A frame without
        // movement keeps 40 percent of the speed, so a finger that rests before lifting starts no
        // glide.
        const float instant = pendingDelta_ / dt;
        velocity_ = std::clamp(velocity_ + (instant - velocity_) * kVelocitySmoothing, -kMaxSpeed,
                               kMaxSpeed);
        pendingDelta_ = 0.f;
        return;
    }
    if (animating_) {
        animElapsed_ = std::min(animElapsed_ + dt, animTime_);
        const float t = animElapsed_ / animTime_;
        // Cubic ease-out: halfway through the time, 87.5 percent of the way is done.
        const float eased = 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        setContainerY(animFrom_ + (animTo_ - animFrom_) * eased);
        if (animElapsed_ >= animTime_) {
            animating_ = false;
        }
        return;
    }
    if (inertia_) {
        const bool free = setContainerY(container_->getPositionY() + velocity_ * dt);
        // The exponential makes the decay independent of the frame rate. A glide at 3000 units/s
        // takes about 1.5 s to fall to 30.
        velocity_ *= std::exp(-kFriction * dt);
        if (!free || std::fabs(velocity_) < kMinSpeed) {
            inertia_ = false;
            velocity_ = 0.f;
        }
    }
    if (!animating_ && !inertia_) {
        unscheduleUpdate();  // at rest: no call every frame
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushClip(world.apply(Rect(Vec2::ZERO, getContentSize())));
    // Node::visit gets the parent's transform, not `world`, which already contains this node's own
    // and would apply it twice.
    Node::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace cw
