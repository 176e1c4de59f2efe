// Keyboard focus: one control of the running scene at a time, moved by keys and drawn as
// a ring around it.
//
// The controls are the nodes that can take the focus (Node::canTakeFocus) inside the
// active scope: the topmost shown focus scope (a panel), else the scene. Opening a scope
// focuses its default control (Node::setFocusDefault), else its first in reading order;
// closing it gives the focus back to what had it below. A focused control that goes away
// hands the focus to the control nearest where it was.
//
// Keys (on press): Tab and Shift+Tab in reading order (rows top to bottom, each left to
// right), wrapping; the arrows to the nearest control that way; Enter, Space and the pad's
// A activate; Home/End and Page Up/Down turn a page view's pages or scroll a list (the
// one holding the focus, else the first in the scope), Home/End elsewhere go to the first
// and last control. A control that keeps its keys (Node::setFocusKeepsKeys) gets the
// arrows, Enter, Space and A through its key listeners instead. Back and every other key
// pass by.
//
// The ring shows from the first key until the next touch; a first Tab or arrow only
// shows it where the focus is.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/event/EventKeyboard.h"

namespace cw {

class Node;
class Renderer;

class FocusManager : public Ref {
public:
    // Gap between a control's edge and the ring, and the ring's width (design units; the
    // width is at least RING_MIN_PIXELS on the screen).
    static constexpr float RING_GAP = 8.f;
    static constexpr float RING_WIDTH = 8.f;
    static constexpr float RING_MIN_PIXELS = 3.f;

    static RefPtr<FocusManager> create();

    // The ring's colour for a focused control standing on `backdrop` (the game picks it
    // from its theme); black without a picker.
    using RingColorPicker = std::function<Color4B(const Node* focused, const Color3B& backdrop)>;
    void setRingColorPicker(RingColorPicker picker) { picker_ = std::move(picker); }

    // The focused control under `root` (the running scene), brought up to date with the
    // tree first; null when nothing there can take the focus.
    Node* getFocused(Node* root);
    // Focuses `node` (which must be able to take it, inside the active scope of `root`);
    // false otherwise.
    bool setFocus(Node* root, Node* node);
    // The controls of the active scope in reading order.
    [[nodiscard]] std::vector<Node*> getControls(Node* root);

    // A key on the way to the listeners of `root`; true when the focus took it.
    bool handleKey(Node* root, KeyCode key, bool pressed, KeyModifiers modifiers);

    [[nodiscard]] bool isRingShown() const { return ringShown_; }
    void setRingShown(bool shown) { ringShown_ = shown; }
    // The ring's outer rectangle in world space (kept inside `visible`).
    [[nodiscard]] Rect ringRect(const Node* focused, const Rect& visible,
                                float pixelsPerUnit) const;
    // What the ring of `focused` stands on: the colour of the last opaque fill (a colour
    // layer, a sprite or a nine-slice) drawn before it that covers the whole ring; black
    // when none does.
    [[nodiscard]] static Color3B backdropOf(Node* root, const Node* focused, const Rect& ring);
    // The colour the ring is drawn in.
    [[nodiscard]] Color4B ringColor(Node* root, const Node* focused, const Rect& visible,
                                    float pixelsPerUnit) const;
    // Draws the ring over everything, when shown.
    void drawRing(Renderer& renderer, Node* root, const Rect& visible, float pixelsPerUnit);

    FocusManager() = default;

protected:
    ~FocusManager() override = default;

private:
    struct Saved {
        WeakRef<Node> scope;
        WeakRef<Node> focus;
    };
    [[nodiscard]] Node* activeScope(Node* root) const;
    void refresh(Node* root);
    void focus(Node* node);
    void moveInReadingOrder(Node* root, bool backward);
    void moveToward(Node* root, int dx, int dy);
    bool turnPage(Node* root, KeyCode key);

    WeakRef<Node> scope_;
    WeakRef<Node> focused_;
    Rect lastRect_;
    std::vector<Saved> saved_;
    std::vector<KeyCode> taken_;  // pressed keys whose release the focus takes too
    RingColorPicker picker_;
    bool ringShown_ = false;
};

}  // namespace cw
