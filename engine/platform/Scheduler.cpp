/*
 * Keeps timers grouped by owner and calls the ones whose time has come. Time moves only in
 * update(): it lists the timers of all unpaused owners, sorts them by scheduling order, hands each
 * to fire(), then sweeps out finished timers and idle owners. Calls may change the table in the
 * middle of this, so removal first sets a flag on the shared Timer, which the running update()
 * checks before it uses its own list.
 */
#include "engine/platform/Scheduler.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"

namespace cw {

RefPtr<Scheduler> Scheduler::create() { return makeRef<Scheduler>(); }

void Scheduler::schedule(Func fn, const void* owner, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!fn || owner == nullptr) {
        log("Scheduler::schedule: '%s' needs a function and an owner", key.c_str());
        return;
    }
    auto [it, inserted] = targets_.try_emplace(owner);
    // The paused argument counts only for an owner not in the table yet. An owner already there
    // keeps its state, so a call scheduled after pauseTarget() waits for resumeTarget().
    if (inserted) {
        it->second.paused = paused;
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    // A replaced key gets a new number too, so it moves behind the timers scheduled before it.
    timer->order = nextOrder_++;
    auto& timers = it->second.timers;
    for (auto& old : timers) {
        if (old->key == key && !old->removed) {
            // Erasing alone would not stop the old timer: an update() in progress may still hold
            // it and looks at this flag.
            old->removed = true;
        }
    }
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
        timers.end());
    timers.push_back(std::move(timer));
}

// An owner left without timers stays in the table until update() drops it, or for as long as it is
// paused.
void Scheduler::unschedule(const std::string& key, const void* owner) {
    auto it = targets_.find(owner);
    if (it == targets_.end()) {
        return;
    }
    auto& timers = it->second.timers;
    for (auto& t : timers) {
        if (t->key == key) {
            t->removed = true;
        }
    }
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
        timers.end());
}

// This forgets the pause as well: the owner counts as unpaused afterwards.
void Scheduler::unscheduleAllForTarget(const void* owner) {
    auto it = targets_.find(owner);
    if (it == targets_.end()) {
        return;
    }
    for (auto& t : it->second.timers) {
        t->removed = true;
    }
    targets_.erase(it);
}

void Scheduler::unscheduleAll() {
    for (auto& [owner, target] : targets_) {
        for (auto& t : target.timers) {
            t->removed = true;
        }
    }
    targets_.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* owner) const {
    auto it = targets_.find(owner);
    if (it == targets_.end()) {
        return false;
    }
    return std::any_of(it->second.timers.begin(), it->second.timers.end(),
                       [&](const auto& t) { return t->key == key && !t->removed; });
}

void Scheduler::pauseTarget(const void* owner) {
    // Remember the pause even before anything is scheduled (a node off the display).
    targets_[owner].paused = true;
}

void Scheduler::resumeTarget(const void* owner) {
    auto it = targets_.find(owner);
    if (it == targets_.end()) {
        return;
    }
    // An entry without timers has only a pause to remember, and a missing entry already means
    // unpaused.
    if (it->second.timers.empty()) {
        targets_.erase(it);
    } else {
        it->second.paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* owner) const {
    auto it = targets_.find(owner);
    return it != targets_.end() && it->second.paused;
}

// Adds the time and makes as many calls as fit into it. With an interval of 0.5 and dt of 1.2 it
// calls twice, passing 0.5 each time, and keeps about 0.2 for the next update.
int Scheduler::fire(Timer& timer, double dt, const void* owner) {
    timer.elapsed += dt;
    int rounds = 0;
    int made = 0;
    while (!timer.removed) {
        // The first call comes after the delay, or after one interval when there is none.
        const double due = (timer.started || timer.delay <= 0.0) ? timer.interval : timer.delay;
        if (timer.elapsed + Action::TIME_EPSILON < due) {
            return made;
        }
        // An every-frame call gets the frame's dt; an interval call the time since the
        // previous one (the interval itself when it catches up).
        const double passed = (due <= 0.0) ? timer.elapsed : due;
        // The epsilon can let a call through slightly early, so the rest is held at zero or above.
        timer.elapsed = (due <= 0.0) ? 0.0 : std::max(0.0, timer.elapsed - due);
        timer.started = true;
        ++timer.calls;
        // A repeat of 2 means three calls: the third makes calls 3, which is greater than 2.
        const bool last = timer.repeat != REPEAT_FOREVER && timer.calls > timer.repeat;
        if (last) {
            // Set before the call, so the function already sees its key as unscheduled and may
            // schedule it again.
            timer.removed = true;
        }
        auto fn = timer.fn;  // the call may unschedule (and free) this timer's function
        fn(static_cast<float>(passed));
        ++made;
        // With a zero interval the loop would never run out of due calls, so such a timer gets one
        // per update. Others stop after 1000, and the time left over stays in elapsed.
        if (last || timer.interval <= 0.0 || ++rounds >= 1000) {
            break;
        }
        // Looked up afresh because the call may have erased or paused the owner.
        auto it = targets_.find(owner);
        if (it == targets_.end() || it->second.paused) {
            break;
        }
    }
    return made;
}

double Scheduler::getSecondsToNextCall() const {
    double next = -1.0;
    for (const auto& [owner, target] : targets_) {
        if (target.paused) {
            continue;
        }
        for (const auto& t : target.timers) {
            if (t->removed) {
                continue;
            }
            const double due = (t->started || t->delay <= 0.0) ? t->interval : t->delay;
            if (due <= 0.0) {
                return 0.0;
            }
            double left = std::max(0.0, due - t->elapsed);
            if (timeScale_ > 0.f) {
                left /= timeScale_;
            }
            if (next < 0.0 || left < next) {
                next = left;
            }
        }
    }
    return next;
}

int Scheduler::update(float rawDt) {
    int calls = 0;
    const double dt = static_cast<double>(rawDt) * timeScale_;
    // Collect due timers first: calls may change the table.
    std::vector<std::pair<const void*, std::shared_ptr<Timer>>> work;
    for (auto& [owner, target] : targets_) {
        if (target.paused) {
            continue;
        }
        for (auto& t : target.timers) {
            work.emplace_back(owner, t);
        }
    }
    // The hash map has no dependable order, so the calls are put in order of scheduling here.
    std::sort(work.begin(), work.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    for (auto& [owner, timer] : work) {
        if (timer->removed) {
            continue;
        }
        // An earlier call in this pass may have dropped or paused this owner.
        auto it = targets_.find(owner);
        if (it == targets_.end() || it->second.paused) {
            continue;
        }
        calls += fire(*timer, dt, owner);
    }
    // Drop finished timers.
    for (auto it = targets_.begin(); it != targets_.end();) {
        auto& timers = it->second.timers;
        timers.erase(
            std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
            timers.end());
        // A paused owner stays even without timers, or its pause would be lost.
        if (timers.empty() && !it->second.paused) {
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    return calls;
}

}  // namespace cw
