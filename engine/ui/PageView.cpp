/*
 * Lays pages side by side on a strip node and slides that strip under a clip the size of the view.
 * At rest the strip's x is -current_ times the view's width, and code that changes pages, size or
 * index has to restore that. A touch moves the strip directly while update() measures its speed;
 * endTouch() then picks a page, and startSnap() hands the rest of the movement to update().
 * scrollToPage(), also used by the wheel, goes through the same changeCurrent() and startSnap()
 * pair. The dots mirror pages_ and current_: rebuildIndicator() makes them anew,
 * refreshIndicator() only places and tints them.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace cw {

namespace {

constexpr int kDotPixels = 48;
// Share of the newest frame in the smoothed swipe speed; the rest comes from the frames before.
constexpr float kSwipeVelocitySmoothing = 0.6f;

// A white disc with a soft one-pixel edge, tinted per dot.
RefPtr<Texture> makeDotTexture() {
    std::vector<unsigned char> px(static_cast<size_t>(kDotPixels * kDotPixels * 4));
    const float r = kDotPixels * 0.5f;
    for (int y = 0; y < kDotPixels; ++y) {
        for (int x = 0; x < kDotPixels; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r;
            const float dy = static_cast<float>(y) + 0.5f - r;
            // Opacity falls from 1 to 0 over the last pixel of the radius: with r = 24, a pixel
            // centre 23.6 away gets 0.4, stored as alpha 102, and the corners get 0.
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            unsigned char* p = &px[static_cast<size_t>((y * kDotPixels + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(cover * 255.f));
        }
    }
    return Texture::createWithRGBA(px.data(), kDotPixels, kDotPixels);
}

}  // namespace

PageView::PageView() {
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    strip_ = Node::create();
    strip_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(strip_);
    indicator_ = Node::create();
    // The higher order draws the dots over the pages.
    addChild(indicator_, 1);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    // A cancelled touch never turns the page; the strip slides back to the current one.
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        if (touching_ && t->getId() == touchId_) {
            endTouch(false);
        }
    };
}

RefPtr<PageView> PageView::create(const Size& size) {
    auto view = makeRef<PageView>();
    view->setContentSize(size);
    return view;
}

void PageView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Page positions are multiples of the width, so a resize has to lay them out again and move
    // the strip: page 2 goes from -600 to -800 when the width grows from 300 to 400.
    if (strip_) {
        layoutPages();
        placeStrip(-static_cast<float>(current_) * size.width);
        refreshIndicator();
    }
}

// --- pages

void PageView::addPage(const RefPtr<Node>& page) { insertPage(page, pages_.size()); }

void PageView::insertPage(const RefPtr<Node>& page, size_t index) {
    if (!page) {
        return;
    }
    if (page->getParent() != nullptr) {
        RefPtr<Node> keep = page;
        page->removeFromParent();
    }
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
    strip_->addChild(page);
    // A page put in at or before the current one pushes it up a slot, so current_ follows it and
    // the same page stays in view: with current_ at 1, inserting at 0 makes it 2. The very first
    // page is excepted, as current_ must stay 0. The callback does not run.
    if (index <= current_ && pages_.size() > 1) {
        ++current_;
    }
    layoutPages();
    placeStrip(-static_cast<float>(current_) * getContentSize().width);
    rebuildIndicator();
}

void PageView::removePage(Node* page) {
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [page](const RefPtr<Node>& p) { return p.get() == page; });
    if (it != pages_.end()) {
        removePageAtIndex(static_cast<size_t>(it - pages_.begin()));
    }
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= pages_.size()) {
        return;
    }
    strip_->removeChild(pages_[index].get());
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    // Steps back when an earlier page went, or when the last page was current and went itself:
    // removing index 2 of 3 while it is current leaves current_ at 1. Removing a current page in
    // the middle keeps the index, which now shows the page after it.
    if (current_ > 0 && (index < current_ || current_ >= pages_.size())) {
        --current_;
    }
    snapping_ = false;
    layoutPages();
    placeStrip(-static_cast<float>(current_) * getContentSize().width);
    rebuildIndicator();
}

void PageView::removeAllPages() {
    strip_->removeAllChildren();
    pages_.clear();
    current_ = 0;
    snapping_ = false;
    placeStrip(0.f);
    rebuildIndicator();
}

Node* PageView::getPageAt(size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

void PageView::layoutPages() {
    const float w = getContentSize().width;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node* p = pages_[i].get();
        const Size s = p->getContentSize();
        const Vec2 a = p->getAnchorPoint();
        // A node's position is that of its anchor, so the anchor's share of the scaled size is
        // added to bring the page's bottom-left corner to its slot. With w = 300, page 1, 300 wide
        // and anchored in the middle, gets x = 300 + 150 = 450.
        p->setPosition(static_cast<float>(i) * w + a.x * s.width * p->getScaleX(),
                       a.y * s.height * p->getScaleY());
    }
    strip_->setContentSize(
        {w * static_cast<float>(std::max<size_t>(pages_.size(), 1)), getContentSize().height});
}

// --- current page

float PageView::getScrollOffset() const { return strip_->getPositionX(); }

void PageView::placeStrip(float x) {
    const float w = getContentSize().width;
    // Three pages 300 wide allow x from -600 to 0, so a drag stops dead at the first and last
    // page.
    const float lo = pages_.empty() ? 0.f : -static_cast<float>(pages_.size() - 1) * w;
    strip_->setPosition(std::clamp(x, lo, 0.f), 0.f);
}

void PageView::changeCurrent(size_t index, bool notify) {
    const bool changed = index != current_;
    // The index and dots change before the callback runs, so it reads the new page.
    current_ = index;
    refreshIndicator();
    if (changed && notify && callback_) {
        RefPtr<PageView> self(this);
        callback_(this, EventType::TURNING);
    }
}

void PageView::setCurrentPageIndex(size_t index) {
    if (pages_.empty()) {
        return;
    }
    index = std::min(index, pages_.size() - 1);
    // Stops a running snap, which would otherwise pull the strip away from its new place on the
    // next frame.
    snapping_ = false;
    changeCurrent(index, false);
    placeStrip(-static_cast<float>(current_) * getContentSize().width);
}

void PageView::scrollToPage(size_t index) {
    if (pages_.empty()) {
        return;
    }
    index = std::min(index, pages_.size() - 1);
    // Asking for the page that is already current runs no callback but still snaps, which settles
    // a strip that is off its place.
    changeCurrent(index, true);
    startSnap();
}

void PageView::startSnap() {
    snapping_ = true;
    // Only the start is stored; update() works out the goal from current_. A snap begun during
    // another one therefore continues from where the strip is, without a jump.
    snapFrom_ = strip_->getPositionX();
    snapElapsed_ = 0.f;
    scheduleUpdate();
}

// --- indicator

void PageView::setIndicatorEnabled(bool enabled) {
    indicatorEnabled_ = enabled;
    indicator_->setVisible(enabled);
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2& fraction) {
    indicatorAnchor_ = fraction;
    indicatorByAnchor_ = true;
    refreshIndicator();
}

void PageView::setIndicatorPosition(const Vec2& position) {
    indicatorPosition_ = position;
    indicatorByAnchor_ = false;
    refreshIndicator();
}

Vec2 PageView::getIndicatorPosition() const { return indicator_->getPosition(); }

void PageView::setIndicatorIndexNodesColor(const Color3B& color) {
    indexColor_ = color;
    refreshIndicator();
}

void PageView::setIndicatorSelectedIndexColor(const Color3B& color) {
    selectedColor_ = color;
    refreshIndicator();
}

void PageView::setIndicatorIndexNodesOpacity(uint8_t opacity) {
    indexOpacity_ = opacity;
    refreshIndicator();
}

void PageView::setIndicatorSelectedIndexOpacity(uint8_t opacity) {
    selectedOpacity_ = opacity;
    refreshIndicator();
}

void PageView::setIndicatorSpaceBetweenIndexNodes(float space) {
    dotSpace_ = std::max(0.f, space);
    refreshIndicator();
}

void PageView::setIndicatorIndexNodesSize(float diameter) {
    dotSize_ = std::max(1.f, diameter);
    refreshIndicator();
}

void PageView::rebuildIndicator() {
    // dots_ holds bare pointers to the children of indicator_, so both are emptied together.
    indicator_->removeAllChildren();
    dots_.clear();
    // The texture is made once, when there is a first page, and shared by all dots.
    if (!pages_.empty() && !dotTexture_) {
        dotTexture_ = makeDotTexture();
    }
    for (size_t i = 0; i < pages_.size() && dotTexture_; ++i) {
        RefPtr<Sprite> dot = Sprite::createWithTexture(dotTexture_);
        if (!dot) {
            break;
        }
        indicator_->addChild(dot);
        dots_.push_back(dot.get());
    }
    refreshIndicator();
}

void PageView::refreshIndicator() {
    const Size view = getContentSize();
    indicator_->setPosition(
        indicatorByAnchor_ ? Vec2(view.width * indicatorAnchor_.x, view.height * indicatorAnchor_.y)
                           : indicatorPosition_);
    const float n = static_cast<float>(dots_.size());
    // The row is centred on the indicator's origin: three dots of 10 with gaps of 5 are 40 wide
    // and stand at x = -15, 0 and 15.
    const float total = n * dotSize_ + std::max(0.f, n - 1.f) * dotSpace_;
    for (size_t i = 0; i < dots_.size(); ++i) {
        Sprite* dot = dots_[i];
        dot->setScale(dotSize_ / static_cast<float>(kDotPixels));
        dot->setPosition(
            -total * 0.5f + dotSize_ * 0.5f + static_cast<float>(i) * (dotSize_ + dotSpace_), 0.f);
        const bool sel = i == current_;
        dot->setColor(sel ? selectedColor_ : indexColor_);
        dot->setOpacity(sel ? selectedOpacity_ : indexOpacity_);
    }
}

// --- touches

void PageView::onEnter() {
    Node::onEnter();
    if (!listener_->isRegistered()) {
        if (EventDispatcher* d = getEventDispatcher()) {
            d->addEventListenerWithSceneGraphPriority(listener_, this);
        }
    }
    if (!wheelListener_) {
        // A turn of the wheel over the view turns a page: down the next, up the one before.
        wheelListener_ =
            EventListenerCustom::create(Director::EVENT_MOUSE_WHEEL, [this](EventCustom* e) {
                auto* wheel = static_cast<Director::MouseWheel*>(e->getUserData());
                if (wheel == nullptr || wheel->handled || wheel->delta == 0.f ||
                    !isVisibleInTree() || !getWorldBoundingBox().containsPoint(wheel->location)) {
                    return;
                }
                // Set even on the first or last page where no turn follows, so another view that
                // checks the flag leaves this wheel turn alone.
                wheel->handled = true;
                if (wheel->delta < 0.f && current_ + 1 < pages_.size()) {
                    scrollToPage(current_ + 1);
                } else if (wheel->delta > 0.f && current_ > 0) {
                    scrollToPage(current_ - 1);
                }
            });
    }
    if (!wheelListener_->isRegistered()) {
        if (EventDispatcher* d = getEventDispatcher()) {
            d->addEventListenerWithSceneGraphPriority(wheelListener_, this);
        }
    }
    // A snap may still be pending from before the view left the scene, for instance the one
    // endTouch() starts in onExit().
    if (snapping_) {
        scheduleUpdate();
    }
}

void PageView::onExit() {
    // Without this touching_ would stay set and onTouchBegan() would refuse every later touch.
    if (touching_) {
        endTouch(false);
    }
    Node::onExit();
}

bool PageView::onTouchBegan(Touch* touch) {
    if (!touchEnabled_ || touching_ || pages_.empty() || !isVisibleInTree() ||
        !getWorldBoundingBox().containsPoint(touch->getLocation())) {
        return false;
    }
    touching_ = true;
    dragging_ = false;
    touchId_ = touch->getId();
    pendingDelta_ = 0.f;
    velocity_ = 0.f;
    // Catches a moving strip under the finger. current_ already names the snap's goal, so the drag
    // is measured from that page.
    snapping_ = false;
    scheduleUpdate();  // the swipe's speed, frame by frame
    return true;
}

void PageView::onTouchMoved(Touch* touch) {
    if (!touching_ || touch->getId() != touchId_) {
        return;
    }
    // Both points are taken in the view's own space, so the strip keeps pace with the finger when
    // the view is scaled.
    const float dx = convertToNodeSpace(touch->getLocation()).x -
                     convertToNodeSpace(touch->getPreviousLocation()).x;
    if (!dragging_ &&
        std::fabs(touch->getLocation().x - touch->getStartLocation().x) > DRAG_THRESHOLD) {
        dragging_ = true;
    }
    // Several moves can arrive within one frame; their sum waits here for update() to turn into a
    // speed.
    pendingDelta_ += dx;
    placeStrip(strip_->getPositionX() + dx);
}

void PageView::onTouchEnded(Touch* touch) {
    if (!touching_ || touch->getId() != touchId_) {
        return;
    }
    endTouch(true);
}

void PageView::endTouch(bool allowTurn) {
    touching_ = false;
    dragging_ = false;
    touchId_ = -1;
    size_t target = current_;
    if (allowTurn && !pages_.empty()) {
        const float w = getContentSize().width;
        // Distance of the strip from the current page's rest position, negative towards the next
        // page: at width 300 on page 1, a strip at -390 gives -90.
        const float dragged = strip_->getPositionX() + static_cast<float>(current_) * w;
        const bool left = dragged < -w * TURN_FRACTION || velocity_ < -FLICK_SPEED;
        const bool right = dragged > w * TURN_FRACTION || velocity_ > FLICK_SPEED;
        // A long drag one way with a flick the other sets both flags and cancels out, leaving the
        // page as it is.
        if (left && !right && current_ + 1 < pages_.size()) {
            target = current_ + 1;
        } else if (right && !left && current_ > 0) {
            target = current_ - 1;
        }
    }
    velocity_ = 0.f;
    changeCurrent(target, true);
    startSnap();
}

void PageView::update(float dt) {
    if (dt <= 0.f) {
        return;
    }
    if (touching_) {
        // A frame with 10 units in 0.02 s is 500 per second, which lifts the speed from 0 to 300,
        // then to 420 if repeated. Frames without movement pull it towards 0, so a finger that
        // rests before lifting does not count as a flick.
        velocity_ += (pendingDelta_ / dt - velocity_) * kSwipeVelocitySmoothing;
        pendingDelta_ = 0.f;
        return;
    }
    if (snapping_) {
        // Capped so that t ends at exactly 1 and the strip lands exactly on the page.
        snapElapsed_ = std::min(snapElapsed_ + dt, SNAP_SECONDS);
        const float t = snapElapsed_ / SNAP_SECONDS;
        // Fast at first, then slowing: halfway through the time, 0.875 of the way is done.
        const float eased = 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        const float to = -static_cast<float>(current_) * getContentSize().width;
        placeStrip(snapFrom_ + (to - snapFrom_) * eased);
        if (snapElapsed_ >= SNAP_SECONDS) {
            snapping_ = false;
        }
    }
    if (!snapping_) {
        unscheduleUpdate();  // at rest: no call every frame
    }
}

void PageView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // The clip must be pushed before the children are drawn and popped after, and the early return
    // above comes before the push, so the two stay paired.
    renderer.pushClip(world.apply(Rect(Vec2::ZERO, getContentSize())));
    Node::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace cw
