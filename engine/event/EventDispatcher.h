// Delivers touches, keys and named events to listeners.
//
// Node-bound listeners are asked in drawing order from the top (the last-drawn node
// first; a node's own listeners in order of adding); listeners with a fixed priority are
// asked before them when the priority is below 0 and after them otherwise, lowest first.
// Listeners are active only while their node is running and visible in the tree.
// Listeners may be added and removed from inside a callback; a removed listener is not
// called again, an added one takes part from the next event.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

namespace cw {

class Touch;
class EventListenerTouchOneByOne;
class EventCustom;

class EventDispatcher : public Ref {
public:
    static RefPtr<EventDispatcher> create();

    // The listener must not be registered already (clone() it for another node).
    void addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& listener, Node* node);
    // Priority 0 is reserved for node-bound listeners and is refused.
    void addEventListenerWithFixedPriority(const RefPtr<EventListener>& listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // The touch and key input of the window, in design units. Also the injection point
    // for tests and the automation driver. `root` is the tree whose drawing order decides.
    void dispatchTouchBegan(Node* root, Touch* touch);
    void dispatchTouchMoved(Touch* touch);
    void dispatchTouchEnded(Touch* touch);
    void dispatchTouchCancelled(Touch* touch);
    void dispatchKey(Node* root, KeyCode key, bool pressed, KeyModifiers modifiers = {});
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // True while some listener holds a claim on the touch.
    [[nodiscard]] bool isTouchClaimed(int touchId) const;
    [[nodiscard]] size_t getListenerCount() const { return listeners_.size(); }

    EventDispatcher() = default;

protected:
    ~EventDispatcher() override;

private:
    void add(const RefPtr<EventListener>& listener);
    // Active listeners of a type in asking order.
    std::vector<RefPtr<EventListener>> ordered(Event::Type type, Node* root) const;
    bool isActive(const EventListener& listener) const;
    void deliverClaimed(Touch* touch, int phase);

    std::vector<RefPtr<EventListener>> listeners_;
    unsigned nextOrder_ = 0;
    // Touch id -> listeners that claimed it, in asking order.
    std::map<int, std::vector<RefPtr<EventListenerTouchOneByOne>>> claims_;
};

}  // namespace cw
