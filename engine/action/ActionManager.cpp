/*
 * Keeps a list of running actions for each node and steps them once per update. targets_ holds the
 * lists and order_ the sequence in which nodes are visited. Stepping an action can call back into
 * this class, so update works on copies and looks things up again, and the remove functions take
 * an action off its list before calling stop(). An entry in order_ may outlive its entry in
 * targets_ until the end of the next update.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace cw {

RefPtr<ActionManager> ActionManager::create() { return makeRef<ActionManager>(); }

void ActionManager::addAction(const RefPtr<Action>& action, Node* target, bool paused) {
    if (!action || target == nullptr) {
        return;
    }
    if (action->getTarget() != nullptr) {
        log("ActionManager::addAction: the action already runs on a node; clone() it to run it "
            "on another");
        return;
    }
    // The paused argument counts only for a new entry; a node that already has one keeps its
    // current state.
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) {
        it->second.paused = paused;
        // removeAllActionsFromTarget leaves the node in order_, so one added again before the next
        // cleanup may still be there. A second entry would step its actions twice per frame.
        if (std::find(order_.begin(), order_.end(), target) == order_.end()) {
            order_.push_back(target);
        }
    }
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
    // The local reference keeps the action alive through stop() after the list has let go of it.
    RefPtr<Action> action = element.actions[index];
    element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr || action->getTarget() == nullptr) {
        return;
    }
    auto it = targets_.find(action->getTarget());
    if (it == targets_.end()) {
        return;
    }
    auto& actions = it->second.actions;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].get() == action) {
            removeAt(it->second, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    auto& actions = it->second.actions;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]->getTag() == tag) {
            removeAt(it->second, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return;
    }
    // The list is moved out and the entry erased first, so a stop() that calls back finds this
    // node already without actions. The paused flag goes with the entry.
    std::vector<RefPtr<Action>> actions;
    actions.swap(it->second.actions);
    targets_.erase(it);
    for (auto& action : actions) {
        action->stop();
    }
}

void ActionManager::removeAllActions() {
    // Entries stay in the map with empty lists, since erasing them would disturb this loop; the
    // next update drops them.
    for (auto& [target, element] : targets_) {
        std::vector<RefPtr<Action>> actions;
        actions.swap(element.actions);
        for (auto& action : actions) {
            action->stop();
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        return nullptr;
    }
    for (const auto& action : it->second.actions) {
        if (action->getTag() == tag) {
            return action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        it->second.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        it->second.paused = false;
    }
}

bool ActionManager::hasRunningActions() const {
    for (const auto& [target, element] : targets_) {
        if (!element.paused && !element.actions.empty()) {
            return true;
        }
    }
    return false;
}

void ActionManager::update(float dt) {
    // Targets and actions may change while actions run: work on copies and check that
    // each action is still registered before stepping it.
    const std::vector<const Node*> targets = order_;
    for (const Node* key : targets) {
        auto it = targets_.find(key);
        // Keys in order_ may belong to nodes that are gone, so a key is only looked up until a
        // non-empty entry is found for it.
        if (it == targets_.end() || it->second.paused || it->second.actions.empty()) {
            continue;
        }
        // Holds the node until its actions have been stepped, even if one of them removes it from
        // the scene.
        RefPtr<Node> keepAlive(const_cast<Node*>(key));
        // An action added to this node during the loop is not in the copy and waits for the next
        // update.
        const std::vector<RefPtr<Action>> actions = it->second.actions;
        for (const auto& action : actions) {
            // Looked up afresh for each action, because the step before may have erased the entry
            // or paused the node.
            auto cur = targets_.find(key);
            if (cur == targets_.end() || cur->second.paused) {
                break;
            }
            auto& list = cur->second.actions;
            if (std::find(list.begin(), list.end(), action) == list.end()) {
                continue;
            }
            const double left = action->step(dt);
            // Zero also means finished, with nothing left over. If the action was already removed
            // during its own step, its target is null and removeAction does nothing.
            if (left >= 0.0) {
                removeAction(action.get());
            }
        }
    }
    // Forget targets that have no actions left.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](const Node* key) {
                                    auto it = targets_.find(key);
                                    if (it == targets_.end()) {
                                        return true;
                                    }
                                    // A paused node without actions is forgotten too, so its next
                                    // addAction sets the paused state anew.
                                    if (it->second.actions.empty()) {
                                        targets_.erase(it);
                                        return true;
                                    }
                                    return false;
                                }),
                 order_.end());
}

}  // namespace cw
