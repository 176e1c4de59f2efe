/*
 * Implements the scene tree: a node owns its children through RefPtr, and a child points back with
 * a plain parent_ pointer that is cleared when either side lets go. Entering the running scene
 * passes down the tree and resumes actions, scheduled calls and listeners; leaving pauses them,
 * and cleanup() drops them. Drawing also goes from parent to child, with visit() handing down the
 * world transform. Child lists are sorted lazily and may not change while their node is drawing
 * them. Displayed colour and opacity are stored results, recomputed down the subtree on each
 * change.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>  // demangling for getClassName

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/Scheduler.h"
#include "engine/scene/Scene.h"

namespace cw {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// One counter for all nodes, so a larger number means a later arrival; sorting uses it to order
// children of equal z.
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

// Walks a node's children, marking the node as being walked.
class WalkGuard {
public:
    // A count rather than a flag, so nested walks of one node work; the destructor lowers it
    // however the walk ends.
    explicit WalkGuard(int& depth) : depth_(depth) { ++depth_; }
    ~WalkGuard() { --depth_; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

RefPtr<Node> Node::create() {
    auto node = makeRef<Node>();
    return node->init() ? node : nullptr;
}

Node::Node()
    : scheduler_(Director::getInstance()->getSchedulerRef()),
      actionManager_(Director::getInstance()->getActionManagerRef()),
      dispatcher_(Director::getInstance()->getEventDispatcherRef()) {}

// Children can outlive their parent if someone else holds them, so their back pointers are
// cleared. Actions, calls and listeners are registered under this address and must go before the
// memory does.
Node::~Node() {
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    dispatcher_->removeEventListenersForTarget(this);
}

std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the raw type
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Keeps the part after the last "::", so "cw::Label" becomes "Label".
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// --- children ---

bool Node::checkNotWalking(const char* what) const {
    // visit() steps through children_ by index, and an insertion, removal or reorder meanwhile
    // could skip a child or draw it twice. Just this node's own list is locked, not those of other
    // nodes.
    if (walkDepth_ > 0) {
        logWarning(
            "Node::%s refused: node '%s' (%s) is drawing its children; change them from an "
            "update, a scheduled call or an action instead",
            what, name_.c_str(), getClassName().c_str());
        return false;
    }
    return true;
}

// Keeps the z order the child already has; a null child passes 0 and is refused by the overload
// below.
void Node::addChild(const RefPtr<Node>& child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(const RefPtr<Node>& child, int localZOrder) {
    if (!child) {
        logWarning("Node::addChild: null child ignored");
        return;
    }
    // A child has one parent at a time. Moving it silently would leave it in the old parent's list
    // as well.
    if (child->parent_ != nullptr) {
        log("Node::addChild: '%s' (%s) already has a parent; remove it from there first",
            child->name_.c_str(), child->getClassName().c_str());
        return;
    }
    if (child.get() == this) {
        logWarning("Node::addChild: a node cannot be its own child");
        return;
    }
    // Adding an ancestor would close a loop, and walks up through parent_, such as getScene(),
    // would not end.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        if (p == child.get()) {
            logWarning("Node::addChild: '%s' is an ancestor of this node; refused",
                       child->name_.c_str());
            return;
        }
    }
    if (!checkNotWalking("addChild")) {
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder, int tag) {
    if (child) {
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

// Does the linking after addChild() has made its checks. The parent, list entry and inherited
// colours are in place before onEnter(), so entry code sees a complete tree. If this node is not
// running yet, the child enters later, together with it.
void Node::insertChild(const RefPtr<Node>& child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival();
    child->parent_ = this;
    children_.push_back(child);
    childrenOrderDirty_ = true;
    // White and 255 are the neutral factors, used when this node does not pass its colour or
    // opacity on.
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    if (running_) {
        child->onEnter();
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    // The local reference keeps the child alive once it is erased from the list, which may have
    // held the last one. parent_ is cleared at the end, so exit and cleanup code can still reach
    // the parent and the scene.
    RefPtr<Node> child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    // Also ignores a node that belongs to another parent, so a stale call cannot detach it from
    // there.
    if (child == nullptr || child->parent_ != this || !checkNotWalking("removeChild")) {
        return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // If several children share the tag, the one drawn first goes.
    Node* child = getChildByTag(tag);
    if (child == nullptr) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (child == nullptr) {
        log("Node::removeChildByName: no child named '%s'", name.c_str());
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    if (!checkNotWalking("removeAllChildren")) {
        return;
    }
    // The list is emptied before exit code runs. A child that such code adds to this node lands in
    // the new list and is not removed, and the loop is not disturbed.
    std::vector<RefPtr<Node>> old;
    old.swap(children_);
    for (auto& child : old) {
        if (child->running_) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->parent_ = nullptr;
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) {
        RefPtr<Node> self(this);  // the parent may hold the last reference
        parent_->removeChild(this, cleanup);
    }
}

void Node::sortChildrenIfNeeded() {
    if (!childrenOrderDirty_) {
        return;
    }
    // Orders by z, then by arrival: nodes added with z 0, -1, 0 come out as -1, first 0, second 0.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                         if (a->localZOrder_ != b->localZOrder_) {
                             return a->localZOrder_ < b->localZOrder_;
                         }
                         return a->orderOfArrival_ < b->orderOfArrival_;
                     });
    childrenOrderDirty_ = false;
}

// Sorts on demand, so a const getter may reorder the list. The reference is to the live vector: a
// caller whose loop can add or remove children must copy it first, as onEnter() does.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    const_cast<Node*>(this)->sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : getChildren()) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : getChildren()) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

// Searches depth first in draw order. A match deep inside the first child is returned before a
// match that is itself the second child.
Node* Node::findChildByTag(int tag) const {
    for (const auto& child : getChildren()) {
        if (child->tag_ == tag) {
            return child.get();
        }
        if (Node* found = child->findChildByTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

Node* Node::findChildByName(const std::string& name) const {
    for (const auto& child : getChildren()) {
        if (child->name_ == name) {
            return child.get();
        }
        if (Node* found = child->findChildByName(name)) {
            return found;
        }
    }
    return nullptr;
}

// Climbs to the root; null when that is not a Scene, as for a node in a detached tree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_ != nullptr) {
        n = n->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    // Returning here keeps the arrival number, so setting the same z again does not move the node
    // in front of its siblings.
    if (z == localZOrder_) {
        return;
    }
    localZOrder_ = z;
    orderOfArrival_ = nextArrival();  // last among its new z
    if (parent_ != nullptr) {
        if (!parent_->checkNotWalking("setLocalZOrder")) {
            return;
        }
        parent_->childrenOrderDirty_ = true;
    }
}

// --- geometry ---

void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

bool Node::isVisibleInTree() const {
    // One hidden ancestor is enough to hide the node. Being attached to a scene is not checked.
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Uses the getter and not contentSize_, since a subclass may work out its size on demand; a
    // Label renders its text here if it is out of date.
    const Size& size = getContentSize();
    const Vec2 anchorPx(anchor_.x * size.width, anchor_.y * size.height);
    // parent <- translate(position) * rotate(-rotation) * scale * translate(-anchor)
    const float rad = -rotation_ * kPi / 180.f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor lands on the position. A 100x40 node with a centred anchor, scale
    // 2 and position (200, 100) gets the offset (100, 60), and its centre falls on (200, 100).
    t.tx = position_.x - (t.a * anchorPx.x + t.c * anchorPx.y);
    t.ty = position_.y - (t.b * anchorPx.x + t.d * anchorPx.y);
    return t;
}

// Multiplies parent transforms on the left up to the root. Nothing is stored, so the cost grows
// with depth; visit() avoids this by passing the world transform down.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Like convertToNodeSpace() but measured from the anchor: in a 100x40 node with a centred anchor,
// the point (50, 20) becomes (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    return convertToNodeSpace(worldPoint) - Vec2(anchor_.x * size.width, anchor_.y * size.height);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    return convertToWorldSpace(nodePoint + Vec2(anchor_.x * size.width, anchor_.y * size.height));
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, getContentSize()));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(Vec2::ZERO, getContentSize()));
}

// Takes the point into node space, so a rotated or scaled node is tested by its real shape and not
// by its bounding box. Visibility plays no part.
bool Node::hitTest(const Vec2& worldPoint) const {
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

// --- colour and opacity ---

void Node::setColor(const Color3B& color) {
    color_ = color;
    // The parent's displayed colour already includes its ancestors, so looking one level up is
    // enough.
    const Color3B parentColor =
        (parent_ != nullptr && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    const uint8_t parentOpacity =
        (parent_ != nullptr && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    // Channels multiply with 255 as one, rounding down: 200 under a parent's 128 gives 100.
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parent.r / 255),
                              static_cast<uint8_t>(color_.g * parent.g / 255),
                              static_cast<uint8_t>(color_.b * parent.b / 255));
    onDisplayedColorChanged();
    // With cascading off, children start again from white, so this node's colour and those above
    // it do not reach them.
    const Color3B down = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (auto& child : children_) {
        child->updateDisplayedColor(down);
    }
}

void Node::updateDisplayedOpacity(uint8_t parent) {
    // An opacity of 128 under a parent's 128 shows as 64. The hook below serves both colour and
    // opacity changes.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parent / 255);
    onDisplayedColorChanged();
    const uint8_t down = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (auto& child : children_) {
        child->updateDisplayedOpacity(down);
    }
}

void Node::setCascadeColorEnabled(bool on) {
    // Setting the colour again pushes the new factor, inherited or white, down to the children.
    cascadeColor_ = on;
    setColor(color_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    setOpacity(opacity_);
}

// --- life cycle ---

void Node::onEnter() {
    // Set before the children enter, so a child added by entry code enters at once through
    // insertChild().
    running_ = true;
    // A copy: entry code may add or remove children.
    const std::vector<RefPtr<Node>> snapshot = getChildren();
    for (const auto& child : snapshot) {
        // Skips children of the snapshot that entry code has since removed or that have already
        // entered, so onEnter() is not run twice for them.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
    // Actions and scheduled calls given to the node before it entered start here, after its
    // children have entered. The callback runs last, on a node that is fully running.
    resume();
    if (onEnterCallback_) {
        onEnterCallback_();
    }
}

void Node::onExit() {
    // The reverse of onEnter(): the callback runs first, while the node and its children are still
    // running.
    if (onExitCallback_) {
        onExitCallback_();
    }
    pause();
    // Cleared before the children leave, so a child added by exit code does not enter a node that
    // is going away.
    running_ = false;
    const std::vector<RefPtr<Node>> snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// Drops for the whole subtree what onExit() merely pauses. A node removed without cleanup keeps
// its actions and calls and resumes them when it enters again.
void Node::cleanup() {
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    dispatcher_->removeEventListenersForTarget(this);
    const std::vector<RefPtr<Node>> snapshot = children_;
    for (const auto& child : snapshot) {
        child->cleanup();
    }
}

// --- actions ---

Action* Node::runAction(const RefPtr<Action>& action) {
    if (!action) {
        logWarning("Node::runAction: null action ignored");
        return nullptr;
    }
    // A node that is not running hands the action over as paused, and onEnter() resumes it. The
    // returned pointer carries no reference, so a caller who keeps it must hold the action too.
    actionManager_->addAction(action, this, !running_);
    return action.get();
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager_->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

// --- scheduled calls ---

void Node::schedule(SchedulerFunc fn, float interval, const std::string& key) {
    // Like actions, calls scheduled before the node runs wait for onEnter(). The key is what
    // unschedule() and isScheduled() look for on this node.
    scheduler_->schedule(std::move(fn), this, interval, Scheduler::REPEAT_FOREVER, 0.f, !running_,
                         key);
}

void Node::scheduleOnce(SchedulerFunc fn, float delay, const std::string& key) {
    // Zero repeats after the delay: the function runs a single time.
    scheduler_->schedule(std::move(fn), this, 0.f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    // The lambda holds a plain `this`, so unscheduling in the destructor is what ends the calls.
    // unscheduleUpdate() must use the same key, and unscheduleAllCallbacks() stops update() as
    // well.
    schedule([this](float dt) { update(dt); }, 0.f, "cw.update");
}

void Node::unscheduleUpdate() { unschedule("cw.update"); }

void Node::update(float /*dt*/) {}

// Stops the three services together for this node alone; onExit() and onEnter() take care of the
// children.
void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    dispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    dispatcher_->resumeEventListenersForTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // A hidden node hides its whole subtree, as the children are not visited either.
    if (!visible_) {
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // Must come before the walk starts, because sorting during it would move children under the
    // index.
    sortChildrenIfNeeded();
    WalkGuard guard(walkDepth_);
    // The index is shared by the two loops, so children with negative z go behind this node and
    // the rest in front. With z -1, 0 and 2 the order is -1, the node itself, 0, 2.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, world);
    }
}

void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/) {}

Scheduler* Node::getScheduler() const { return scheduler_.get(); }
ActionManager* Node::getActionManager() const { return actionManager_.get(); }
EventDispatcher* Node::getEventDispatcher() const { return dispatcher_.get(); }

}  // namespace cw
