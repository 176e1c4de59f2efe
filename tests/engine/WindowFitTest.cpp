// The desktop window's size and place from the displays and the stored window.
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/WindowFit.h"

namespace {

using cw::WindowFit;
using Rect = WindowFit::Rect;

TEST(WindowFitTest, FirstAndStoredWindowsOnATableOfDisplays) {
    // Width divided by height, about 0.462.
    const double phone = 1125.0 / 2436.0;
    const std::vector<Rect> hd = {{0, 0, 1920, 1052}};  // a panel of 28 px
    const std::vector<Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // For a window stored on a display that is gone: 600 x 900 at x 2000 has to shrink to 600 x
    // 600 and is centred at x = (800 - 600) / 2 = 100.
    const std::vector<Rect> small = {{0, 0, 800, 600}};
    struct Case {
        const char* what;
        std::vector<Rect> displays;
        // Empty braces mean that no window was stored; otherwise true is followed by x, y, width
        // and height. INT_MAX as x makes a sum such as x + width overflow an int, so those rows
        // also guard the arithmetic.
        WindowFit::Stored stored;
        WindowFit::Result expected;
    };
    // The first row worked out: 90% of 1052 is 946.8, cut to 946; times 0.462 gives a width of
    // 437; the rest is halved to x = 741 and y = 53.
    const Case cases[] = {
        // 90% of the usable height, the phone's shape, centred: fits a 1080-pixel screen.
        {"first window, 1080p", hd, {}, {0, {741, 53, 437, 946}}},
        {"first window, no display known", {}, {}, {0, {473, 40, 333, 720}}},
        {"first window on a narrow display: 90% of its width",
         {{0, 0, 300, 2000}},
         {},
         {0, {15, 707, 270, 585}}},
        {"stored and fitting", hd, {true, 100, 150, 500, 800}, {0, {100, 150, 500, 800}}},
        {"on the second display", two, {true, 2000, 100, 600, 900}, {1, {2000, 100, 600, 900}}},
        {"larger than any window can be",
         hd,
         {true, 0, 0, 100000, 100000},
         {0, {0, 0, 1920, 1052}}},
        {"x at INT_MAX: on no display, centred",
         hd,
         {true, INT_MAX, 10, 500, 800},
         {0, {710, 126, 500, 800}}},
        {"y at INT_MIN", hd, {true, 10, INT_MIN, 500, 800}, {0, {710, 126, 500, 800}}},
        {"hanging off the right edge: pulled in",
         hd,
         {true, 1800, 500, 500, 800},
         {0, {1420, 252, 500, 800}}},
        {"too small: the least size", hd, {true, 100, 100, 20, 30}, {0, {100, 100, 200, 200}}},
        {"stored on a display now gone",
         small,
         {true, 2000, 100, 600, 900},
         {0, {100, 0, 600, 600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowFit::Result got = WindowFit::fit(c.displays, c.stored, phone);
        // The index of the chosen display, 0 also when the list is empty.
        EXPECT_EQ(got.display, c.expected.display);
        EXPECT_EQ(got.frame.x, c.expected.frame.x);
        EXPECT_EQ(got.frame.y, c.expected.frame.y);
        EXPECT_EQ(got.frame.w, c.expected.frame.w);
        EXPECT_EQ(got.frame.h, c.expected.frame.h);
    }
}

}  // namespace
