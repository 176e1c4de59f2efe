/*
 * Works out a window's display and frame, either from the display's size and an aspect when no
 * usable size is stored, or by clamping the stored values into one display. Size is settled before
 * position, because the range left for x and y depends on it. Coordinate sums are done in 64 bits
 * so that extreme stored values cannot overflow an int.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cw {

namespace {

// An inverted range collapses to `low`, as std::clamp needs low <= high.
int clampInto(std::int64_t value, std::int64_t low, std::int64_t high) {
    return static_cast<int>(std::clamp(value, low, std::max(low, high)));
}

WindowFit::Rect centredIn(const WindowFit::Rect& area, int w, int h) {
    const std::int64_t x = area.x + (static_cast<std::int64_t>(area.w) - w) / 2;
    const std::int64_t y = area.y + (static_cast<std::int64_t>(area.h) - h) / 2;
    return {clampInto(x, area.x, static_cast<std::int64_t>(area.x) + area.w - w),
            clampInto(y, area.y, static_cast<std::int64_t>(area.y) + area.h - h), w, h};
}

}  // namespace

WindowFit::Result WindowFit::fit(const std::vector<Rect>& usable, const Stored& stored,
                                 double aspect) {
    std::vector<Rect> areas;
    for (const Rect& r : usable) {
        if (r.w > 0 && r.h > 0) {
            areas.push_back(r);
        }
    }
    if (areas.empty()) {
        areas.push_back({0, 0, 1280, 800});
    }
    // Zero, negative, NaN and infinite aspects become a square, since the width is divided by this
    // below.
    if (!(aspect > 0.0) || !std::isfinite(aspect)) {
        aspect = 1.0;
    }
    const bool hasSize = stored.has && stored.w > 0 && stored.h > 0;
    if (!hasSize) {
        // The first window: the phone's shape, at most 90% of the display's usable height
        // and width.
        const Rect& area = areas.front();
        double h = std::floor(area.h * FIRST_HEIGHT_SHARE);
        double w = std::round(h * aspect);
        const double widest = std::floor(area.w * FIRST_HEIGHT_SHARE);
        // On 1280x800 with aspect 2, h = 720 gives w = 1440, over the limit of 1152, so the window
        // becomes 1152x576.
        if (w > widest) {
            w = widest;
            h = std::round(w / aspect);
        }
        const int wi = std::clamp(static_cast<int>(w), 1, MAX_SIDE);
        const int hi = std::clamp(static_cast<int>(h), 1, MAX_SIDE);
        return {0, centredIn(area, wi, hi)};
    }
    int display = -1;
    for (size_t d = 0; d < areas.size() && display < 0; ++d) {
        // The corner a little inside the frame, so that a frame on a display's edge counts.
        const std::int64_t cx = static_cast<std::int64_t>(stored.x) + 40;
        const std::int64_t cy = static_cast<std::int64_t>(stored.y) + 40;
        const Rect& a = areas[d];
        // Right and bottom edges are exclusive: with displays meeting at x = 1920, a stored x of
        // 1880 tests 1920 and picks the right one.
        if (cx >= a.x && cx < static_cast<std::int64_t>(a.x) + a.w && cy >= a.y &&
            cy < static_cast<std::int64_t>(a.y) + a.h) {
            display = static_cast<int>(d);
        }
    }
    const bool placed = display >= 0;
    display = std::max(display, 0);
    const Rect& area = areas[static_cast<size_t>(display)];
    // An area narrower than MIN_SIDE lowers the minimum too: 150 wide gives 150.
    const int w = clampInto(stored.w, std::min(MIN_SIDE, area.w), std::min(MAX_SIDE, area.w));
    const int h = clampInto(stored.h, std::min(MIN_SIDE, area.h), std::min(MAX_SIDE, area.h));
    if (!placed) {
        return {display, centredIn(area, w, h)};
    }
    // In an area spanning 0 to 1920, an 800 wide window stored at x = 1500 moves to 1120.
    const int x = clampInto(stored.x, area.x, static_cast<std::int64_t>(area.x) + area.w - w);
    const int y = clampInto(stored.y, area.y, static_cast<std::int64_t>(area.y) + area.h - h);
    return {display, {x, y, w, h}};
}

}  // namespace cw
