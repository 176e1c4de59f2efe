// The window's shape and where a screen's content goes. Phone and tablet windows show a
// screen across their whole width; a landscape (or square) window shows the menus, lists
// and panels in a centred column of the design width, the background filling the rest,
// and the play screen across the whole window.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"

namespace cw {
class Node;
}

class ScreenLayout {
public:
    enum class Shape { Phone, Tablet, Landscape };

    // The column's width, the design width.
    static constexpr float COLUMN_WIDTH = 1125.f;
    // The least visible height in design units: a wider window keeps it and shows more
    // width, so that a tablet layout fits in the column.
    static constexpr float MIN_VISIBLE_HEIGHT = 1500.f;
    // Width over height above which a window is no phone.
    static constexpr float TABLET_ASPECT = 0.6f;
    // Width over height from which a window is landscape.
    static constexpr float LANDSCAPE_ASPECT = 0.9f;

    [[nodiscard]] static Shape shapeOf(const cw::Size& visible);
    // The shape of the window now.
    [[nodiscard]] static Shape shape();
    // Whether screens take their tablet layout: the window is no phone shape.
    [[nodiscard]] static bool isTabletLayout();
    // The column in window coordinates: centred, the whole height.
    [[nodiscard]] static cw::Rect columnOf(const cw::Size& visible);
    [[nodiscard]] static cw::Rect column();
    [[nodiscard]] static cw::Size columnSize() { return column().size; }

    // Sizes `node` to the column and places it there; `background`, a child of `node`,
    // is stretched over the whole window.
    static void fitToColumn(cw::Node* node, cw::Node* background);
};
