/*
 * Delivers touches, keys and named events to registered listeners. Each new touch, key or named
 * event goes to a sorted snapshot of the active listeners: negative priorities, then node-bound
 * ones, then positive priorities. Listeners that accept a touch at its start are recorded under
 * its id, and its later phases go to them alone. Callbacks may add or remove listeners at any
 * time, so the delivery loops walk copies and check each listener again just before calling it.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"

namespace cw {
namespace {

enum Phase { kMoved, kEnded, kCancelled };

// Drawing order of every node under root: index grows with drawing (later = on top).
constexpr size_t kNotDrawn = static_cast<size_t>(-1);

// Numbers the visible nodes in drawing order, writing the numbers of those in `order`.
void collectDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order,
                      size_t& next) {
    // A hidden node hides its whole subtree: neither it nor its descendants get a number, so their
    // entries stay kNotDrawn.
    if (!node->isVisible()) {
        return;
    }
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children with negative z are drawn behind their parent, so they are numbered first. The scan
    // stops at the first child with z of 0 or more, which relies on ascending z order. With
    // children A (z -1) and B (z 0), A gets 0, the parent 1 and B 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawOrder(children[i].get(), order, next);
    }
    // Only nodes already in the map are recorded, but the counter advances for every visible node.
    if (auto found = order.find(node); found != order.end()) {
        found->second = next;
    }
    ++next;
    for (; i < children.size(); ++i) {
        collectDrawOrder(children[i].get(), order, next);
    }
}

// A node counts as being under itself, since the walk up the parents starts at the node.
bool isUnder(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

RefPtr<EventDispatcher> EventDispatcher::create() { return makeRef<EventDispatcher>(); }

// Listeners can outlive the dispatcher if someone else holds a reference. Clearing these fields
// lets them be registered elsewhere and leaves no stale node pointer.
EventDispatcher::~EventDispatcher() {
    for (auto& l : listeners_) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
}

// Callers set the node, priority and paused flag first. The growing order number settles ties
// between listeners that otherwise rank equally.
void EventDispatcher::add(const RefPtr<EventListener>& listener) {
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& listener,
                                                             Node* node) {
    if (!listener || node == nullptr) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: the listener is already registered; clone() it for another node");
        return;
    }
    listener->node_ = node;
    listener->priority_ = 0;
    // A listener added to a node that is not running starts paused and hears nothing until
    // resumeEventListenersForTarget() clears the flag.
    listener->paused_ = !node->isRunning();
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(const RefPtr<EventListener>& listener,
                                                        int priority) {
    if (!listener) {
        return;
    }
    if (priority == 0) {
        logWarning(
            "EventDispatcher: fixed priority 0 is reserved for node-bound listeners; refused");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->priority_ = priority;
    listener->paused_ = false;
    add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->registered_) {
        return;
    }
    // Cleared before anything else, so a delivery loop still holding this listener in its snapshot
    // skips it.
    listener->registered_ = false;
    // The erasures below may drop the last other reference, and the listener is still written to
    // at the end.
    RefPtr<EventListener> keep(listener);
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const auto& l) { return l.get() == listener; }),
                     listeners_.end());
    // Claims are dropped too; otherwise a listener removed and added again during a touch would go
    // on hearing that old touch. A list may be left empty here.
    for (auto& [id, list] : claims_) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& l) { return l.get() == listener; }),
                   list.end());
    }
    listener->node_ = nullptr;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) {
        return;
    }
    // Matches are gathered first because removeEventListener() erases from listeners_, which would
    // invalidate the loop's iterators.
    std::vector<EventListener*> doomed;
    for (auto& l : listeners_) {
        if (l->node_ != nullptr && (l->node_ == node || (recursive && isUnder(l->node_, node)))) {
            doomed.push_back(l.get());
        }
    }
    for (EventListener* l : doomed) {
        removeEventListener(l);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    for (auto& l : listeners_) {
        if (l->getType() == Event::Type::Custom &&
            static_cast<EventListenerCustom*>(l.get())->name_ == eventName) {
            doomed.push_back(l.get());
        }
    }
    for (EventListener* l : doomed) {
        removeEventListener(l);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // The copy keeps the loop valid while the original list shrinks, and keeps each listener alive
    // until its turn.
    const auto all = listeners_;
    for (auto& l : all) {
        removeEventListener(l.get());
    }
}

// Paused listeners stay registered and keep their claims: a touch that ends meanwhile reaches them
// as a cancel. Fixed-priority listeners have no node and are not affected.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : listeners_) {
        if (l->node_ != nullptr && (l->node_ == node || (recursive && isUnder(l->node_, node)))) {
            l->paused_ = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : listeners_) {
        if (l->node_ != nullptr && (l->node_ == node || (recursive && isUnder(l->node_, node)))) {
            l->paused_ = false;
        }
    }
}

// Fixed-priority listeners need only the three flags; node-bound ones also need a running node
// that is visible in the tree. The node pointer is followed here, so a listener must be removed
// before its node is destroyed.
bool EventDispatcher::isActive(const EventListener& l) const {
    if (!l.registered_ || !l.enabled_ || l.paused_) {
        return false;
    }
    return l.node_ == nullptr || (l.node_->isRunning() && l.node_->isVisibleInTree());
}

// Builds the delivery order as a separate list of strong references, so callbacks can change
// listeners_ freely and a listener added meanwhile misses the current event. Fixed priorities 5,
// -1 and -3 with one node-bound listener come out as -3, -1, the node's, 5.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(Event::Type type, Node* root) const {
    std::vector<RefPtr<EventListener>> before, graph, after;
    for (const auto& l : listeners_) {
        if (l->getType() != type || !isActive(*l)) {
            continue;
        }
        if (l->node_ == nullptr) {
            (l->priority_ < 0 ? before : after).push_back(l);
        } else {
            graph.push_back(l);
        }
    }
    auto byPriority = [](const auto& a, const auto& b) {
        return a->priority_ != b->priority_ ? a->priority_ < b->priority_ : a->order_ < b->order_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (!graph.empty() && root == nullptr) {
        // Named events: node-bound listeners in order of adding.
        std::stable_sort(graph.begin(), graph.end(),
                         [](const auto& a, const auto& b) { return a->order_ < b->order_; });
    } else if (!graph.empty()) {
        std::unordered_map<const Node*, size_t> drawOrder;
        for (const auto& l : graph) {
            // Seeding the map tells collectDrawOrder() which nodes matter. Nodes it never reaches,
            // being outside root or hidden, keep this mark and are filtered out below.
            drawOrder.emplace(l->node_, kNotDrawn);
        }
        size_t next = 0;
        collectDrawOrder(root, drawOrder, next);
        // Only listeners of nodes drawn in this tree take part.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](const auto& l) { return drawOrder[l->node_] == kNotDrawn; }),
                    graph.end());
        std::stable_sort(graph.begin(), graph.end(), [&](const auto& a, const auto& b) {
            // The higher number is drawn later and so lies on top, which puts it first: a node
            // numbered 2 hears the event before one numbered 0. Listeners on the same node go in
            // order of adding.
            const size_t da = drawOrder[a->node_];
            const size_t db = drawOrder[b->node_];
            return da != db ? da > db : a->order_ < b->order_;
        });
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouchBegan(Node* root, Touch* touch) {
    if (touch == nullptr) {
        return;
    }
    // Holds the touch through the loop, in case a callback lets go of the last other reference.
    RefPtr<Touch> keepTouch(touch);
    auto& claimed = claims_[touch->getId()];
    // Drops claims left from an earlier touch with the same id. The entry remains even if nobody
    // claims the touch.
    claimed.clear();
    EventTouch event(EventTouch::Phase::Began, touch);
    for (auto& base : ordered(Event::Type::Touch, root)) {
        if (!isActive(*base)) {
            continue;  // removed or paused by an earlier listener
        }
        auto listener = refCast<EventListenerTouchOneByOne>(base);
        if (!listener || !listener->onTouchBegan) {
            continue;
        }
        event.setCurrentTarget(listener->getNode());
        const bool claims = listener->onTouchBegan(touch, &event);
        // A callback may return true after removing its own listener. Recording it then would undo
        // the clean-up that removal has just done.
        if (claims && listener->isRegistered()) {
            // The entry is looked up afresh because a callback may have ended this touch and
            // erased it, leaving the earlier reference dangling.
            claims_[touch->getId()].push_back(listener);
            // Swallowing takes effect only with a claim: a listener that returns false lets the
            // touch pass on to those beneath.
            if (listener->isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::deliverClaimed(Touch* touch, int phase) {
    auto it = claims_.find(touch->getId());
    if (it == claims_.end()) {
        return;
    }
    RefPtr<Touch> keepTouch(touch);
    const auto listeners = it->second;  // callbacks may remove listeners
    // The entry goes before the callbacks run, so inside them the touch already counts as
    // unclaimed and a new touch with the same id starts fresh. Moves keep it for the next phase.
    if (phase != kMoved) {
        claims_.erase(it);
    }
    EventTouch event(phase == kMoved   ? EventTouch::Phase::Moved
                     : phase == kEnded ? EventTouch::Phase::Ended
                                       : EventTouch::Phase::Cancelled,
                     touch);
    for (const auto& l : listeners) {
        if (!l->isRegistered()) {
            continue;
        }
        // A listener that went off the display while holding the touch hears a cancel.
        const bool active = isActive(*l);
        event.setCurrentTarget(l->getNode());
        // An inactive claimant misses moves but keeps its claim, so it can resume hearing them
        // once active again. If the touch ends while it is inactive, it falls through to the
        // cancel branch. A real cancel is delivered whether it is active or not.
        if (phase == kMoved) {
            if (active && l->onTouchMoved) {
                l->onTouchMoved(touch, &event);
            }
        } else if (phase == kEnded && active) {
            if (l->onTouchEnded) {
                l->onTouchEnded(touch, &event);
            }
        } else if (l->onTouchCancelled) {
            l->onTouchCancelled(touch, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

// No root is needed, as the order was settled when the touch began and claimants are called in the
// order they claimed.
void EventDispatcher::dispatchTouchMoved(Touch* touch) {
    if (touch != nullptr) {
        deliverClaimed(touch, kMoved);
    }
}

void EventDispatcher::dispatchTouchEnded(Touch* touch) {
    if (touch != nullptr) {
        deliverClaimed(touch, kEnded);
    }
}

void EventDispatcher::dispatchTouchCancelled(Touch* touch) {
    if (touch != nullptr) {
        deliverClaimed(touch, kCancelled);
    }
}

// An entry may exist with an empty list, after a touch nobody took or once its claimants were
// removed, so finding the id is not enough.
bool EventDispatcher::isTouchClaimed(int touchId) const {
    auto it = claims_.find(touchId);
    return it != claims_.end() && !it->second.empty();
}

// Keys have no claims: press and release are each ordered afresh, so a listener activated in
// between can hear a release without its press.
void EventDispatcher::dispatchKey(Node* root, KeyCode key, bool pressed, KeyModifiers modifiers) {
    EventKeyboard event(key, pressed, modifiers);
    for (auto& base : ordered(Event::Type::Keyboard, root)) {
        if (!isActive(*base)) {
            continue;
        }
        // The cast relies on the listener's type tag, by which ordered() has already filtered the
        // list.
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        event.setCurrentTarget(listener->getNode());
        const auto& fn = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (fn) {
            fn(key, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack for this call only, so callbacks must not keep its pointer.
    EventCustom event(eventName, userData);
    // With no root, node-bound listeners run in order of adding rather than drawing order, though
    // their nodes must still be running and visible.
    for (auto& base : ordered(Event::Type::Custom, nullptr)) {
        auto* listener = static_cast<EventListenerCustom*>(base.get());
        if (!isActive(*base) || listener->name_ != eventName || !listener->callback_) {
            continue;
        }
        // A callback may remove its own listener: the snapshot's reference keeps the listener, and
        // the function being run, alive until the loop is done.
        listener->callback_(&event);
        if (event.isStopped()) {
            break;
        }
    }
}

}  // namespace cw
