// Base of the listeners. A listener is either bound to a node (asked in drawing order,
// topmost first; active only while the node is running and visible; removed when the node
// is cleaned up or destroyed) or registered with a fixed priority (no node).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"

namespace cw {

class Node;

class EventListener : public Ref {
public:
    [[nodiscard]] Event::Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // The node the listener is bound to, or null.
    [[nodiscard]] Node* getNode() const { return node_; }
    [[nodiscard]] bool isRegistered() const { return registered_; }
    [[nodiscard]] int getFixedPriority() const { return priority_; }

    // A fresh listener with the same callbacks, not registered.
    [[nodiscard]] virtual RefPtr<EventListener> clone() const = 0;

protected:
    explicit EventListener(Event::Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Event::Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int priority_ = 0;
    unsigned order_ = 0;
};

}  // namespace cw
