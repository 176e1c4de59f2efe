/*
 * Walks a node tree once and returns a line of text for each layout fault. Boxes outside the
 * window are noted during the walk, while boards, lenses and menu items are only gathered. Those
 * are compared afterwards, since a control may come before the board it covers in the tree. All
 * state lives in one Walk, built for a single call.
 */
#include "LayoutCheck.h"

#include <cstdio>

#include "engine/base/Rect.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"

namespace layoutcheck {

namespace {

constexpr float kSlack = 1.f;  // design units of rounding

// Holds boardClass by reference and the controls as bare pointers, so the tree must stay alive and
// unchanged until checkBoards is done.
struct Walk {
    const cw::Rect window;
    const std::string& boardClass;
    std::vector<cw::Rect> boards;
    std::vector<cw::Rect> lenses;  // a board's note lens, which may lie beside it
    std::vector<const cw::MenuItem*> controls;
    std::vector<std::string> found;

    static std::string describe(const cw::Node* node, const cw::Rect& box) {
        std::string text;
        if (const auto* label = dynamic_cast<const cw::Label*>(node)) {
            text = " '" + label->getString() + "'";
        } else if (!node->getName().empty()) {
            text = " \"" + node->getName() + "\"";
        }
        char where[96];
        std::snprintf(where, sizeof where, " at %.0f,%.0f %.0fx%.0f", box.getMinX(), box.getMinY(),
                      box.size.width, box.size.height);
        return node->getClassName() + text + where;
    }

    // Each edge may stick out by kSlack: in a window from 0 to 1125, a right edge at 1126 passes
    // and one at 1126.5 does not.
    [[nodiscard]] bool inside(const cw::Rect& box) const {
        return box.getMinX() >= window.getMinX() - kSlack &&
               box.getMaxX() <= window.getMaxX() + kSlack &&
               box.getMinY() >= window.getMinY() - kSlack &&
               box.getMaxY() <= window.getMaxY() + kSlack;
    }

    // A plain node only groups others and an empty label shows nothing, so their boxes are left
    // out.
    static bool drawn(const cw::Node* node) {
        if (const auto* label = dynamic_cast<const cw::Label*>(node)) {
            return !label->getString().empty();
        }
        return dynamic_cast<const cw::Sprite*>(node) != nullptr ||
               dynamic_cast<const cw::Scale9Sprite*>(node) != nullptr ||
               dynamic_cast<const cw::LayerColor*>(node) != nullptr ||
               dynamic_cast<const cw::MenuItem*>(node) != nullptr ||
               dynamic_cast<const cw::Slider*>(node) != nullptr ||
               dynamic_cast<const cw::TextField*>(node) != nullptr;
    }

    static bool clips(const cw::Node* node) {
        return dynamic_cast<const cw::PageView*>(node) != nullptr ||
               dynamic_cast<const cw::ScrollView*>(node) != nullptr ||
               dynamic_cast<const cw::ClippingNode*>(node) != nullptr;
    }

    // Goes depth first; inBoard is true for the descendants of a board. A hidden or fully
    // transparent node ends its branch, so nothing below it is checked or gathered.
    void visit(const cw::Node* node, bool inBoard) {
        if (!node->isVisible() || node->getDisplayedOpacity() == 0) {
            return;
        }
        const cw::Rect box = node->getWorldBoundingBox();
        const bool sized = box.size.width > 0.f && box.size.height > 0.f;
        const bool board = node->getClassName() == boardClass;
        if (board && !inBoard) {
            boards.push_back(box);
        }
        if (node->getClassName() == "NoteLens" && sized) {
            lenses.push_back(box);
        }
        if (sized && (drawn(node) || clips(node) || board) && !inside(box)) {
            found.push_back(describe(node, box) + " is outside the window");
        }
        // Menu items below a board are part of it and would otherwise count as lying over it.
        if (const auto* item = dynamic_cast<const cw::MenuItem*>(node); item && !inBoard && sized) {
            controls.push_back(item);
        }
        // The view's own frame was tested above; boards and menu items inside it take no part in
        // the overlap check either.
        if (clips(node)) {
            return;
        }
        for (const cw::RefPtr<cw::Node>& child : node->getChildren()) {
            visit(child.get(), inBoard || board);
        }
    }

    void checkBoards() {
        check(boards, "a board");
        check(lenses, "the note lens");
    }

    void check(const std::vector<cw::Rect>& covers, const char* what) {
        for (const cw::Rect& board : covers) {
            for (const cw::MenuItem* item : controls) {
                const cw::Rect box = item->getWorldBoundingBox();
                // The shared width, negative across a gap. A control from x 100 to 200 and a board
                // from 190 to 900 share 10. It is a fault only if the shared height exceeds kSlack
                // too, so touching edges pass.
                const float dx = std::min(box.getMaxX(), board.getMaxX()) -
                                 std::max(box.getMinX(), board.getMinX());
                const float dy = std::min(box.getMaxY(), board.getMaxY()) -
                                 std::max(box.getMinY(), board.getMinY());
                if (dx > kSlack && dy > kSlack) {
                    found.push_back(describe(item, box) + " lies over " + what);
                }
            }
        }
    }
};

}  // namespace

std::vector<std::string> faults(const cw::Node* root, const cw::Size& window,
                                const std::string& boardClass) {
    // An empty result means no fault, so a missing tree has to give a line of its own.
    if (root == nullptr) {
        return {"no node tree"};
    }
    Walk walk{cw::Rect(cw::Vec2::ZERO, window), boardClass, {}, {}, {}, {}};
    walk.visit(root, false);
    walk.checkBoards();
    return walk.found;
}

}  // namespace layoutcheck
