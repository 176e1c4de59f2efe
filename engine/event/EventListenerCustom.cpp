/*
 * Builds named-event listeners and copies them. A clone shares the name and duplicates the
 * callback, but starts enabled and unregistered.
 */
#include "engine/event/EventListenerCustom.h"

namespace cw {

RefPtr<EventListenerCustom> EventListenerCustom::create(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    return makeRef<EventListenerCustom>(eventName, std::move(callback));
}

// Captured values are copied with the callback, while captured pointers still lead to the same
// objects.
RefPtr<EventListener> EventListenerCustom::clone() const {
    return makeRef<EventListenerCustom>(name_, callback_);
}

}  // namespace cw
