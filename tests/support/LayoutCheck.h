// A check of a screen's node tree against its window, for every window shape: each part
// that is drawn lies inside the window, and no control lies over a board.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Size.h"

namespace cw {
class Node;
}

namespace layoutcheck {

// What is wrong, one line a fault naming the node ("Label 'Undo' ... outside the window").
// Clipping views (page and scroll views, clipping nodes) count by their own frame: what
// they hold may lie outside it. Boards are the nodes of class `boardClass`; a board's note
// lens (class NoteLens) counts as one wherever it lies.
[[nodiscard]] std::vector<std::string> faults(const cw::Node* root, const cw::Size& window,
                                              const std::string& boardClass = "GridPanel");

}  // namespace layoutcheck
