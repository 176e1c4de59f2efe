// Where the desktop window opens and how large: a first window sized to the display it opens
// on, a stored one kept inside today's displays and within what a window can be.
#pragma once

#include <vector>

namespace cw {

class WindowFit {
public:
    struct Rect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool operator==(const Rect&) const = default;
    };
    // The last window: its outer frame's top left and its inner size.
    struct Stored {
        bool has = false;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    struct Result {
        int display = 0;
        Rect frame;  // outer frame's top left, inner size
        bool operator==(const Result&) const = default;
    };

    // The largest side a window is made with, and the smallest kept from the store.
    static constexpr int MAX_SIDE = 16384;
    static constexpr int MIN_SIDE = 200;
    // Share of the usable height a first window takes.
    static constexpr double FIRST_HEIGHT_SHARE = 0.9;

    // `usable`: each display's usable area (none: one 1280x800 display); `aspect`: width over
    // height of a first window. A stored window is placed on the display under its top left
    // corner (centred on the first display when that is on none), no larger than that
    // display's usable area and wholly inside it.
    static Result fit(const std::vector<Rect>& usable, const Stored& stored, double aspect);
};

}  // namespace cw
