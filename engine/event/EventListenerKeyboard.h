// Key presses and releases.
#pragma once

#include <functional>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

namespace cw {

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();

    // Both callbacks start empty and may be assigned after create(). Passing the Event to
    // EventKeyboard::modifiersOf() yields the modifier keys held at that moment.
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    [[nodiscard]] RefPtr<EventListener> clone() const override;

    EventListenerKeyboard() : EventListener(Event::Type::Keyboard) {}
};

}  // namespace cw
