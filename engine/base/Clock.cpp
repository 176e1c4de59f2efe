/*
 * Serves wall time and monotonic time, either from the system clocks or from values frozen when
 * manual mode begins. In manual mode both move by the same manualElapsed, so they stay in step.
 */
#include "engine/base/Clock.h"

#include <chrono>

#include "engine/base/Log.h"

namespace cw {
namespace {

struct ClockState {
    bool manual = false;
    int64_t frozenEpochMs = 0;
    double frozenMono = 0.0;
    double manualElapsed = 0.0;
};

ClockState& clockState() {
    static ClockState s;
    return s;
}

int64_t realEpochMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double realMono() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t Clock::nowMs() {
    const ClockState& s = clockState();
    if (!s.manual) {
        return realEpochMs();
    }
    // Rounds to the nearest millisecond on reading only, so short steps are not lost: 0.0166 s
    // adds 17.
    return s.frozenEpochMs + static_cast<int64_t>(s.manualElapsed * 1000.0 + 0.5);
}

double Clock::nowSeconds() {
    const ClockState& s = clockState();
    return s.manual ? s.frozenMono + s.manualElapsed : realMono();
}

void Clock::setManual(bool manual) {
    ClockState& s = clockState();
    // Asking for manual mode twice keeps the elapsed time; without this return it would be reset
    // to zero.
    if (manual == s.manual) {
        return;
    }
    if (manual) {
        s.frozenEpochMs = realEpochMs();
        s.frozenMono = realMono();
        s.manualElapsed = 0.0;
    }
    s.manual = manual;
}

bool Clock::isManual() { return clockState().manual; }

void Clock::advance(double seconds) {
    ClockState& s = clockState();
    if (!s.manual) {
        log("Clock::advance: the clock is not in manual mode; call Clock::setManual(true) first");
        return;
    }
    // Zero and negative steps are ignored, so manual time does not run backwards.
    if (seconds > 0.0) {
        s.manualElapsed += seconds;
    }
}

}  // namespace cw
