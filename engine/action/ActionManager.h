// Runs actions per node, every frame. A node's actions are paused while the node is off
// the display and dropped when it is cleaned up or destroyed. Actions may be added and
// removed from inside an action (a CallFunc that stops others, a node removing itself).
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace cw {

class ActionManager : public Ref {
public:
    static RefPtr<ActionManager> create();

    void addAction(const RefPtr<Action>& action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Whether an unpaused target has an action (the scene moves).
    [[nodiscard]] bool hasRunningActions() const;
    // Advances every unpaused action by dt seconds.
    void update(float dt);
    [[nodiscard]] size_t getTargetCount() const { return targets_.size(); }

    ActionManager() = default;

private:
    struct Element {
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    void removeAt(Element& element, size_t index);

    std::unordered_map<const Node*, Element> targets_;
    // Order in which targets were first added, so updates run in a stable order.
    std::vector<const Node*> order_;
};

}  // namespace cw
