/*
 * Sorts window sizes into shapes and works out the centred column that screens and panels are laid
 * out in.
 */
#include "kit/ScreenLayout.h"

#include <algorithm>

#include "engine/platform/Director.h"
#include "engine/scene/Node.h"

ScreenLayout::Shape ScreenLayout::shapeOf(const cw::Size& visible) {
    // An empty size counts as a phone, which also keeps the division below from a zero height.
    if (visible.width <= 0.f || visible.height <= 0.f) {
        return Shape::Phone;
    }
    const float aspect = visible.width / visible.height;
    if (aspect >= LANDSCAPE_ASPECT) {
        return Shape::Landscape;
    }
    // 1500 x 2000 gives 0.75, a tablet; TABLET_ASPECT itself is still a phone, while
    // LANDSCAPE_ASPECT itself is already landscape.
    return aspect > TABLET_ASPECT ? Shape::Tablet : Shape::Phone;
}

ScreenLayout::Shape ScreenLayout::shape() {
    return shapeOf(cw::Director::getInstance()->getVisibleSize());
}

bool ScreenLayout::isTabletLayout() { return shape() != Shape::Phone; }

cw::Rect ScreenLayout::columnOf(const cw::Size& visible) {
    // A window 2000 wide gets x = 437.5; one narrower than COLUMN_WIDTH is its own column, at x =
    // 0.
    const float width = std::min(visible.width, COLUMN_WIDTH);
    return {0.5f * (visible.width - width), 0.f, width, visible.height};
}

cw::Rect ScreenLayout::column() { return columnOf(cw::Director::getInstance()->getVisibleSize()); }

void ScreenLayout::fitToColumn(cw::Node* node, cw::Node* background) {
    if (node == nullptr) {
        return;
    }
    const cw::Size visible = cw::Director::getInstance()->getVisibleSize();
    const cw::Rect col = columnOf(visible);
    node->setContentSize(col.size);
    node->setPosition(col.origin);
    if (background != nullptr) {
        // Moves back by the node's own offset, -437.5 in that window, to start at the window's
        // left edge.
        background->setPosition(-col.origin.x, 0.f);
        background->setContentSize(visible);
    }
}
