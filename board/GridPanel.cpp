/*
 * Lays a square board out as a grid of cells inside a background sprite, and draws board states,
 * the selection and hints on it. A state comes in through showState, which fills the cells, keeps
 * a copy in state_ and recolours from that copy; a change of options or of the puzzle view redraws
 * through the same path. Hints work by depth: a dark overlay covers the cells, and the cells
 * concerned are raised above it until hideGridHints lowers them. New states and selections end in
 * dataChanged, which refreshes the lens before it calls the listeners. Indices run row by row from
 * the top left.
 */
#include "board/GridPanel.h"

#include <algorithm>

#include "core/BoardSize.h"
#include "core/HintWording.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "engine/base/Color4B.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/ColorContrast.h"
#include "kit/ColorThemeManager.h"
#include "kit/ZnSoundEngine.h"

namespace {

const char* const kPanelFrame = "round_corner.png";
const char* const kAreaBorder = "area_select_border.png";
const char* const kCellBorder = "solid_line_border.png";
const char* const kEntrySound = "sounds/effect_num.mp3";
const char* const kCompleteSound = "sounds/effect_right.wav";

// Depths inside background_: the overlay dims cells left at kCellZ, while cells at kRaisedZ stay
// bright above it. Borders lie over the raised cells and hint lines over the borders, so the order
// of these values matters more than the values.
constexpr int kCellZ = 1;
constexpr int kOverlayZ = 2;
constexpr int kRaisedZ = 3;
constexpr int kBorderZ = 4;
constexpr int kLinesZ = 5;
// Counts among the panel's own children, where the lens is a sibling of background_, so it does
// not compete with kLinesZ.
constexpr int kLensZ = 5;
constexpr uint8_t kOverlayAlpha = 120;
const cw::Color3B kHintBorderColor(255, 255, 0);

// Conflict is left out on purpose of the list: clearHighlightStates uses this test, so red cells
// keep their colour when the selection moves.
bool isHighlightState(GRID_COLOR_STATE state) {
    return state == COLOR_STATE_SELECT || state == COLOR_STATE_SAME_NUM ||
           state == COLOR_STATE_SAME_AREA;
}

}  // namespace

// Returns an empty pointer when initPanel fails, so a caller has to test the result before using
// it.
cw::RefPtr<GridPanel> GridPanel::create(float size, SUDOKU_MODE mode) {
    auto panel = cw::makeRef<GridPanel>();
    if (!panel->initPanel(size, mode)) {
        return {};
    }
    return panel;
}

bool GridPanel::initPanel(float size, SUDOKU_MODE mode) {
    if (!cw::Node::init()) {
        return false;
    }
    // The mode and size are checked before any geometry, because the divisions below need a shape
    // with groups and cells in it.
    const SudokuShape& shape = SudokuShape::forMode(mode);
    if (!shape.isValid() || size <= 0.f) {
        cw::log("GridPanel: no board of mode %d and size %.2f", static_cast<int>(mode), size);
        return false;
    }
    size_ = size;
    // refreshLens relies on this middle anchor when it works out the panel's bottom left corner
    // from its position.
    setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    setContentSize(cw::Size(size, size));

    auto colors = ColorThemeManager::getInstance()->getCurThemeData();
    background_ = cw::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    if (!background_) {
        cw::logWarning("GridPanel: missing sprite frame %s", kPanelFrame);
        return false;
    }
    background_->setPreferredSize(cw::Size(size, size));
    background_->setColor(colors->getGridPanelBgColor());
    background_->setPosition(size / 2.f, size / 2.f);
    addChild(background_);

    sudokuMode_ = mode;
    // A pointer to the shape that forMode returned by reference is kept, so that shape has to
    // outlive the panel.
    shape_ = &shape;
    side_ = shape.getSide();
    groupCellsX_ = shape.getGroupWidth();
    groupCellsY_ = shape.getGroupHeight();
    groupsAcross_ = shape.getGroupsAcross();
    groupsDown_ = shape.getGroupsDown();
    // The total gap is the same on both axes, which keeps the cells square even where the groups
    // are not. With 2 groups across and 3 down, gap is 36, gapX_ 18 and gapY_ 12.
    const float gap = static_cast<float>(std::max(groupsAcross_, groupsDown_) * 12);
    gapX_ = gap / static_cast<float>(groupsAcross_);
    gapY_ = gap / static_cast<float>(groupsDown_);
    groupWidth_ = (size - gap) / static_cast<float>(groupsAcross_);
    groupHeight_ = (size - gap) / static_cast<float>(groupsDown_);
    // Each cell has a margin of 2 on either side, hence 4 per cell. For size 720 with 3 by 3
    // groups, gap is 36, a group is 228 wide and a cell is (720 - 36 - 36) / 9 = 72, so three
    // cells of 76 fill a group exactly.
    cellSize_ = (size - 4.f * static_cast<float>(side_) - gap) / static_cast<float>(side_);

    // The bottom edge of the topmost row of groups. Node coordinates grow upwards while row
    // numbers grow downwards, so later rows are subtracted from here.
    const float top = size - gapY_ / 2.f - groupHeight_;
    for (int i = 0; i < side_ * side_; ++i) {
        const int x = i % side_;
        const int y = i / side_;
        const int group = shape.getGroupIndex(i);
        auto cell = GridNode::create(cellSize_, mode);
        if (!cell) {
            return false;
        }
        cell->setGridIndex(i);
        cell->setGroupIndex(group);
        cell->setGridX(x);
        cell->setGridY(y);
        // Half a gap, then whole groups with their gaps, then the margin and half a cell, then the
        // cells before it in the group. In the 720 example cell 0 is centred at (44, 676) and cell
        // 80 at (676, 44).
        const float posX =
            gapX_ / 2.f + (gapX_ + groupWidth_) * static_cast<float>(x / groupCellsX_) + 2.f +
            cellSize_ / 2.f + (cellSize_ + 4.f) * static_cast<float>(x % groupCellsX_);
        const float posY = top - (gapY_ + groupHeight_) * static_cast<float>(y / groupCellsY_) +
                           groupHeight_ - 2.f - cellSize_ / 2.f -
                           (cellSize_ + 4.f) * static_cast<float>(y % groupCellsY_);
        cell->setPosition(posX, posY);
        // Cells are children of background_, so their positions can be used directly for frames,
        // borders and hint lines, which are its children too.
        background_->addChild(cell, kCellZ);
        auto old = cells_.find(i);
        if (old != cells_.end() && old->second) {
            old->second->removeFromParent();
        }
        cells_[i] = cell;
        cw::log("new way---> (%d, %d)=========index: %d, group: %d, pos:(%.2f, %.2f)", x, y, i,
                group, posX, posY);
    }

    overlay_ = cw::LayerColor::create(cw::Color4B(0, 0, 0, kOverlayAlpha), size, size);
    overlay_->setPosition(0.f, 0.f);
    overlay_->setVisible(false);
    background_->addChild(overlay_, kOverlayZ);

    const cw::Color3B borderColor = colors->getGridSelectBorderColor();
    // Borders are created once, hidden, and later only moved, recoloured and shown. A missing
    // sprite frame gives a null pointer, and the test after the four calls turns that into a
    // failed init.
    auto makeBorder = [&](const char* frame, const cw::Size& borderSize, const cw::Vec2& pos) {
        auto border = cw::Scale9Sprite::createWithSpriteFrameName(frame);
        if (border) {
            border->setPreferredSize(borderSize);
            border->setColor(borderColor);
            border->setPosition(pos);
            border->setVisible(false);
            background_->addChild(border, kBorderZ);
        }
        return border;
    };
    rowBorder_ =
        makeBorder(kAreaBorder, cw::Size(size - gapX_, cellSize_ + 4.f), cw::Vec2(size / 2.f, 0.f));
    lineBorder_ =
        makeBorder(kAreaBorder, cw::Size(cellSize_ + 4.f, size - gapY_), cw::Vec2(0.f, size / 2.f));
    groupBorder_ = makeBorder(kAreaBorder, cw::Size(groupWidth_, groupHeight_), cw::Vec2::ZERO);
    cellFrame_ = makeBorder(kCellBorder, cw::Size(cellSize_, cellSize_), cw::Vec2::ZERO);
    if (!rowBorder_ || !lineBorder_ || !groupBorder_ || !cellFrame_) {
        cw::logWarning("GridPanel: missing border sprite frames");
        return false;
    }
    // Gives later redraws a state of this mode to work from, since setOptions and showPuzzleView
    // draw state_ even before a caller has passed one in.
    state_ = BoardState(mode);
    // The lens exists only where the mark digits are too small to read in the cells; elsewhere
    // lens_ stays null and refreshLens returns at once.
    if (!GridNode::marksFit(cellSize_, mode)) {
        lens_ = NoteLens::create(mode);
        if (!lens_) {
            return false;
        }
        addChild(lens_, kLensZ);
    }
    return true;
}

// Frames are in the coordinates of the panel's parent, in order of preference: refreshLens takes
// the first one the lens fits.
void GridPanel::setLensFrames(const std::vector<cw::Rect>& frames) {
    lensFrames_ = frames;
    refreshLens();
}

void GridPanel::refreshLens() {
    if (!lens_) {
        return;
    }
    const GridNode* cell = getGridNode(selectedGridIndex_);
    // The panel's bottom left corner in its parent's coordinates; subtracting it turns a parent
    // frame into one in the panel's own space, where the lens lives.
    const cw::Vec2 origin = getPosition() - cw::Vec2(0.5f * size_, 0.5f * size_);
    bool placed = false;
    for (const cw::Rect& frame : lensFrames_) {
        if (frame.size.width <= 0.f || frame.size.height <= 0.f) {
            continue;
        }
        // The lens is placed before it is measured, because its final size may exceed the frame it
        // was given. A frame that turns out too small is passed over and the next one tried, with
        // 1 point of tolerance for rounding.
        lens_->place(cw::Rect(frame.origin - origin, frame.size));
        // Digits of the least size may not fit a small frame.
        const cw::Size size = lens_->getContentSize();
        placed = size.width <= frame.size.width + 1.f && size.height <= frame.size.height + 1.f;
        if (placed) {
            break;
        }
    }
    if (!placed) {
        // A strip along the board's top or bottom edge, on the half without the selection.
        const float height = std::max(1.5f * cellSize_, 2.f * NoteLens::leastFont());
        // Rows count from the top, so on a side of 9 rows 4 to 8 are low and send the strip to the
        // top edge. Without a selection it goes to the bottom edge.
        const bool low = cell != nullptr && cell->getGridY() >= side_ / 2;
        lens_->place(cw::Rect(0.f, low ? size_ - height : 0.f, size_, height));
    }
    lens_->showCell(cell, isNoteState_);
}

// --- the state drawn ---

void GridPanel::showState(const BoardState& state, bool feedback) {
    // A state of another size is refused before anything changes, since the loop below reads it by
    // this board's indices.
    if (state.getCellCount() != getGridCount()) {
        cw::log("GridPanel: a state of %d cells on a board of %d, not drawn", state.getCellCount(),
                getGridCount());
        return;
    }
    const bool sameBoard = state_.getCellCount() == state.getCellCount();
    bool rightEntry = false;
    for (int i = 0; i < getGridCount(); ++i) {
        GridNode* cell = getGridNode(i);
        const int number = state.getNumber(i);
        // A right entry is a number that differs from the one in the previous state and equals the
        // answer. It needs the old state_, so the copy is taken only after the loop. Drawing
        // state_ itself finds no difference and makes no sound.
        rightEntry = rightEntry || (feedback && sameBoard && number != 0 &&
                                    number != state_.getNumber(i) && number == state.getAnswer(i));
        // In the puzzle view the typed flags decide instead of the givens: a cell flagged true is
        // shown as not editable.
        const bool editable = puzzleView_.empty() ? !state.isGiven(i) : !puzzleView_[i];
        const unsigned candidates =
            options_.showCandidates && !state.isGiven(i) ? state.getCandidates(i) : 0u;
        cell->showCell(number, state.getAnswer(i), editable, state.getNotes(i), candidates);
    }
    state_ = state;
    // Colours are worked out after state_ is replaced, because conflicts and wrong entries are
    // read from it, and before dataChanged, so listeners find the cells up to date.
    markCells();
    if (rightEntry) {
        ZnSoundEngine::getInstance()->playEffect(kEntrySound);
    }
    dataChanged();
}

void GridPanel::showPuzzleView(const std::vector<bool>& typed) {
    // A vector of any other size, an empty one included, switches the puzzle view off, so an empty
    // puzzleView_ means off and a filled one can be indexed by cell.
    puzzleView_ = typed.size() == cells_.size() ? typed : std::vector<bool>();
    for (auto& [index, cell] : cells_) {
        cell->setIsShowPuzzle(!puzzleView_.empty());
    }
    showState(state_);
}

// --- cells and selection ---

GridNode* GridPanel::getGridNode(int index) const {
    auto it = cells_.find(index);
    return it == cells_.end() ? nullptr : it->second.get();
}

void GridPanel::clearHighlightStates() {
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
        if (isHighlightState(it->second->getColorState())) {
            it->second->setColorState(COLOR_STATE_NORMAL);
        }
    }
}

void GridPanel::selectGridNode(int index) {
    // An index with no cell becomes -1, meaning no selection. Selecting the current cell again
    // does nothing and sends no notice.
    if (getGridNode(index) == nullptr) {
        index = -1;
    }
    if (index == selectedGridIndex_) {
        return;
    }
    // The old highlights must go first: with no new selection, updateSelectGridColorState returns
    // without touching a cell and they would stay.
    clearHighlightStates();
    selectedGridIndex_ = index;
    updateSelectGridColorState();
    dataChanged();
}

int GridPanel::getTouchGridIndex(const cw::Touch* touch) const {
    return touch == nullptr ? -1 : getTouchGridIndex(touch->getLocation());
}

// Takes a point in world coordinates and gives the index of the cell under it, or -1. The board's
// square is tested first, so a point outside it costs no search through the cells.
int GridPanel::getTouchGridIndex(const cw::Vec2& worldPoint) const {
    const cw::Vec2 p = convertToNodeSpace(worldPoint);
    if (p.x < 0.f || p.x > size_ || p.y < 0.f || p.y > size_) {
        return -1;
    }
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
        if (it->second->isPointOnGrid(worldPoint)) {
            return it->first;
        }
    }
    return -1;
}

// Rebuilds the colours in three passes: everything to normal, then conflicts, then the selection.
// The reset is needed because the last pass skips conflict cells, so an old red would otherwise
// remain.
void GridPanel::markCells() {
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
        it->second->setColorState(COLOR_STATE_NORMAL);
    }
    if (state_.getCellCount() == getGridCount()) {
        for (auto& [index, cell] : cells_) {
            // A player's entry in conflict turns red whatever the options say; a given does so
            // only with markConflicts on. Wrong answers depend on checkAnswer.
            const bool conflict =
                (!state_.isGiven(index) || options_.markConflicts) && state_.isConflict(index);
            if (conflict || (options_.checkAnswer && state_.isWrong(index))) {
                cell->setColorState(COLOR_STATE_CONFLICT);
            }
        }
    }
    updateSelectGridColorState();
}

// --- notes ---

void GridPanel::updateNoteState(bool on) {
    // Changes how the marks are drawn, not the board, so the lens is refreshed directly and the
    // listeners are not called.
    isNoteState_ = on;
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
        it->second->setIsShowNoteNum(on);
    }
    refreshLens();
}

// --- options and life cycle ---

void GridPanel::setOptions(const BoardOptions& options) {
    options_ = options;
    // The cells get the switch before showState hands them their masks, since a cell takes
    // candidates only while it shows them.
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
        it->second->setShowCandidates(options_.showCandidates);
    }
    // The marks follow the options: wrong entries turn red once answer checking is on, and
    // lose the red when it is turned off.
    showState(state_);
}

void GridPanel::addAListener(ZnDataChangeListener* listener) {
    if (listener == nullptr) {
        return;
    }
    cw::RefPtr<cw::Ref> hold(dynamic_cast<cw::Ref*>(listener));  // alive through the call
    // A new listener is told at once, before it joins the list, so it can draw the present board
    // without waiting for the next change.
    listener->dataChangedHandle(DATA_CHANGE_CODE_BOARD);
    listeners_.add(listener);
}

void GridPanel::removeAListener(ZnDataChangeListener* listener) { listeners_.remove(listener); }

void GridPanel::dataChanged() {
    refreshLens();
    listeners_.forEach(
        [](ZnDataChangeListener* l) { l->dataChangedHandle(DATA_CHANGE_CODE_BOARD); });
}

// --- highlights ---

void GridPanel::updateSelectGridColorState() {
    // The order of the tests sets the priority: conflict, selected, same number, same area,
    // normal. A selected cell in conflict therefore stays red.
    const GridNode* selected = getGridNode(selectedGridIndex_);
    if (selected == nullptr) {
        return;
    }
    // An empty selected cell has number 0, and the test m >= 1 below keeps it from matching the
    // other empty cells.
    const int m = selected->getGridNum();
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
        GridNode* cell = it->second.get();
        if (cell->getColorState() == COLOR_STATE_CONFLICT) {
            continue;
        }
        if (cell == selected) {
            cell->setColorState(COLOR_STATE_SELECT);
        } else if (options_.markSameNumber && m >= 1 && cell->getGridNum() == m) {
            cell->setColorState(COLOR_STATE_SAME_NUM);
        } else if (options_.markArea && (cell->getGroupIndex() == selected->getGroupIndex() ||
                                         cell->getGridX() == selected->getGridX() ||
                                         cell->getGridY() == selected->getGridY())) {
            cell->setColorState(COLOR_STATE_SAME_AREA);
        } else {
            cell->setColorState(COLOR_STATE_NORMAL);
        }
    }
}

// --- hints and unit frames ---

void GridPanel::raiseCells(SudokuShape::UnitKind kind, int unit) {
    if (unit >= 0 && unit < side_) {
        // Units are numbered in one run, side_ of them per kind, so the kind times side_ plus the
        // unit gives the index. showHintView splits such an index the other way.
        for (const std::uint8_t i : shape_->getUnitCells(kind * side_ + unit)) {
            if (GridNode* cell = getGridNode(i)) {
                cell->setLocalZOrder(kRaisedZ);
            }
        }
    }
    overlay_->setVisible(true);
}

// Raises the three units of a cell and frames the one chosen by type: 1 the row, 2 the line, 3 the
// group. Unlike showHintView it does not clear an earlier hint, so hideGridHints belongs between
// two calls.
void GridPanel::showGridHints(int index, int type) {
    GridNode* cell = getGridNode(index);
    if (cell == nullptr) {
        return;
    }
    const int line = shape_->getCellX(index);
    const int row = shape_->getCellY(index);
    const int group = shape_->getGroupIndex(index);
    raiseCells(SudokuShape::UNIT_LINE, line);
    raiseCells(SudokuShape::UNIT_ROW, row);
    raiseCells(SudokuShape::UNIT_GROUP, group);

    cellFrame_->setPosition(cell->getPosition());
    cellFrame_->setVisible(true);
    switch (type) {
        case 1:
            showRowBorder(row, kHintBorderColor);
            break;
        case 2:
            showLineBorder(line, kHintBorderColor);
            break;
        case 3:
            showGroupBorder(group, kHintBorderColor);
            break;
        default:
            break;  // a single possible number: no unit to frame
    }
}

void GridPanel::showHintView(const std::vector<int>& units, const std::vector<int>& cells,
                             const std::map<int, std::vector<int>>& marks) {
    // Clears the last hint and sets hintFramesShown_ back to 0, which frees the whole pool for the
    // frames below.
    hideGridHints();
    // One more frame of the pool, shown: units take the area frame, cells the cell frame.
    auto nextFrame = [&](bool cellFrame) -> cw::Scale9Sprite* {
        const char* frame = cellFrame ? kCellBorder : kAreaBorder;
        // The first hintFramesShown_ entries are in use, the rest are free. A free frame of the
        // right kind is swapped to the border between the two parts and then counted as used. With
        // a pool of area, cell and none in use, asking for a cell frame gives cell, area with one
        // in use.
        for (size_t i = hintFramesShown_; i < hintFrames_.size(); ++i) {
            if (hintFrames_[i]->getName() == frame) {
                std::swap(hintFrames_[i], hintFrames_[hintFramesShown_]);
                return hintFrames_[hintFramesShown_++].get();
            }
        }
        auto border = cw::Scale9Sprite::createWithSpriteFrameName(frame);
        if (!border) {
            return nullptr;
        }
        // The name records which sprite the frame was made with, and the search above finds it
        // again by that name.
        border->setName(frame);
        background_->addChild(border, kBorderZ);
        // With no free frame of the kind, the pool grows by one and keeps it for later hints. The
        // new frame is swapped into the first free place so the used ones stay together at the
        // front.
        hintFrames_.push_back(border);
        std::swap(hintFrames_.back(), hintFrames_[hintFramesShown_]);
        return hintFrames_[hintFramesShown_++].get();
    };
    const cw::Color3B cellColor =
        ColorThemeManager::getInstance()->getCurThemeData()->getGridSelectBorderColor();
    for (int unit : units) {
        if (unit < 0 || unit >= 3 * side_) {
            continue;
        }
        // On a side of 9 there are 27 units; unit 13 gives kind 1 and number 4 within that kind.
        // Anything outside the range was skipped above.
        const auto kind = static_cast<SudokuShape::UnitKind>(unit / side_);
        raiseCells(kind, unit % side_);
        cw::Scale9Sprite* border = nextFrame(false);
        if (border == nullptr) {
            continue;
        }
        if (kind == SudokuShape::UNIT_ROW) {
            border->setPreferredSize(cw::Size(size_ - gapX_, cellSize_ + 4.f));
            border->setPosition(size_ / 2.f, getRowPosY(unit % side_));
        } else if (kind == SudokuShape::UNIT_LINE) {
            border->setPreferredSize(cw::Size(cellSize_ + 4.f, size_ - gapY_));
            border->setPosition(getLinePosX(unit % side_), size_ / 2.f);
        } else {
            border->setPreferredSize(cw::Size(groupWidth_, groupHeight_));
            border->setPosition(getGroupCenterPos(unit % side_));
        }
        border->setColor(kHintBorderColor);
        border->setVisible(true);
    }
    for (int index : cells) {
        GridNode* cell = getGridNode(index);
        if (cell == nullptr) {
            continue;
        }
        // Raising comes before the frame is fetched, so a cell still stands out when no frame can
        // be made.
        cell->setLocalZOrder(kRaisedZ);
        overlay_->setVisible(true);
        if (cw::Scale9Sprite* frame = nextFrame(true)) {
            frame->setPreferredSize(cw::Size(cellSize_, cellSize_));
            frame->setPosition(cell->getPosition());
            frame->setColor(cellColor);
            frame->setVisible(true);
        }
    }
    for (const auto& [index, cellMarks] : marks) {
        // Marks raise their cells but do not bring up the overlay; the units and cells above do
        // that.
        if (GridNode* cell = getGridNode(index)) {
            cell->setLocalZOrder(kRaisedZ);
            cell->setHintMarks(cellMarks);
        }
    }
    // Comes last so that the lens is drawn after the marks are set on the selected cell.
    refreshLens();
}

// The place of a number's mark in background_ coordinates. Numbers start at 1 and labels at 0.
// Where there is no such label, or it has no parent, the cell's middle is used; an unknown cell
// gives zero.
cw::Vec2 GridPanel::getCandidatePosition(int cell, int number) const {
    GridNode* node = getGridNode(cell);
    if (node == nullptr) {
        return cw::Vec2::ZERO;
    }
    const auto& marks = node->getMarkLabels();
    if (number < 1 || number > static_cast<int>(marks.size()) || marks[number - 1] == nullptr ||
        marks[number - 1]->getParent() == nullptr) {
        return node->getPosition();
    }
    const cw::Label* mark = marks[number - 1].get();
    // A label's position is relative to its own parent, so it goes through world space to reach
    // background_, where the lines are drawn.
    return background_->convertToNodeSpace(
        mark->getParent()->convertToWorldSpace(mark->getPosition()));
}

void GridPanel::showHintLinks(const std::vector<HintChain::Link>& links,
                              const std::vector<std::pair<int, int>>& gone) {
    // Made on first use and then kept. Call this after showHintView, which starts by clearing the
    // lines.
    if (!hintLines_) {
        hintLines_ = HintLines::create();
        if (!hintLines_) {
            return;
        }
        hintLines_->setName("hint_lines");
        background_->addChild(hintLines_, kLinesZ);
    }
    // A node of several cells is drawn from the middle of its candidates.
    auto at = [&](const ChainNode& node) {
        cw::Vec2 sum = cw::Vec2::ZERO;
        for (int c : node.cells) {
            const cw::Vec2 p = getCandidatePosition(c, node.number);
            sum = cw::Vec2(sum.x + p.x, sum.y + p.y);
        }
        // The average of the candidates' positions: two at x 40 and 116 give 78. The floor of 1
        // avoids dividing by zero for a node without cells.
        const float count = static_cast<float>(std::max<size_t>(node.cells.size(), 1));
        return cw::Vec2(sum.x / count, sum.y / count);
    };
    // A number on the board is drawn from its cell's middle, clear of its digit.
    auto filled = [&](const ChainNode& node) {
        return node.cells.size() == 1 && state_.getCellCount() == getGridCount() &&
               state_.getNumber(node.cells[0]) == node.number;
    };
    auto place = [&](const ChainNode& node) {
        return filled(node) ? getGridNode(node.cells[0])->getPosition() : at(node);
    };
    // Just under half a cell, so a line ends inside the cell's edge yet clear of the big digit:
    // 32.4 in a cell of 72, whose half is 36.
    const float cellGap = cellSize_ * 0.45f;
    std::vector<HintLines::Line> lines;
    std::vector<HintLines::Ring> starts;
    for (size_t i = 0; i < links.size(); ++i) {
        const HintChain::Link& link = links[i];
        const ChainNode& from = link.drawnFrom();
        // A ring where a line starts from a node no line drawn before it ends at.
        bool reached = false;
        for (size_t j = 0; j < i && !reached; ++j) {
            // Links A to B, B to C and D to E give rings at A and D, because B was already reached
            // by the first line. Only earlier links count, so a loop still gets a ring where it
            // begins.
            reached = links[j].to == from;
        }
        if (!reached) {
            starts.push_back({.centre = place(from), .radius = filled(from) ? cellGap : 0.f});
        }
        lines.push_back({.from = place(from),
                         .to = place(link.to),
                         .dashed = link.kind == HintChain::Kind::WEAK,
                         .arrow = true,
                         .fromGap = filled(from) ? cellGap : 0.f,
                         .toGap = filled(link.to) ? cellGap : 0.f,
                         // A trial's placements follow one another rather than link; of a
                         // long one, only the last few stand out.
                         .faint = link.kind == HintChain::Kind::THEN &&
                                  links.size() > HintWording::WALK_LINKS / 2 &&
                                  i + HintWording::WALK_LINKS / 2 < links.size()});
    }
    std::vector<cw::Vec2> crosses;
    for (const auto& [cell, number] : gone) {
        crosses.push_back(getCandidatePosition(cell, number));
    }
    // Half a mark digit's ink, a little more.
    const BoardSize* layout = BoardSize::find(sudokuMode_);
    float mark =
        cellSize_ / static_cast<float>(layout != nullptr ? layout->noteColumns : 3) * 0.36f;
    if (const GridNode* first = getGridNode(0);
        first != nullptr && !first->getMarkLabels().empty()) {
        // The digit's height is 0.7 of the font size, and 0.6 of that is a little over half: a
        // font of 20 gives 8.4. The share of the cell above serves where there are no labels.
        mark = first->getMarkLabels()[0]->getFontSize() * GridNode::DIGIT_HEIGHT_OF_FONT * 0.6f;
    }
    const auto theme = ColorThemeManager::getInstance()->getCurThemeData();
    const cw::Color3B line = ColorContrast::nearestPassing(
        theme->getGridSelectBorderColor(), {{theme->getGridNormalColor(), ColorContrast::LARGE}});
    // Line width follows the cell but does not drop below 3; at a cell of 72 it is 3.24.
    hintLines_->show(lines, starts, crosses, std::max(cellSize_ * 0.045f, 3.f), mark,
                     cw::Color4B(line, 255), GridNode::HINT_GONE_COLOR);
}

// Takes down everything the hint methods put up, and is harmless to call with no hint showing.
// hintLines_ may still be null, as it is created by the first showHintLinks.
void GridPanel::hideGridHints() {
    if (hintLines_) {
        hintLines_->clear();
    }
    cancelOutStand();
    cellFrame_->setVisible(false);
    hideRowBorder();
    hideLineBorder();
    hideGroupBorder();
    for (auto& frame : hintFrames_) {
        frame->setVisible(false);
    }
    // The frames stay in the pool, hidden, and the count of 0 makes them free for the next hint.
    hintFramesShown_ = 0;
    for (auto& [index, cell] : cells_) {
        if (cell) {
            cell->setHintMarks({});
        }
    }
    refreshLens();
}

// Only the height changes here; the width and the horizontal middle were fixed in initPanel.
// showLineBorder is the same with the axes exchanged.
void GridPanel::showRowBorder(int y, const cw::Color3B& color) {
    rowBorder_->setVisible(true);
    rowBorder_->setColor(color);
    rowBorder_->setPositionY(getRowPosY(y));
}

void GridPanel::showLineBorder(int x, const cw::Color3B& color) {
    lineBorder_->setVisible(true);
    lineBorder_->setColor(color);
    lineBorder_->setPositionX(getLinePosX(x));
}

void GridPanel::showGroupBorder(int group, const cw::Color3B& color) {
    groupBorder_->setVisible(true);
    groupBorder_->setColor(color);
    groupBorder_->setPosition(getGroupCenterPos(group));
}

void GridPanel::hideRowBorder() { rowBorder_->setVisible(false); }
void GridPanel::hideLineBorder() { lineBorder_->setVisible(false); }
void GridPanel::hideGroupBorder() { groupBorder_->setVisible(false); }

// Units raised one after another add up, since none of these lowers the cells raised before;
// cancelOutStand lowers them together and hides the overlay.
void GridPanel::outStandRow(int y) { raiseCells(SudokuShape::UNIT_ROW, y); }
void GridPanel::outStandLine(int x) { raiseCells(SudokuShape::UNIT_LINE, x); }
void GridPanel::outStandGroup(int group) { raiseCells(SudokuShape::UNIT_GROUP, group); }

void GridPanel::cancelOutStand() {
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
        it->second->setLocalZOrder(kCellZ);
    }
    overlay_->setVisible(false);
}

// Subtracts whole groups with their gaps, then the rows within the group. On the 720 board rows 0
// and 3 lie 240 apart: three rows of 76 and a gap of 12.
float GridPanel::getRowPosY(int y) const {
    return (size_ - gapY_ / 2.f - groupHeight_) -
           (gapY_ + groupHeight_) * static_cast<float>(y / groupCellsY_) + groupHeight_ -
           cellSize_ / 2.f - (cellSize_ + 4.f) * static_cast<float>(y % groupCellsY_);
}

float GridPanel::getLinePosX(int x) const {
    return gapX_ / 2.f + (gapX_ + groupWidth_) * static_cast<float>(x / groupCellsX_) +
           cellSize_ / 2.f + (cellSize_ + 4.f) * static_cast<float>(x % groupCellsX_);
}

// Groups count row by row from the top left, so the remainder by groupsAcross_ is the column and
// the quotient the row. On the 720 board group 4 comes out at (360, 360), the middle.
cw::Vec2 GridPanel::getGroupCenterPos(int group) const {
    return cw::Vec2(groupWidth_ / 2.f + gapX_ / 2.f +
                        (gapX_ + groupWidth_) * static_cast<float>(group % groupsAcross_),
                    groupHeight_ / 2.f + (size_ - gapY_ / 2.f - groupHeight_) -
                        (gapY_ + groupHeight_) * static_cast<float>(group / groupsAcross_));
}

// --- completion animation ---

void GridPanel::showAnimation(int index) {
    // Works from the numbers and answers the cells hold now, so the new entry must have been drawn
    // with showState before this is called.
    const GridNode* filled = getGridNode(index);
    if (!options_.animation || filled == nullptr) {
        return;
    }
    // The line before the row before the group.
    const SudokuShape::UnitKind kinds[3] = {SudokuShape::UNIT_LINE, SudokuShape::UNIT_ROW,
                                            SudokuShape::UNIT_GROUP};
    std::vector<GridNode*> units[3];
    bool complete[3] = {true, true, true};
    for (int u = 0; u < 3; ++u) {
        // The three units that contain the cell are gathered in full even after a wrong cell is
        // found; the complete flag alone decides whether the list is used.
        const auto unit = shape_->getUnitCells(shape_->getCellUnit(index, kinds[u]));
        for (auto it = unit.rbegin(); it != unit.rend(); ++it) {
            GridNode* cell = getGridNode(*it);
            // An empty cell never completes a unit, even where its answer is unknown.
            const bool right =
                cell != nullptr && cell->getGridNum() >= 1 && cell->isNumEqualAnswer();
            complete[u] = complete[u] && right;
            if (cell != nullptr) {
                units[u].push_back(cell);
            }
        }
    }
    // One unit per call: the line before the row before the group.
    for (int u = 0; u < 3; ++u) {
        if (complete[u]) {
            ZnSoundEngine::getInstance()->playEffect(kCompleteSound);
            for (GridNode* cell : units[u]) {
                cell->doRightNumAnimation();
            }
            return;
        }
    }
}
