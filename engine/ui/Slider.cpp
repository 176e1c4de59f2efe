/*
 * Holds a whole-number value and keeps the pictures in step with it. Touches and focus keys become
 * a new percent_, setPercent() clamps it, and layout() recomputes the clip width and ball position
 * from percent_ / max_. The user-driven paths then call send(), so a callback reads the value
 * already updated. touchId_ ties a drag to one finger from began to ended, while pressed_ and
 * enabled_ choose the visible ball look through updateBallLook().
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace cw {

namespace {

// A sprite of a frame name, else of an image file; empty when neither loads.
RefPtr<Sprite> loadPicture(const std::string& name) {
    if (RefPtr<SpriteFrame> frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        return Sprite::createWithSpriteFrame(frame);
    }
    return Sprite::create(name);
}

}  // namespace

Slider::Slider() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setFocusable(true);
    // The clip is anchored at its bottom left, so widening it in layout() uncovers the progress
    // picture from left to right. The explicit orders 1 and 2 keep the ball above the progress
    // picture however late either is loaded.
    progressClip_ = ClippingNode::create(Size::ZERO);
    progressClip_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(progressClip_, 1);
    ball_ = Node::create();
    ball_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(ball_, 2);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        onTouchEnded(t, EventType::ON_SLIDEBALL_UP);
    };
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        onTouchEnded(t, EventType::ON_SLIDEBALL_CANCEL);
    };
}

RefPtr<Slider> Slider::create() { return makeRef<Slider>(); }

RefPtr<Slider> Slider::create(const std::string& bar, const std::string& ballNormal,
                              const std::string& ballPressed, const std::string& ballDisabled,
                              const std::string& progressBar) {
    auto slider = makeRef<Slider>();
    // Empty names are tested here because the loaders take an empty name as a request to remove
    // the part and report success.
    if (bar.empty() || ballNormal.empty() || !slider->loadBarTexture(bar) ||
        !slider->loadSlidBallTextures(ballNormal, ballPressed, ballDisabled)) {
        log("Slider: bar \"%s\" or ball \"%s\" not loaded", bar.c_str(), ballNormal.c_str());
        return {};
    }
    // A progress picture that fails to load is only logged; the slider is still returned without
    // it.
    if (!progressBar.empty()) {
        slider->loadProgressBarTexture(progressBar);
    }
    return slider;
}

// The old sprite goes before the new one is tried, so after a failed load the slot is empty and
// the former picture is not restored. `ok` is only ever set to false, which lets several calls
// share one flag and report whether any of them failed.
void Slider::replacePart(RefPtr<Sprite>& slot, Node* parent, const std::string& name, bool& ok) {
    if (slot) {
        parent->removeChild(slot.get());
        slot.reset();
    }
    if (name.empty()) {
        return;
    }
    slot = loadPicture(name);
    if (!slot) {
        logWarning("Slider: picture not found: %s", name.c_str());
        ok = false;
        return;
    }
    parent->addChild(slot);
}

bool Slider::loadBarTexture(const std::string& name) {
    bool ok = true;
    replacePart(bar_, this, name, ok);
    // Removing the bar leaves the content size as it was, so the ball and the touch area keep
    // their range.
    if (bar_) {
        setContentSize(bar_->getContentSize());
    }
    layout();
    return ok;
}

bool Slider::loadProgressBarTexture(const std::string& name) {
    bool ok = true;
    replacePart(progress_, progressClip_.get(), name, ok);
    if (progress_) {
        progress_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    }
    layout();
    return ok;
}

bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    bool ok = true;
    replacePart(ballNormal_, ball_.get(), normal, ok);
    replacePart(ballPressed_, ball_.get(), pressed, ok);
    replacePart(ballDisabled_, ball_.get(), disabled, ok);
    // The holder takes the largest width and height among the loaded looks, and each look is
    // centred in it, so changing looks does not shift the ball. Looks of 30x30 and 40x40 give a
    // 40x40 holder with both at (20, 20).
    Size s;
    for (Sprite* look : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()}) {
        if (look != nullptr) {
            s.width = std::max(s.width, look->getContentSize().width);
            s.height = std::max(s.height, look->getContentSize().height);
        }
    }
    ball_->setContentSize(s);
    for (Sprite* look : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()}) {
        if (look != nullptr) {
            look->setPosition(s.width * 0.5f, s.height * 0.5f);
        }
    }
    updateBallLook();
    layout();
    return ok;
}

void Slider::setMaxPercent(int max) {
    // A maximum of at least 1 keeps the division in layout() and the clamp ranges valid.
    max_ = std::max(1, max);
    percent_ = std::clamp(percent_, 0, max_);
    layout();
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, max_);
    layout();
}

// Disabling during a drag drops the pressed look but keeps touchId_, so the finger's moves are
// ignored while its release is still matched in onTouchEnded().
void Slider::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) {
        pressed_ = false;
    }
    updateBallLook();
}

// Must run after each change of the value, the maximum, the size or a picture. With a 200 wide bar
// and 25 of 100, the clip becomes 50 wide and the ball's centre sits at x = 50.
void Slider::layout() {
    const Size s = getContentSize();
    const float fraction = static_cast<float>(percent_) / static_cast<float>(max_);
    if (bar_) {
        bar_->setPosition(s.width * 0.5f, s.height * 0.5f);
    }
    progressClip_->setContentSize({s.width * fraction, s.height});
    if (progress_) {
        progress_->setPosition(0.f, s.height * 0.5f);
        // The progress picture spans the bar.
        const Size p = progress_->getContentSize();
        // The scale depends on the bar alone, not on the value: a 50 wide picture on a 200 wide
        // bar gets a scale of 4, and the clip does the cutting. The test avoids dividing by a zero
        // width.
        if (p.width > 0.f && s.width > 0.f) {
            progress_->setScaleX(s.width / p.width);
        }
    }
    ball_->setPosition(s.width * fraction, s.height * 0.5f);
}

// A missing pressed or disabled picture falls back to the normal look.
void Slider::updateBallLook() {
    Sprite* shown = ballNormal_.get();
    if (!enabled_ && ballDisabled_) {
        shown = ballDisabled_.get();
    } else if (enabled_ && pressed_ && ballPressed_) {
        shown = ballPressed_.get();
    }
    for (Sprite* look : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()}) {
        if (look != nullptr) {
            look->setVisible(look == shown);
        }
    }
}

// The extra half ball on each side lets the ball be grabbed at both ends of its travel. A 200x10
// bar with a 30x40 ball gives x -15, y -15, width 230, height 40.
Rect Slider::getTouchRect() const {
    const Size s = getContentSize();
    const Size b = ball_->getContentSize();
    const float h = std::max(s.height, b.height);
    return {-b.width * 0.5f, (s.height - h) * 0.5f, s.width + b.width, h};
}

bool Slider::onFocusKey(KeyCode key) {
    // Integer division would give 0 for maximums below 20, so the step is at least 1: a maximum of
    // 100 steps by 5, one of 10 by 1.
    const int step = std::max(1, max_ / 20);
    int to = percent_;
    if (key == KeyCode::Left) {
        to -= step;
    } else if (key == KeyCode::Right) {
        to += step;
    } else if (key == KeyCode::Home) {
        to = 0;
    } else if (key == KeyCode::End) {
        to = max_;
    } else {
        return false;
    }
    to = std::clamp(to, 0, max_);
    if (to != percent_) {
        setPercent(to);
        send(EventType::ON_PERCENTAGE_CHANGED);
    }
    // The four handled keys return true even when the value is already at its end and nothing was
    // sent.
    return true;
}

void Slider::send(EventType type) {
    if (callback_) {
        // The extra reference keeps the slider alive until the callback returns, even if the
        // callback drops the last other one.
        RefPtr<Slider> self(this);
        callback_(this, type);
    }
}

void Slider::setPercentFromWorld(const Vec2& worldPoint) {
    const float w = getContentSize().width;
    if (w <= 0.f) {
        return;
    }
    // Points beyond the bar count as its ends. With a 200 wide bar and a maximum of 10, x = 50
    // gives 0.25 * 10 = 2.5, which lround takes to 3.
    const float x = std::clamp(convertToNodeSpace(worldPoint).x / w, 0.f, 1.f);
    const int value = static_cast<int>(std::lround(x * static_cast<float>(max_)));
    if (value != percent_) {
        setPercent(value);
        send(EventType::ON_PERCENTAGE_CHANGED);
    }
}

void Slider::onEnter() {
    Node::onEnter();
    // A listener that is still registered from an earlier entry is not added a second time.
    if (!listener_->isRegistered()) {
        if (EventDispatcher* d = getEventDispatcher()) {
            d->addEventListenerWithSceneGraphPriority(listener_, this);
        }
    }
}

// Forgets the finger without sending an event; otherwise the stale touchId_ would make
// onTouchBegan() refuse new touches after re-entry.
void Slider::onExit() {
    pressed_ = false;
    touchId_ = -1;
    updateBallLook();
    Node::onExit();
}

bool Slider::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is held, and a point cut off by a surrounding clipper
    // does not count as a hit.
    if (!enabled_ || touchId_ >= 0 || !isVisibleInTree() ||
        !getTouchRect().containsPoint(convertToNodeSpace(touch->getLocation())) ||
        !Menu::isPointInsideClippers(this, touch->getLocation())) {
        return false;
    }
    // Two callbacks may run below, and `this` is used between them, so the reference must span
    // both. The DOWN event comes first, then a value change if the finger is away from the ball's
    // current value.
    RefPtr<Slider> self(this);
    touchId_ = touch->getId();
    pressed_ = true;
    updateBallLook();
    send(EventType::ON_SLIDEBALL_DOWN);
    setPercentFromWorld(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    if (touch->getId() != touchId_ || !enabled_) {
        return;
    }
    setPercentFromWorld(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, EventType type) {
    if (touch->getId() != touchId_) {
        return;
    }
    RefPtr<Slider> self(this);
    // The state is cleared before the event goes out, so the callback sees a released ball and the
    // slider can take a new touch.
    touchId_ = -1;
    pressed_ = false;
    updateBallLook();
    send(type);
}

}  // namespace cw
