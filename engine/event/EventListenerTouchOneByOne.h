// Touches one at a time. onTouchBegan answers whether the listener claims the touch; only
// a claiming listener receives that touch's moved / ended / cancelled. A swallowing
// listener that claims a touch keeps it from every listener below.
#pragma once

#include <functional>

#include "engine/event/EventListener.h"

namespace cw {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return swallow_; }

    [[nodiscard]] RefPtr<EventListener> clone() const override;

    EventListenerTouchOneByOne() : EventListener(Event::Type::Touch) {}

private:
    bool swallow_ = false;
};

}  // namespace cw
