/*
 * Moves keyboard focus among the controls of a node tree and draws a ring round the focused one. A
 * key press enters at handleKey, which runs refresh to settle the active scope and a valid focus,
 * then turns the key into a step in reading order, a move in a direction, an activation or a page
 * turn. Controls are collected from the tree anew for each query, so changes in the tree need no
 * notice. Between calls the nodes are held by weak references, and lastRect_ remembers where the
 * focus was. moveToward and turnPage read focused_ as it stands, so refresh must come before them.
 */
#include "engine/ui/FocusManager.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

namespace cw {
namespace {

// What a control covers: a menu item's touch area (a caption under an icon included).
Rect controlRect(const Node* node) {
    if (const auto* item = dynamic_cast<const MenuItem*>(node)) {
        return item->getNodeToWorldTransform().apply(item->rect());
    }
    return node->getWorldBoundingBox();
}

bool isAncestor(const Node* ancestor, const Node* node) {
    // The walk starts at the node itself, so a node counts as its own ancestor; refresh relies on
    // this when the old scope is the root.
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// Not on another page of a page view, nor cut away by a clipping node. A list scrolls
// to its controls, so a scroll view hides none.
bool isReachable(const Node* node, const Node* scope) {
    // Judged by the middle point in world space: a control half cut away still counts while its
    // middle is inside the clip.
    const Vec2 mid(controlRect(node).getMidX(), controlRect(node).getMidY());
    // Stops before the scope, so clipping or paging at the scope itself or above it is not
    // considered.
    for (const Node* p = node->getParent(); p != nullptr && p != scope; p = p->getParent()) {
        if (const auto* pages = dynamic_cast<const PageView*>(p)) {
            const Node* page = pages->getPageAt(pages->getCurrentPageIndex());
            if (page == nullptr || !isAncestor(page, node)) {
                return false;
            }
        } else if (const auto* clip = dynamic_cast<const ClippingNode*>(p);
                   clip != nullptr && clip->isClippingEnabled() &&
                   !clip->getWorldBoundingBox().containsPoint(mid)) {
            return false;
        }
    }
    return true;
}

// Depth-first, parent before children. An invisible node hides its whole subtree, and a nested
// focus scope is left out with its contents, because its controls belong to that scope alone; the
// starting scope is exempt, or nothing would be found in it.
void collect(Node* node, const Node* scope, std::vector<Node*>& out) {
    if (!node->isVisible() || (node != scope && node->isFocusScope())) {
        return;
    }
    if (node->canTakeFocus() && isReachable(node, scope)) {
        const Rect r = controlRect(node);
        // A control without area has no place to draw a ring or to measure distances from, so it
        // is passed over, though its children are still searched.
        if (r.size.width > 0.f && r.size.height > 0.f) {
            out.push_back(node);
        }
    }
    for (const auto& child : node->getChildren()) {
        collect(child.get(), scope, out);
    }
}

// Rows from the top, each from the left: a rectangle whose middle lies within half the
// height of a row's first one joins that row. Gives the order as indexes.
std::vector<size_t> readingOrder(const std::vector<Rect>& rects) {
    std::vector<size_t> byHeight(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        byHeight[i] = i;
    }
    // World y grows upward, so the larger middle comes first. Stable sorting keeps tree order for
    // equal heights.
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [&](size_t a, size_t b) { return rects[a].getMidY() > rects[b].getMidY(); });
    std::vector<std::vector<size_t>> rows;
    for (size_t i : byHeight) {
        if (!rows.empty()) {
            // Compared with the first of the row, not the latest, so a slanting line of controls
            // cannot drift into one row. With heights of 20 the band is 10: middles at 100 and 92
            // share a row, but 84 is 16 from the first and starts a new one, though it is only 8
            // from its neighbour.
            const Rect& first = rects[rows.back().front()];
            const float band = std::min(first.size.height, rects[i].size.height) / 2.f;
            if (std::fabs(first.getMidY() - rects[i].getMidY()) <= band) {
                rows.back().push_back(i);
                continue;
            }
        }
        rows.push_back({i});
    }
    std::vector<size_t> order;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) {
            return rects[a].getMidX() < rects[b].getMidX();
        });
        order.insert(order.end(), row.begin(), row.end());
    }
    return order;
}

// The list (scroll view) that holds `node` inside `scope`, or null.
const ScrollView* scrollListOf(const Node* node, const Node* scope) {
    // Gives the innermost scroll view when lists are nested, and never the scope itself.
    for (const Node* p = node->getParent(); p != nullptr && p != scope; p = p->getParent()) {
        if (const auto* list = dynamic_cast<const ScrollView*>(p)) {
            return list;
        }
    }
    return nullptr;
}

// Reading order, a list's controls together where the list stands (however far it is
// scrolled), in their own reading order.
void sortInReadingOrder(std::vector<Node*>& nodes, const Node* scope) {
    struct Unit {
        const ScrollView* list;
        std::vector<Node*> nodes;
    };
    std::vector<Unit> units;
    for (Node* n : nodes) {
        const ScrollView* list = scrollListOf(n, scope);
        // A control outside any list searches nothing and gets a unit of its own; controls of the
        // same list gather in one unit.
        auto it = list == nullptr ? units.end()
                                  : std::find_if(units.begin(), units.end(),
                                                 [&](const Unit& u) { return u.list == list; });
        if (it == units.end()) {
            units.push_back({list, {n}});
        } else {
            it->nodes.push_back(n);
        }
    }
    // Sorts twice: first the controls within each unit, then the units by their rectangles.
    // unitRects must stay parallel to units, since the second order is used as indexes into it.
    std::vector<Rect> unitRects;
    for (Unit& u : units) {
        std::vector<Rect> rects;
        for (Node* n : u.nodes) {
            rects.push_back(controlRect(n));
        }
        std::vector<Node*> sorted;
        for (size_t i : readingOrder(rects)) {
            sorted.push_back(u.nodes[i]);
        }
        u.nodes = std::move(sorted);
        // A list stands for its controls with its own box, so scrolling it does not move them
        // before or after the controls around it. A unit is created with one node in it, so
        // front() exists.
        unitRects.push_back(u.list != nullptr ? u.list->getWorldBoundingBox()
                                              : controlRect(u.nodes.front()));
    }
    nodes.clear();
    for (size_t i : readingOrder(unitRects)) {
        nodes.insert(nodes.end(), units[i].nodes.begin(), units[i].nodes.end());
    }
}

// The page view or list that holds `node`.
Node* listOf(const Node* node, const Node* scope) {
    // The innermost one wins: a list inside a page is scrolled before the page view around it is
    // turned.
    for (Node* p = node->getParent(); p != nullptr && p != scope; p = p->getParent()) {
        if (dynamic_cast<PageView*>(p) != nullptr || dynamic_cast<ScrollView*>(p) != nullptr) {
            return p;
        }
    }
    return nullptr;
}

// Finds the first visible page view or scroll view in child order, for paging keys pressed while
// the focus is outside any list. Nested scopes are skipped, but the starting node is not tested,
// since it may be the active scope itself.
Node* firstList(Node* node) {
    if (!node->isVisible()) {
        return nullptr;
    }
    if (dynamic_cast<PageView*>(node) != nullptr || dynamic_cast<ScrollView*>(node) != nullptr) {
        return node;
    }
    for (const auto& child : node->getChildren()) {
        if (child->isFocusScope()) {
            continue;
        }
        if (Node* found = firstList(child.get())) {
            return found;
        }
    }
    return nullptr;
}

// Finds the scope that is on top: later children are searched first, and a scope deeper in the
// tree wins over the one around it. A popup added last therefore takes the focus from the screen
// beneath. Gives null when no visible, running scope exists.
Node* topScope(Node* node) {
    if (!node->isVisible()) {
        return nullptr;
    }
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Node* found = topScope(it->get())) {
            return found;
        }
    }
    return node->isFocusScope() && node->isRunning() ? node : nullptr;
}

// Walks in drawing order up to `stop`, keeping the last opaque fill that covers `area`.
bool findBackdrop(const Node* node, const Node* stop, const Rect& area, Color3B& found) {
    // True means the walk has reached the stop node and unwinds at once, so nothing drawn after it
    // can change the colour.
    if (node == stop) {
        return true;
    }
    if (!node->isVisible()) {
        return false;
    }
    auto self = [&] {
        const bool fill = dynamic_cast<const LayerColor*>(node) != nullptr ||
                          dynamic_cast<const Sprite*>(node) != nullptr ||
                          dynamic_cast<const Scale9Sprite*>(node) != nullptr;
        // Opacity runs to 255; a fill below 200 lets too much show through to stand for the
        // backdrop.
        if (!fill || node->getDisplayedOpacity() < 200) {
            return;
        }
        const Rect box = node->getWorldBoundingBox();
        // The fill must cover the whole area. One that covers part of it leaves the earlier colour
        // in place.
        if (box.getMinX() <= area.getMinX() && box.getMaxX() >= area.getMaxX() &&
            box.getMinY() <= area.getMinY() && box.getMaxY() >= area.getMaxY()) {
            found = node->getDisplayedColor();
        }
    };
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children with a negative z-order are drawn behind their parent, so they are visited before
    // the parent's own fill. The loop relies on the child list being sorted by z-order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        if (findBackdrop(children[i].get(), stop, area, found)) {
            return true;
        }
    }
    self();
    for (; i < children.size(); ++i) {
        if (findBackdrop(children[i].get(), stop, area, found)) {
            return true;
        }
    }
    return false;
}

// Fills a world-space rectangle with a plain colour, using no texture. The corners go bottom left,
// bottom right, top left, top right.
void drawBar(Renderer& renderer, const Rect& r, const Color4B& color) {
    Renderer::Quad q;
    q.pos[0] = Vec2(r.getMinX(), r.getMinY());
    q.pos[1] = Vec2(r.getMaxX(), r.getMinY());
    q.pos[2] = Vec2(r.getMinX(), r.getMaxY());
    q.pos[3] = Vec2(r.getMaxX(), r.getMaxY());
    renderer.drawQuad(nullptr, q, color);
}

}  // namespace

RefPtr<FocusManager> FocusManager::create() { return makeRef<FocusManager>(); }

// Without any focus scope in the tree the root serves as the scope, so null comes back only for a
// null root.
Node* FocusManager::activeScope(Node* root) const {
    if (root == nullptr) {
        return nullptr;
    }
    Node* scope = topScope(root);
    return scope != nullptr ? scope : root;
}

std::vector<Node*> FocusManager::getControls(Node* root) {
    std::vector<Node*> nodes;
    if (Node* scope = activeScope(root)) {
        collect(scope, scope, nodes);
        sortInReadingOrder(nodes, scope);
    }
    return nodes;
}

// Every focus change to a node ends here. The old node is held by a strong reference while it is
// told, so it survives its own callback; focusing the same node again tells it nothing.
void FocusManager::focus(Node* node) {
    if (RefPtr<Node> old = focused_.lock(); old && old.get() != node) {
        old->onFocusLeave();
    }
    focused_ = WeakRef<Node>(node);
    if (node == nullptr) {
        return;
    }
    lastRect_ = controlRect(node);
    for (Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        // Scrolling moves the control, so its rectangle is measured again afterwards. Only the
        // nearest scroll view is asked to scroll.
        if (auto* list = dynamic_cast<ScrollView*>(p)) {
            list->scrollToShow(lastRect_);
            lastRect_ = controlRect(node);
            break;
        }
    }
}

// Brings scope and focus in line with the tree as it is now. On a scope change the old scope's
// focus is put aside and the new one's is restored if it was saved; after that a focus that is no
// longer a usable control is replaced.
void FocusManager::refresh(Node* root) {
    Node* scope = activeScope(root);
    if (scope == nullptr) {
        scope_.reset();
        focused_.reset();
        return;
    }
    saved_.erase(std::remove_if(saved_.begin(), saved_.end(),
                                [](const Saved& s) { return s.scope.expired(); }),
                 saved_.end());
    const auto controls = getControls(root);
    auto isControl = [&](const Node* n) {
        return n != nullptr && std::find(controls.begin(), controls.end(), n) != controls.end();
    };
    if (scope_.get() != scope) {
        // Saved only while the old scope is still under the root, as when a popup opens over a
        // screen; a popup that was removed leaves nothing behind.
        if (Node* old = scope_.get(); old != nullptr && isAncestor(root, old)) {
            saved_.push_back({scope_, focused_});
        }
        scope_ = WeakRef<Node>(scope);
        focused_.reset();
        // A place in the old scope means nothing in the new one. Clearing it makes the choice
        // below start from the default control instead of the nearest.
        lastRect_ = Rect();
        for (auto it = saved_.begin(); it != saved_.end(); ++it) {
            if (it->scope.get() == scope) {
                if (isControl(it->focus.get())) {
                    focus(it->focus.get());
                }
                // The entry is used up, so a scope has at most one. The loop must end here because
                // erasing invalidates the iterator.
                saved_.erase(it);
                break;
            }
        }
    }
    if (isControl(focused_.get())) {
        // Updated on each refresh, so that if the control vanishes later, the search starts from
        // where it last stood, even if it had moved since being focused.
        lastRect_ = controlRect(focused_.get());
        return;
    }
    if (controls.empty()) {
        // lastRect_ is kept, so when controls come back the one nearest the old place is chosen.
        focused_.reset();
        return;
    }
    Node* pick = nullptr;
    if (lastRect_.size.width > 0.f) {
        // The control nearest where the lost one was.
        const Vec2 at(lastRect_.getMidX(), lastRect_.getMidY());
        float best = 0.f;
        for (Node* n : controls) {
            const Rect r = controlRect(n);
            const float d = std::hypot(r.getMidX() - at.x, r.getMidY() - at.y);
            // The strict comparison gives a tie to the control that comes first in reading order.
            if (pick == nullptr || d < best) {
                pick = n;
                best = d;
            }
        }
    } else {
        auto def = std::find_if(controls.begin(), controls.end(),
                                [](const Node* n) { return n->isFocusDefault(); });
        pick = def != controls.end() ? *def : controls.front();
    }
    focus(pick);
}

// Not a plain getter: it refreshes first, so asking can restore, replace or drop the focus.
Node* FocusManager::getFocused(Node* root) {
    refresh(root);
    return focused_.get();
}

// Refuses a node that is not a control of the active scope, since the next refresh would take the
// focus away from it again.
bool FocusManager::setFocus(Node* root, Node* node) {
    refresh(root);
    const auto controls = getControls(root);
    if (node == nullptr || std::find(controls.begin(), controls.end(), node) == controls.end()) {
        return false;
    }
    focus(node);
    return true;
}

void FocusManager::moveInReadingOrder(Node* root, bool backward) {
    const auto controls = getControls(root);
    if (controls.empty()) {
        return;
    }
    auto it = std::find(controls.begin(), controls.end(), focused_.get());
    const auto n = static_cast<long>(controls.size());
    long i = it == controls.end() ? 0 : std::distance(controls.begin(), it);
    // Wraps at both ends. Adding n keeps the backward step from going negative: with 3 controls,
    // from index 0, (0 + 3 - 1) % 3 gives 2, the last.
    i = backward ? (i + n - 1) % n : (i + 1) % n;
    focus(controls[static_cast<size_t>(i)]);
}

// One of dx and dy is 1 or -1 and the other 0, with dy 1 meaning up. The lowest score wins; when
// nothing lies that way the focus stays, without wrapping.
void FocusManager::moveToward(Node* root, int dx, int dy) {
    Node* current = focused_.get();
    if (current == nullptr) {
        return;
    }
    const Rect from = controlRect(current);
    Node* best = nullptr;
    float bestScore = 0.f;
    for (Node* n : getControls(root)) {
        if (n == current) {
            continue;
        }
        const Rect r = controlRect(n);
        const float along =
            dx != 0 ? (r.getMidX() - from.getMidX()) * dx : (r.getMidY() - from.getMidY()) * dy;
        // Must lie more than one unit ahead, which rules out controls behind and those level with
        // the current one apart from rounding.
        if (along <= 1.f) {
            continue;
        }
        // Controls in line (overlapping across the move) come before ones off to the side.
        const bool inLine = dx != 0 ? r.getMinY() < from.getMaxY() && from.getMinY() < r.getMaxY()
                                    : r.getMinX() < from.getMaxX() && from.getMinX() < r.getMaxX();
        const float across = dx != 0 ? std::fabs(r.getMidY() - from.getMidY())
                                     : std::fabs(r.getMidX() - from.getMidX());
        const float score = along + (inLine ? 0.f : 2.f * across);
        if (best == nullptr || score < bestScore) {
            best = n;
            bestScore = score;
        }
    }
    if (best != nullptr) {
        focus(best);
    }
}

// Works on the list around the focus, else on the first list in the scope. False comes back only
// for PageUp and PageDown with no list to act on; Home and End then go to the first and last
// control of the scope.
bool FocusManager::turnPage(Node* root, KeyCode key) {
    Node* scope = activeScope(root);
    Node* current = focused_.get();
    Node* list = current != nullptr ? listOf(current, scope) : nullptr;
    const bool focusInside = list != nullptr;
    if (list == nullptr) {
        list = firstList(scope);
    }
    const bool toEnd = key == KeyCode::Home || key == KeyCode::End;
    if (list == nullptr) {
        if (!toEnd) {
            return false;
        }
        const auto controls = getControls(root);
        if (!controls.empty()) {
            focus(key == KeyCode::Home ? controls.front() : controls.back());
        }
        return true;
    }
    // Collects anew at each call, because turning a page or scrolling changes which controls are
    // reachable and where they stand. Reading order is kept.
    auto controlsUnder = [&](const Node* under) {
        std::vector<Node*> all = getControls(root);
        std::vector<Node*> inside;
        for (Node* n : all) {
            if (isAncestor(under, n)) {
                inside.push_back(n);
            }
        }
        return inside;
    };
    if (auto* pages = dynamic_cast<PageView*>(list)) {
        const size_t count = pages->getPageCount();
        if (count == 0) {
            return true;
        }
        const size_t at = pages->getCurrentPageIndex();
        size_t target = at;
        if (key == KeyCode::Home) {
            target = 0;
        } else if (key == KeyCode::End) {
            target = count - 1;
        } else if (key == KeyCode::PageUp) {
            target = at > 0 ? at - 1 : 0;
        } else {
            target = std::min(at + 1, count - 1);
        }
        // The place of the focus on the page has to be read before turning, since controls of a
        // page that is not current are no longer collected. From the third control (index 2) to a
        // page with two, the clamp below gives index 1.
        long index = 0;
        if (focusInside) {
            const auto before = controlsUnder(pages);
            auto it = std::find(before.begin(), before.end(), current);
            index = it == before.end() ? 0 : std::distance(before.begin(), it);
        }
        if (target != at) {
            pages->scrollToPage(target);
        }
        // With the focus outside the page view, the page turns and the focus stays where it is.
        if (focusInside) {
            const auto after = controlsUnder(pages);
            if (!after.empty()) {
                if (key == KeyCode::Home) {
                    index = 0;
                } else if (key == KeyCode::End) {
                    index = static_cast<long>(after.size()) - 1;
                }
                focus(after[static_cast<size_t>(
                    std::clamp(index, 0L, static_cast<long>(after.size()) - 1))]);
            }
        }
        return true;
    }
    // listOf and firstList return nothing but page views and scroll views, and page views have
    // been dealt with above.
    auto* view = static_cast<ScrollView*>(list);
    const float travel = view->getInnerContainerSize().height - view->getContentSize().height;
    if (key == KeyCode::Home) {
        view->jumpToTop();
    } else if (key == KeyCode::End) {
        view->jumpToBottom();
    } else if (travel > 0.f) {
        // One view height as a percentage of the scrollable distance. A view of 200 over contents
        // of 1000 has a travel of 800, so the step is 100 * 200 / 800 = 25 percent, which is 200
        // units. The check on travel also keeps the division from zero.
        const float step = 100.f * view->getContentSize().height / travel;
        const float now = view->getScrolledPercentVertical();
        view->jumpToPercentVertical(key == KeyCode::PageUp ? now - step : now + step);
    }
    // Home and End bring the focus into the list even from outside; PageUp and PageDown move it
    // only if it was already there.
    if (focusInside || toEnd) {
        const auto inside = controlsUnder(view);
        if (!inside.empty()) {
            if (key == KeyCode::Home) {
                focus(inside.front());
            } else if (key == KeyCode::End) {
                focus(inside.back());
            } else {
                const Rect shown = view->getWorldBoundingBox();
                // Takes the first control in reading order whose middle is now in view, so the
                // focus follows the scrolling rather than pulling the list back.
                auto it = std::find_if(inside.begin(), inside.end(), [&](const Node* n) {
                    const Rect r = controlRect(n);
                    return shown.containsPoint(Vec2(r.getMidX(), r.getMidY()));
                });
                focus(it != inside.end() ? *it : inside.front());
            }
        }
    }
    return true;
}

// True means the key was used here and should go no further. A release is claimed only if its
// press was, so whoever received the press also sees the release.
bool FocusManager::handleKey(Node* root, KeyCode key, bool pressed, KeyModifiers modifiers) {
    if (!pressed) {
        auto it = std::find(taken_.begin(), taken_.end(), key);
        if (it == taken_.end()) {
            return false;
        }
        taken_.erase(it);
        return true;
    }
    const bool arrow =
        key == KeyCode::Left || key == KeyCode::Right || key == KeyCode::Up || key == KeyCode::Down;
    const bool activate = key == KeyCode::Enter || key == KeyCode::Space || key == KeyCode::PadA;
    const bool paging = key == KeyCode::Home || key == KeyCode::End || key == KeyCode::PageUp ||
                        key == KeyCode::PageDown;
    // Ctrl and Alt combinations are left alone, and Shift has a meaning only with Tab, where it
    // goes backward.
    if (!(arrow || activate || paging || key == KeyCode::Tab) || modifiers.ctrl || modifiers.alt ||
        (modifiers.shift && key != KeyCode::Tab)) {
        return false;
    }
    refresh(root);
    Node* current = focused_.get();
    if (current == nullptr) {
        return false;
    }
    // While the ring is hidden, the first Tab or arrow only shows it, so the user sees where the
    // focus is before it moves. Activation and paging keys act at once.
    const bool wasShown = ringShown_;
    ringShown_ = true;
    // Such a control wants arrows and activation keys for itself, so they are passed on unclaimed;
    // Tab and the paging keys still work and can lead away from it.
    if ((arrow || activate) && current->isFocusKeepsKeys()) {
        return false;
    }
    // Holds the control through its own callbacks, which may remove it from the tree.
    RefPtr<Node> keep(current);
    auto take = [this](KeyCode k) {
        if (std::find(taken_.begin(), taken_.end(), k) == taken_.end()) {
            taken_.push_back(k);  // once, however often a held key repeats
        }
    };
    // The control has the first chance at arrows and paging keys; if it uses one, the focus does
    // not move.
    if ((arrow || paging) && wasShown && current->onFocusKey(key)) {
        take(key);
        return true;
    }
    bool took = true;
    if (key == KeyCode::Tab) {
        if (wasShown) {
            moveInReadingOrder(root, modifiers.shift);
        }
    } else if (arrow) {
        if (wasShown) {
            moveToward(root,
                       key == KeyCode::Left    ? -1
                       : key == KeyCode::Right ? 1
                                               : 0,
                       key == KeyCode::Up     ? 1
                       : key == KeyCode::Down ? -1
                                              : 0);
        }
    } else if (activate) {
        current->onFocusActivate();
    } else {
        took = turnPage(root, key);
    }
    // A paging key that found nothing to act on is not recorded, so its release is passed on as
    // well.
    if (took) {
        take(key);
    }
    return took;
}

Rect FocusManager::ringRect(const Node* focused, const Rect& visible, float pixelsPerUnit) const {
    // The ring has a minimum thickness in screen pixels, converted to units: at 0.5 pixels per
    // unit it takes twice RING_MIN_PIXELS units. The floor of 0.01 prevents division by zero.
    const float width = std::max(RING_WIDTH, RING_MIN_PIXELS / std::max(pixelsPerUnit, 0.01f));
    const float grow = RING_GAP + width;
    const Rect r = controlRect(focused);
    float x0 = r.getMinX() - grow;
    float y0 = r.getMinY() - grow;
    float x1 = r.getMaxX() + grow;
    float y1 = r.getMaxY() + grow;
    // Kept on the window, so a control at an edge still shows its ring.
    x0 = std::max(x0, visible.getMinX());
    y0 = std::max(y0, visible.getMinY());
    x1 = std::min(x1, visible.getMaxX());
    y1 = std::min(y1, visible.getMaxY());
    // For a control wholly outside the window the clamped edges cross; the size then becomes 0
    // instead of negative, and drawRing skips it.
    return Rect(x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f));
}

Color3B FocusManager::backdropOf(Node* root, const Node* focused, const Rect& ring) {
    // Stays black when no opaque fill covers the ring's area. The walk stops at the focused node,
    // so its own picture is not counted.
    Color3B found(0, 0, 0);
    if (root != nullptr && focused != nullptr) {
        findBackdrop(root, focused, ring, found);
    }
    return found;
}

Color4B FocusManager::ringColor(Node* root, const Node* focused, const Rect& visible,
                                float pixelsPerUnit) const {
    // Without a picker the ring is opaque black; otherwise the picker chooses from the control and
    // the colour behind it.
    if (!picker_) {
        return Color4B(0, 0, 0, 255);
    }
    return picker_(focused, backdropOf(root, focused, ringRect(focused, visible, pixelsPerUnit)));
}

void FocusManager::drawRing(Renderer& renderer, Node* root, const Rect& visible,
                            float pixelsPerUnit) {
    if (!ringShown_) {
        return;
    }
    // Refreshes the focus first, so the ring never sits on a control that has since gone or been
    // hidden.
    Node* node = getFocused(root);
    if (node == nullptr || !node->isVisibleInTree()) {
        return;
    }
    // Must match the thickness worked out in ringRect, or the bars would not fit the rectangle.
    const float w = std::max(RING_WIDTH, RING_MIN_PIXELS / std::max(pixelsPerUnit, 0.01f));
    const Rect r = ringRect(node, visible, pixelsPerUnit);
    // Clamped too small for two opposite bars side by side, so nothing is drawn.
    if (r.size.width < 2.f * w || r.size.height < 2.f * w) {
        return;
    }
    const Color4B color = ringColor(root, node, visible, pixelsPerUnit);
    // The bottom and top bars take the full width and the side bars fit between them, so no corner
    // is painted twice, which would show with a translucent colour. For a ring 100 by 40 with w 3,
    // the sides are 34 high.
    drawBar(renderer, Rect(r.getMinX(), r.getMinY(), r.size.width, w), color);
    drawBar(renderer, Rect(r.getMinX(), r.getMaxY() - w, r.size.width, w), color);
    drawBar(renderer, Rect(r.getMinX(), r.getMinY() + w, w, r.size.height - 2.f * w), color);
    drawBar(renderer, Rect(r.getMaxX() - w, r.getMinY() + w, w, r.size.height - 2.f * w), color);
}

}  // namespace cw
