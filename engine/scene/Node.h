// The scene-graph node: a transform, a colour and an ordered list of children.
//
// Ownership: a parent holds each child by RefPtr; `getParent()` is a plain back pointer
// that the parent clears when it lets the child go. Children are kept in drawing order:
// local z-order first, then order of adding. Changing a node's children while that node
// is walking them for drawing is refused with a log line (make the change from an update,
// a scheduled call or an action instead); walks that run game code (enter, exit, removal)
// work on a copy of the list, so changes made there are safe.
//
// Coordinates are design units, y up. Rotation is in degrees, clockwise positive.
// A node is "running" between onEnter (shown) and onExit (removed from the display);
// its scheduled calls, actions and touch/key listeners work only while it runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/platform/Scheduler.h"

namespace cw {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static RefPtr<Node> create();

    // The unqualified class name ("Sprite", "GridNode"), read from the dynamic type; a
    // class may override it. Used by node-tree dumps.
    [[nodiscard]] virtual std::string getClassName() const;

    // --- children ---
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int localZOrder);
    void addChild(const RefPtr<Node>& child, int localZOrder, int tag);
    void addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name);
    // With cleanup, the child's actions, scheduled calls and listeners are dropped too.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    [[nodiscard]] Node* getParent() const { return parent_; }
    // In drawing order.
    [[nodiscard]] const std::vector<RefPtr<Node>>& getChildren() const;
    [[nodiscard]] size_t getChildrenCount() const { return children_.size(); }
    // First direct child in drawing order with the tag / name, or null.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    // Depth-first search of all descendants (this node excluded), drawing order.
    [[nodiscard]] Node* findChildByTag(int tag) const;
    [[nodiscard]] Node* findChildByName(const std::string& name) const;
    // The scene this node is in, or null.
    [[nodiscard]] Scene* getScene() const;

    void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getName() const { return name_; }

    // --- geometry ---
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    [[nodiscard]] const Vec2& getPosition() const { return position_; }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    // (0,0) bottom-left .. (1,1) top-right of the content; the point placed at position
    // and the centre of scale and rotation.
    void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    [[nodiscard]] virtual const Size& getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The x scale (getScale() answers it when x and y differ).
    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor.
    [[nodiscard]] bool isVisibleInTree() const;

    // Parent space <- node space.
    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    // World (design) space <- node space.
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Node space relative to the anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    [[nodiscard]] Rect getBoundingBox() const;
    // The content rectangle in world space (axis-aligned bounds).
    [[nodiscard]] Rect getWorldBoundingBox() const;
    // True when a world point falls inside the content rectangle (exact under rotation).
    [[nodiscard]] bool hitTest(const Vec2& worldPoint) const;

    // --- colour and opacity ---
    // Colour multiplies what the node draws; opacity 0..255. With cascading (opacity on by
    // default, colour off), children multiply in the parent's displayed value.
    virtual void setColor(const Color3B& color);
    [[nodiscard]] const Color3B& getColor() const { return color_; }
    [[nodiscard]] const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t opacity);
    [[nodiscard]] uint8_t getOpacity() const { return opacity_; }
    [[nodiscard]] uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool on);
    [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool on);
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // --- life cycle ---
    // Shown: called when the node joins the running scene (and again when a pushed scene
    // above it is popped). Overrides call Node::onEnter() first.
    virtual void onEnter();
    // Removed from the display (also when a scene is pushed over it). Overrides call
    // Node::onExit() last.
    virtual void onExit();
    // Drops actions, scheduled calls and listeners of this node and its children.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return running_; }
    // Optional callables run at the end of onEnter / the start of onExit.
    void setOnEnterCallback(std::function<void()> fn) { onEnterCallback_ = std::move(fn); }
    void setOnExitCallback(std::function<void()> fn) { onExitCallback_ = std::move(fn); }

    // --- actions ---
    // Runs the action on this node; it waits while the node is not running.
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // --- scheduled calls (keyed per node; scheduling a key again replaces it) ---
    using SchedulerFunc = std::function<void(float dt)>;
    // Every `interval` seconds (0: every frame), dt = time since the previous call.
    void schedule(SchedulerFunc fn, float interval, const std::string& key);
    void schedule(SchedulerFunc fn, const std::string& key) { schedule(std::move(fn), 0.f, key); }
    // Once, after `delay` seconds.
    void scheduleOnce(SchedulerFunc fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pauses / resumes this node's actions, scheduled calls and listeners.
    void pause();
    void resume();

    // --- drawing ---
    // Draws this node and its children; `parentTransform` is world <- parent space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws this node's own content; `transform` is world <- node space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // --- keyboard focus (FocusManager moves it) ---
    // A control that Tab and the arrows reach (menu items are by default).
    void setFocusable(bool on) { focusable_ = on; }
    [[nodiscard]] bool isFocusable() const { return focusable_; }
    // Whether it can take the focus now (menu items: also enabled, in an enabled menu).
    [[nodiscard]] virtual bool canTakeFocus() const { return focusable_; }
    // The control a screen or panel opens with focused.
    void setFocusDefault(bool on) { focusDefault_ = on; }
    [[nodiscard]] bool isFocusDefault() const { return focusDefault_; }
    // A panel over the screen: while it is shown the focus stays among its controls.
    void setFocusScope(bool on) { focusScope_ = on; }
    [[nodiscard]] bool isFocusScope() const { return focusScope_; }
    // Focused, it takes the arrows, Enter, Space and the pad's A through its key listeners
    // (a board); only Tab moves the focus away.
    void setFocusKeepsKeys(bool on) { focusKeepsKeys_ = on; }
    [[nodiscard]] bool isFocusKeepsKeys() const { return focusKeepsKeys_; }
    // Enter, Space or the pad's A on the focused control.
    virtual void onFocusActivate() {}
    // An arrow, Home, End, Page Up or Page Down on the focused control, before the focus
    // moves; true when the control used it (a slider's value).
    virtual bool onFocusKey(KeyCode /*key*/) { return false; }
    // The focus moved on to another control.
    virtual void onFocusLeave() {}

    [[nodiscard]] Scheduler* getScheduler() const;
    [[nodiscard]] ActionManager* getActionManager() const;
    [[nodiscard]] EventDispatcher* getEventDispatcher() const;

    // Made through makeRef<T>() / create(); never on the stack (the destructor is protected).
    Node();
    // Subclasses build themselves here; create() returns empty when it fails.
    virtual bool init() { return true; }

protected:
    ~Node() override;

    void sortChildrenIfNeeded();
    void updateDisplayedColor(const Color3B& parentColor);
    void updateDisplayedOpacity(uint8_t parentOpacity);
    // Called when colour or opacity as displayed changes; drawing classes refresh caches.
    virtual void onDisplayedColorChanged() {}
    // Refuses child changes during the drawing walk; true when the change may go ahead.
    bool checkNotWalking(const char* what) const;

private:
    void insertChild(const RefPtr<Node>& child, int localZOrder);
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool childrenOrderDirty_ = false;
    int walkDepth_ = 0;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    bool focusable_ = false;
    bool focusDefault_ = false;
    bool focusScope_ = false;
    bool focusKeepsKeys_ = false;

    Color3B color_;
    Color3B displayedColor_;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = true;

    bool running_ = false;
    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    RefPtr<EventDispatcher> dispatcher_;
    std::function<void()> onEnterCallback_;
    std::function<void()> onExitCallback_;
};

}  // namespace cw
