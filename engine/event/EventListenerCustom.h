// Named events (EventDispatcher::dispatchCustomEvent), e.g. Director::EVENT_BACKGROUND.
#pragma once

#include <functional>
#include <string>

#include "engine/event/EventCustom.h"
#include "engine/event/EventListener.h"

namespace cw {

// Pairs one event name with one callback. Both are set at construction and have no setter, so
// listening for another name takes another listener.
class EventListenerCustom : public EventListener {
public:
    static RefPtr<EventListenerCustom> create(const std::string& eventName,
                                              std::function<void(EventCustom*)> callback);

    [[nodiscard]] const std::string& getEventName() const { return name_; }
    [[nodiscard]] RefPtr<EventListener> clone() const override;

    // Public so that makeRef can construct it. The arguments are taken by value and moved, which
    // spares a second copy.
    EventListenerCustom(std::string eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Event::Type::Custom),
          name_(std::move(eventName)),
          callback_(std::move(callback)) {}

private:
    // Friendship is not inherited: the base's declaration does not open these two fields to the
    // dispatcher.
    friend class EventDispatcher;
    std::string name_;
    std::function<void(EventCustom*)> callback_;
};

}  // namespace cw
