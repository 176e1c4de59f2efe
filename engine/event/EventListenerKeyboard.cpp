/*
 * Creates key listeners and clones them by copying both callbacks; the enabled state and
 * registration are not carried over.
 */
#include "engine/event/EventListenerKeyboard.h"

namespace cw {

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return makeRef<EventListenerKeyboard>();
}

RefPtr<EventListener> EventListenerKeyboard::clone() const {
    auto copy = makeRef<EventListenerKeyboard>();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

}  // namespace cw
