/*
 * Creates touch listeners and clones them. A clone takes the four callbacks and the swallow flag,
 * but no claim on a touch already under way.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

namespace cw {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return makeRef<EventListenerTouchOneByOne>();
}

RefPtr<EventListener> EventListenerTouchOneByOne::clone() const {
    auto copy = makeRef<EventListenerTouchOneByOne>();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->swallow_ = swallow_;
    return copy;
}

}  // namespace cw
