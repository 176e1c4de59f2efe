// An action changes a node over time. Actions are run by the ActionManager through
// Node::runAction; an action object runs on one node at a time (clone() it to run the
// same action on another node).
//
// Timing: step(dt) consumes time and reports what is left over once the action ends,
// so a sequence passes the rest of a frame on to its next action and durations add up
// exactly in stepped time (0.5 s + 0.2 s ends on the frame that reaches 0.7 s).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace cw {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Time within which a duration counts as reached (float rounding of frame deltas).
    static constexpr double TIME_EPSILON = 1e-5;

    // Binds the action to its node and resets its progress.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns the unused rest of dt (>= 0) when the action has
    // finished, or a negative number while it still runs.
    virtual double step(double dt) = 0;
    // Called when the action is removed from its node, finished or not.
    virtual void stop();
    [[nodiscard]] virtual bool isDone() const { return done_; }
    // A fresh, unstarted copy.
    [[nodiscard]] virtual RefPtr<Action> clone() const = 0;

    [[nodiscard]] Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }

protected:
    Action() = default;
    void setDone(bool done) { done_ = done; }

    // The node being acted on; valid from startWithTarget until stop (the manager drops
    // the action before the node goes away).
    Node* target_ = nullptr;

private:
    int tag_ = INVALID_TAG;
    bool done_ = false;
};

// An action with a known duration (seconds); instants have duration 0.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }
    [[nodiscard]] RefPtr<FiniteTimeAction> cloneFinite() const;

protected:
    FiniteTimeAction() = default;
    void setDuration(float d) { duration_ = d < 0.f ? 0.f : d; }

private:
    float duration_ = 0.f;
};

}  // namespace cw
