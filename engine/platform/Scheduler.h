// Timed calls per owner (usually a node): every frame, every `interval` seconds, or once
// after a delay. A node's calls pause while it is off the display and are dropped when it
// is cleaned up or destroyed. Calls may schedule and unschedule (themselves included)
// from inside a call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace cw {

class Scheduler : public Ref {
public:
    using Func = std::function<void(float dt)>;

    static RefPtr<Scheduler> create();

    // `repeat` is the number of calls after the first one (REPEAT_FOREVER for no end);
    // the first call comes after `delay` seconds, then one every `interval` seconds
    // (0: every frame). Scheduling a key again for the same owner replaces it.
    static constexpr unsigned REPEAT_FOREVER = ~0u;
    void schedule(Func fn, const void* owner, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* owner);
    void unscheduleAllForTarget(const void* owner);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const void* owner) const;
    void pauseTarget(const void* owner);
    void resumeTarget(const void* owner);
    [[nodiscard]] bool isTargetPaused(const void* owner) const;

    // A scale for every dt handed out (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    [[nodiscard]] float getTimeScale() const { return timeScale_; }

    // Runs every call that is due, in order of scheduling; the number of calls made.
    int update(float dt);
    // Seconds (of the caller's time, before the time scale) until the next call of an
    // unpaused target is due: 0 with an every-frame call, -1 with none at all.
    [[nodiscard]] double getSecondsToNextCall() const;

    [[nodiscard]] size_t getTargetCount() const { return targets_.size(); }

    Scheduler() = default;

private:
    struct Timer {
        std::string key;
        Func fn;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned repeat = 0;
        unsigned calls = 0;
        bool started = false;
        bool removed = false;
        unsigned order = 0;
    };
    struct Target {
        std::vector<std::shared_ptr<Timer>> timers;
        bool paused = false;
    };
    // Runs due calls of one timer; the number of calls made.
    int fire(Timer& timer, double dt, const void* owner);

    std::unordered_map<const void*, Target> targets_;
    unsigned nextOrder_ = 0;
    float timeScale_ = 1.f;
};

}  // namespace cw
