/*
 * Runs its children one at a time on the same node, handing each the time its predecessor left
 * over. startWithTarget starts only the first child; step starts each later one when its turn
 * comes, so it begins from the node as the earlier ones left it.
 */
#include "engine/action/Sequence.h"

#include "engine/base/Log.h"

namespace cw {
namespace {
// Nulls are dropped here because the constructor and step use the children without checking them.
std::vector<RefPtr<FiniteTimeAction>> withoutNulls(std::vector<RefPtr<FiniteTimeAction>> list,
                                                   const char* who) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (auto& a : list) {
        if (a) {
            out.push_back(std::move(a));
        } else {
            logWarning("%s::create: null action skipped", who);
        }
    }
    return out;
}
}  // namespace

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
    return makeRef<Sequence>(withoutNulls(actions, "Sequence"));
}
RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    return makeRef<Sequence>(withoutNulls(actions, "Sequence"));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions) : actions_(std::move(actions)) {
    float total = 0.f;
    for (const auto& a : actions_) {
        total += a->getDuration();
    }
    setDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) {
        actions_[0]->startWithTarget(target);
    }
}

double Sequence::step(double dt) {
    if (isDone()) {
        return dt;
    }
    // Keeps the parts alive if a step (a callback) stops this sequence.
    RefPtr<Action> self(this);
    while (current_ < actions_.size()) {
        // With dt 0.5 and a child needing 0.2 more, 0.3 is left and the next child starts and
        // advances by it in the same call.
        const double left = actions_[current_]->step(dt);
        // A null target_ means the child's step stopped this sequence, so no further child may
        // start.
        if (left < 0.0 || target_ == nullptr) {
            return -1.0;
        }
        dt = left;
        ++current_;
        if (current_ < actions_.size()) {
            actions_[current_]->startWithTarget(target_);
        }
    }
    setDone(true);
    return dt;
}

void Sequence::stop() {
    // current_ equals the size once the last child has finished, so the bound test must precede
    // the indexing.
    if (current_ < actions_.size() && actions_[current_]->getTarget() != nullptr) {
        actions_[current_]->stop();
    }
    Action::stop();
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& a : actions_) {
        copies.push_back(a->cloneFinite());
    }
    return makeRef<Sequence>(std::move(copies));
}

}  // namespace cw
