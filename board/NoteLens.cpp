/*
 * Draws one cell's marks enlarged in a two-layer strip, a frame with paper inside it. initLens()
 * builds one hidden label per number, place() picks the layout and font for the space given, and
 * showCell() switches labels on and colours them from the cell. The labels are created once and
 * then reused, with label k standing for number k + 1. The strip stays hidden until place() has
 * given it a width, so place() has to come before a showCell() that should be seen.
 */
#include "board/NoteLens.h"

#include <algorithm>
#include <cmath>

#include "board/GridNode.h"
#include "core/BoardSize.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/ColorThemeManager.h"

namespace {

const char* const kLensFrame = "round_corner.png";
const char* const kLensFont = "fonts/font_fzcyt.otf";
// The frame's border and the padding inside it, in shares of a slot's height.
constexpr float kLensBorder = 0.08f;
constexpr float kLensPadding = 0.1f;
// The largest digits drawn, in points.
constexpr float kLensMostFont = 72.f;

}  // namespace

cw::RefPtr<NoteLens> NoteLens::create(SUDOKU_MODE mode) {
    auto lens = cw::makeRef<NoteLens>();
    return lens->initLens(mode) ? lens : nullptr;
}

// Fails when the mode has no layout, a sprite frame is missing or a label can't be made; create()
// then returns null.
bool NoteLens::initLens(SUDOKU_MODE mode) {
    const BoardSize* layout = BoardSize::find(mode);
    if (!cw::Node::init() || layout == nullptr) {
        return false;
    }
    count_ = SudokuShape::forMode(mode).getSide();
    noteColumns_ = layout->noteColumns;
    noteRows_ = layout->noteRows;
    setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    auto colors = ColorThemeManager::getInstance()->getCurThemeData();
    frame_ = cw::Scale9Sprite::createWithSpriteFrameName(kLensFrame);
    paper_ = cw::Scale9Sprite::createWithSpriteFrameName(kLensFrame);
    if (!frame_ || !paper_) {
        cw::logWarning("NoteLens: missing sprite frame %s", kLensFrame);
        return false;
    }
    frame_->setColor(colors->getGridPanelBgColor());
    paper_->setColor(colors->getGridSelectColor());
    addChild(frame_);
    addChild(paper_);
    for (int k = 0; k < count_; ++k) {
        // The 40 points are only a starting size, as place() sets the real one.
        cw::RefPtr<cw::Label> mark =
            cw::Label::createWithTTF(SudokuUtils::convertSudokuNumToStr(k + 1), kLensFont, 40.f);
        if (!mark) {
            return false;
        }
        mark->setVisible(false);
        paper_->addChild(mark);
        marks_.push_back(mark);
    }
    setVisible(false);
    return true;
}

float NoteLens::leastFont() {
    const float ppu = cw::Director::getInstance()->getPixelsPerUnit();
    // A digit of font f stands f * DIGIT_HEIGHT_OF_FONT * ppu pixels tall, and this solves that
    // for f. The extra half pixel keeps the result just above the minimum. A scale of zero or less
    // gives 0, which puts no lower limit on the font in place().
    return ppu > 0.f ? (GridNode::MIN_MARK_PIXELS + 0.5f) / (GridNode::DIGIT_HEIGHT_OF_FONT * ppu)
                     : 0.f;
}

void NoteLens::place(const cw::Rect& frame) {
    // A slot holds a digit of font f with room around it: f wide and 1.2 f tall, plus the
    // border and padding once around the whole.
    auto fontFor = [&](int columns, int rows) {
        // Border and padding on both sides, 2 * 0.18 * 1.2 = 0.432 of the font size. Nine numbers
        // in a 600 x 100 frame get min(600 / 9.432, 100 / 1.632), about 61, in one row, but only
        // 100 / 4.032, about 25, in a 3 x 3 grid.
        const float edge = 2.f * (kLensBorder + kLensPadding) * 1.2f;
        const float byWidth = frame.size.width / (static_cast<float>(columns) + edge);
        const float byHeight = frame.size.height / (1.2f * static_cast<float>(rows) + edge);
        return std::min(byWidth, byHeight);
    };
    const int rowColumns = count_;
    const float inRow = fontFor(rowColumns, 1);
    const float inGrid = fontFor(noteColumns_, noteRows_);
    // A tie goes to the single row. In a 200 x 200 frame nine numbers would get about 21 in a row
    // and 50 in a 3 x 3 grid, so the grid is taken.
    columns_ = inRow >= inGrid ? rowColumns : noteColumns_;
    // Rounded up, so a last row that is only partly filled still gets its height.
    const int rows = (count_ + columns_ - 1) / columns_;
    // The lower limit is applied last and beats both the cap and the fit, so in a very small frame
    // the strip can grow larger than the frame.
    const float font = std::max(std::min(std::max(inRow, inGrid), kLensMostFont), leastFont());
    const float slotW = font;
    const float slotH = 1.2f * font;
    const float pad = (kLensBorder + kLensPadding) * slotH;
    const cw::Size size(static_cast<float>(columns_) * slotW + 2.f * pad,
                        static_cast<float>(rows) * slotH + 2.f * pad);
    setContentSize(size);
    setPosition(frame.getMidX(), frame.getMidY());
    frame_->setPreferredSize(size);
    frame_->setPosition(0.5f * size.width, 0.5f * size.height);
    const float border = kLensBorder * slotH;
    const cw::Size inner(size.width - 2.f * border, size.height - 2.f * border);
    paper_->setPreferredSize(inner);
    paper_->setPosition(0.5f * size.width, 0.5f * size.height);
    // The labels are children of the paper, which already lies inside the border, so only the
    // padding is added.
    const float inset = kLensPadding * slotH;
    for (int k = 0; k < count_; ++k) {
        const int column = k % columns_;
        const int row = k / columns_;
        marks_[k]->setFontSize(std::ceil(font));
        // Rows count down from the top while y grows upwards, hence the subtraction. With three
        // columns number 6 (k = 5) lands in column 2 of row 1.
        marks_[k]->setPosition(inset + (static_cast<float>(column) + 0.5f) * slotW,
                               inner.height - inset - (static_cast<float>(row) + 0.5f) * slotH);
    }
}

void NoteLens::showCell(const GridNode* cell, bool noteMode) {
    bool any = false;
    for (int k = 0; k < count_; ++k) {
        cw::Color4B color;
        // No cell leaves each mark unshown, so marks of an earlier cell don't linger.
        const bool shown = cell != nullptr && cell->isMarkShown(static_cast<size_t>(k), &color);
        marks_[k]->setVisible(shown);
        if (shown) {
            marks_[k]->setTextColor(color);
        }
        any = any || shown;
    }
    // In note mode an empty editable cell shows the strip even without marks; given numbers and
    // filled cells hide it.
    const bool open = cell != nullptr && cell->getGridNum() == 0 && cell->getIsEditable();
    setVisible(open && (any || noteMode) && getContentSize().width > 0.f);
}
