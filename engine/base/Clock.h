// The one clock of the engine. Frame deltas, the scheduler, actions and "now in
// milliseconds" all read it. Tests (and Director::stepFrame) switch it to manual mode,
// where it stands still until advance() moves it.
#pragma once

#include <cstdint>

namespace cw {

class Clock {
public:
    // Milliseconds since the Unix epoch (wall clock in real mode).
    [[nodiscard]] static int64_t nowMs();
    // Monotonic seconds, for frame deltas.
    [[nodiscard]] static double nowSeconds();

    // Manual mode freezes the clock where it stands; advance() moves it.
    static void setManual(bool manual);
    [[nodiscard]] static bool isManual();
    // Moves a manual clock forward; ignored (with a log line) in real mode.
    static void advance(double seconds);
};

}  // namespace cw
