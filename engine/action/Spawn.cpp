/*
 * Runs its children side by side on one node, giving each the same dt, and ends when the slowest
 * does. leftovers_ holds one number per child: negative while it runs, afterwards the time passed
 * since it finished. startWithTarget sizes and resets that list, so it has to come before step.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace cw {
namespace {
std::vector<RefPtr<FiniteTimeAction>> withoutNulls(std::vector<RefPtr<FiniteTimeAction>> list) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (auto& a : list) {
        if (a) {
            out.push_back(std::move(a));
        } else {
            logWarning("Spawn::create: null action skipped");
        }
    }
    return out;
}
}  // namespace

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
    return makeRef<Spawn>(withoutNulls(actions));
}
RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    return makeRef<Spawn>(withoutNulls(actions));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions) : actions_(std::move(actions)) {
    float longest = 0.f;
    for (const auto& a : actions_) {
        longest = std::max(longest, a->getDuration());
    }
    setDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    leftovers_.assign(actions_.size(), -1.0);
    for (auto& a : actions_) {
        a->startWithTarget(target);
    }
}

double Spawn::step(double dt) {
    if (isDone()) {
        return dt;
    }
    // Keeps the children alive through the loop if a callback releases the last other reference to
    // this action.
    RefPtr<Action> self(this);
    bool all = true;
    // With no children this stays dt, so an empty spawn ends at once and uses no time.
    double left = dt;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (leftovers_[i] < 0.0) {
            leftovers_[i] = actions_[i]->step(dt);
            if (target_ == nullptr) {
                return -1.0;
            }
        } else {
            // Children of 0.2 s and 0.5 s stepped by 0.3 twice: the first leaves 0.1, then 0.4;
            // the second runs on, then leaves 0.1. The smallest, 0.1, is returned.
            leftovers_[i] += dt;  // finished earlier: its rest keeps growing
        }
        if (leftovers_[i] < 0.0) {
            all = false;
        } else {
            left = std::min(left, leftovers_[i]);
        }
    }
    if (!all) {
        return -1.0;
    }
    setDone(true);
    return left;
}

void Spawn::stop() {
    // All children were started together, so each one that still has a target is stopped, finished
    // or not.
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->getTarget() != nullptr) {
            actions_[i]->stop();
        }
    }
    Action::stop();
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& a : actions_) {
        copies.push_back(a->cloneFinite());
    }
    return makeRef<Spawn>(std::move(copies));
}

}  // namespace cw
