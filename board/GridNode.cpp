/*
 * Draws one board cell: a tinted background, a number or a grid of small marks, and a short flash
 * with particles. The setters and showCell store values, then updateNode works out the text, tint
 * and marks afresh from the stored fields. The marks are built once for the board size, as digits
 * or, where a slot is too small on the screen, as dots; later calls only show, hide and recolour
 * them. Notes, candidates and hint marks share these same marks, and hints win in an empty cell.
 * setShowCandidates has to come before showCell, which drops the candidates it is given while they
 * are off.
 */
#include "board/GridNode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BoardSize.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "kit/ColorThemeManager.h"

namespace {

// The small marks use this font as well.
const char* const kFont = "fonts/font_fzcyt.otf";        // bold: the givens
const char* const kEntryFont = "fonts/font_digits.otf";  // regular: the player's numbers
const char* const kCellFrame = "round_corner.png";
const char* const kDotFrame = "radio_icon.png";
const char* const kParticles = "particles/explode_effect.plist";
constexpr int kFlashActionTag = 3101;
// Above the cell's other direct children, which sit at 0 (background), 1 (flash) and 2 (number).
constexpr int kParticleZ = 10;

// Fetched anew on each call, so a tint or mark colour applied later comes from the theme current
// at that moment.
cw::RefPtr<ColorThemeData> theme() { return ColorThemeManager::getInstance()->getCurThemeData(); }

// The largest mark font a slot of a cell holds, by the digit's ink, and the least font
// whose digits stand MIN_MARK_PIXELS tall on the screen.
struct MarkFonts {
    float fits = 0.f;
    float least = 0.f;
};

// Needs only the cell size and the layout, so marksFit can answer before any cell exists and agree
// with what initNode then builds.
MarkFonts markFonts(float cellSize, const BoardSize& layout) {
    const float slotW = cellSize / static_cast<float>(layout.noteColumns);
    const float slotH = cellSize / static_cast<float>(layout.noteRows);
    MarkFonts fonts;
    // The tighter direction decides. A 90 unit cell with 4 columns and 3 rows has slots 22.5 wide
    // and 30 high: the digit may be 20.7 wide and 27 high, and the smaller of the two resulting
    // fonts is kept.
    fonts.fits = std::min(0.9f * slotH / GridNode::DIGIT_HEIGHT_OF_FONT,
                          0.92f * slotW / GridNode::DIGIT_WIDTH_OF_FONT);
    const float ppu = cw::Director::getInstance()->getPixelsPerUnit();
    // Half a pixel is added to the minimum. Twice the pixels per unit halves the font needed; with
    // no scale known (0) the least is 0, so the digits count as fitting.
    fonts.least = ppu > 0.f
                      ? (GridNode::MIN_MARK_PIXELS + 0.5f) / (GridNode::DIGIT_HEIGHT_OF_FONT * ppu)
                      : 0.f;
    return fonts;
}

}  // namespace

// Returns null when a sprite frame, the number label or a mark cannot be made, so callers have to
// check the result.
cw::RefPtr<GridNode> GridNode::create(float cellSize, SUDOKU_MODE mode) {
    auto node = cw::makeRef<GridNode>();
    if (!node->initNode(cellSize, mode)) {
        return {};
    }
    return node;
}

bool GridNode::initNode(float cellSize, SUDOKU_MODE mode) {
    if (!cw::Node::init()) {
        return false;
    }
    sudokuMode_ = mode;
    cellSize_ = cellSize;
    // The cell is placed by its middle, but its children are positioned from its bottom-left
    // corner, hence the explicit centre below.
    setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    setContentSize(cw::Size(cellSize, cellSize));
    const cw::Vec2 centre(cellSize / 2.f, cellSize / 2.f);

    auto colors = theme();
    background_ = cw::Scale9Sprite::createWithSpriteFrameName(kCellFrame);
    flash_ = cw::Scale9Sprite::createWithSpriteFrameName(kCellFrame);
    if (!background_ || !flash_) {
        cw::logWarning("GridNode: missing sprite frame %s", kCellFrame);
        return false;
    }
    background_->setPreferredSize(cw::Size(cellSize, cellSize));
    background_->setPosition(centre);
    background_->setColor(colors->getGridNormalColor());
    addChild(background_, 0);
    flash_->setPreferredSize(cw::Size(cellSize, cellSize));
    flash_->setPosition(centre);
    flash_->setColor(colors->getGridSelectColor());
    flash_->setVisible(false);
    addChild(flash_, 1);

    // Font sizes are given for a cell a tenth of the design width: at a design width of 750, a 75
    // unit cell has r = 1 and a 52 number font, and a 60 unit cell has r = 0.8 and 41.6.
    const float r =
        cellSize / (cw::Director::getInstance()->getDesignResolutionSize().width * 0.1f);
    numLabel_ = cw::Label::createWithTTF("", kFont, 52.f * r);
    if (!numLabel_) {
        return false;
    }
    // Both number colours are read once here; updateNode picks between them by whether the cell is
    // editable.
    givenColor_ = colors->getGridNumFontColor();
    entryColor_ = colors->getGridEntryFontColor();
    numLabel_->setTextColor(givenColor_);
    numLabel_->enableOutline(colors->getGridNumOutlineColor(), 2.f);
    numLabel_->setPosition(centre);
    addChild(numLabel_, 2);

    numCount_ = SudokuShape::forMode(mode).getSide();
    markLabels_.clear();
    noteFlags_.clear();
    candidateFlags_.clear();
    // Marks sit in a grid of the size's note columns and rows, each in the middle of its
    // slot; number 1 at the top left, then left to right and top to bottom.
    if (const BoardSize* layout = BoardSize::find(mode)) {
        // A mode without a layout skips this block: the mark and flag lists stay empty, and notes,
        // candidates and hint marks then have no effect.
        const float columns = static_cast<float>(layout->noteColumns);
        const float rows = static_cast<float>(layout->noteRows);
        for (int k = 0; k < numCount_; ++k) {
            auto mark = cw::Label::createWithTTF(SudokuUtils::convertSudokuNumToStr(k + 1), kFont,
                                                 34.f * r);
            if (!mark) {
                return false;
            }
            mark->setTextColor(colors->getGridNoteNumColor());
            // Rows count downwards but y runs upwards, so the row is subtracted. In a 3 by 3
            // layout number 6 has k = 5, column 2, row 1; in a 90 unit cell it lands at x = 75, y
            // = 45.
            const int column = k % layout->noteColumns;
            const int row = k / layout->noteColumns;
            mark->setPosition((static_cast<float>(column) + 0.5f) / columns * cellSize,
                              (rows - static_cast<float>(row) - 0.5f) / rows * cellSize);
            mark->setVisible(false);
            // The marks are children of the background, which is as large as the cell, so cell
            // coordinates hold there too. They are drawn with it, under the flash and the number.
            background_->addChild(mark);
            markLabels_.push_back(mark);
            noteFlags_.push_back(false);
            candidateFlags_.push_back(false);
        }
        // A mark is as large as its slot allows, by the digit's ink rather than its line,
        // and never under MIN_MARK_PIXELS tall on the screen; where that does not fit, a
        // dot stands in its place.
        const MarkFonts fonts = markFonts(cellSize, *layout);
        marksAsDots_ = fonts.fits < fonts.least;
        // With r = 1, fits 30 and least 12 the font is 30; with fits 10 it would be 12, but then
        // the dots are shown instead of the digits. Rounding up can pass the fitting size by less
        // than one unit.
        const float font = std::ceil(std::max(std::min(34.f * r, fonts.fits), fonts.least));
        for (const cw::RefPtr<cw::Label>& mark : markLabels_) {
            mark->setFontSize(font);
        }
        if (marksAsDots_) {
            // The dot spans three quarters of the slot's shorter side. The sprite's width is taken
            // as at least 1 below, so an empty frame cannot cause a division by zero.
            const float dot = 0.75f * std::min(cellSize / columns, cellSize / rows);
            for (const cw::RefPtr<cw::Label>& mark : markLabels_) {
                cw::RefPtr<cw::Sprite> sprite = cw::Sprite::createWithSpriteFrameName(kDotFrame);
                if (!sprite) {
                    cw::logWarning("GridNode: missing sprite frame %s", kDotFrame);
                    return false;
                }
                sprite->setScale(dot / std::max(1.f, sprite->getContentSize().width));
                sprite->setPosition(mark->getPosition());
                sprite->setVisible(false);
                background_->addChild(sprite);
                markDots_.push_back(sprite);
            }
        }
        // updateNode indexes both lists by mark, so they need one entry for each label before it
        // runs.
        markShown_.assign(markLabels_.size(), false);
        markColors_.assign(markLabels_.size(), colors->getGridNoteNumColor());
    }
    updateNode();
    return true;
}

// Tells beforehand whether cells of this size would show digits rather than dots; true for a mode
// without a layout, which has no marks.
bool GridNode::marksFit(float cellSize, SUDOKU_MODE mode) {
    const BoardSize* layout = BoardSize::find(mode);
    if (layout == nullptr) {
        return true;
    }
    const MarkFonts fonts = markFonts(cellSize, *layout);
    return fonts.fits >= fonts.least;
}

// k counts from 0, so number 6 is k = 5. The answer is the same for digits and dots; color may be
// null and is left untouched when the result is false.
bool GridNode::isMarkShown(size_t k, cw::Color4B* color) const {
    if (k >= markShown_.size() || !markShown_[k]) {
        return false;
    }
    if (color != nullptr) {
        *color = markColors_[k];
    }
    return true;
}

// Like the other setters that compare first, it returns early on an equal value and so saves a
// full redraw of the cell.
void GridNode::setGridNum(int num) {
    if (gridNum_ == num) {
        return;
    }
    gridNum_ = num;
    updateNode();
}

void GridNode::setColorState(GRID_COLOR_STATE state) {
    if (colorState_ == state) {
        return;
    }
    colorState_ = state;
    updateNode();
}

void GridNode::setIsEditable(bool editable) {
    if (isEditable_ == editable) {
        return;
    }
    isEditable_ = editable;
    updateNode();
}

void GridNode::setIsShowPuzzle(bool show) {
    if (isShowPuzzle_ == show) {
        return;
    }
    isShowPuzzle_ = show;
    updateNode();
}

void GridNode::setShowCandidates(bool show) {
    if (showCandidates_ == show) {
        return;
    }
    showCandidates_ = show;
    updateNode();
}

// In an empty editable cell, note mode hides the candidates even when there are no notes to show.
void GridNode::setIsShowNoteNum(bool show) {
    if (isShowNoteNum_ == show) {
        return;
    }
    isShowNoteNum_ = show;
    updateNode();
}

// Writes one entry for each mark, number 1 first, so the caller's array must have room for the
// board's whole number count.
void GridNode::getNoteNumVisible(bool* out) const {
    if (out == nullptr) {
        return;
    }
    for (size_t k = 0; k < noteFlags_.size(); ++k) {
        out[k] = noteFlags_[k];
    }
}

// Numbers run from 1 and the flags from 0; a number outside the range is ignored.
void GridNode::setNoteNumVisible(int num, bool visible) {
    if (num < 1 || num > static_cast<int>(noteFlags_.size())) {
        return;
    }
    noteFlags_[num - 1] = visible;
    updateNode();
}

bool GridNode::getNoteNum(int num) const {
    return num >= 1 && num <= static_cast<int>(noteFlags_.size()) && noteFlags_[num - 1];
}

bool GridNode::getCandidate(int num) const {
    return num >= 1 && num <= static_cast<int>(candidateFlags_.size()) && candidateFlags_[num - 1];
}

// Sets the whole cell with a single redraw. Bit 0 stands for number 1, so notes = 5 (binary 101)
// shows notes 1 and 3; bits beyond the board's numbers are ignored.
void GridNode::showCell(int number, int answer, bool editable, unsigned notes,
                        unsigned candidates) {
    gridNum_ = number;
    answerNum_ = answer;
    isEditable_ = editable;
    for (size_t k = 0; k < noteFlags_.size(); ++k) {
        noteFlags_[k] = (notes & (1u << k)) != 0;
        // Candidates are filtered when stored, not when drawn: switching them on afterwards does
        // not bring back those dropped here until showCell runs again.
        candidateFlags_[k] = showCandidates_ && (candidates & (1u << k)) != 0;
    }
    updateNode();
}

bool GridNode::isTouchOnGrid(const cw::Touch* touch) const {
    return touch != nullptr && isPointOnGrid(touch->getLocation());
}

bool GridNode::isPointOnGrid(const cw::Vec2& worldPoint) const {
    // Node space runs from the bottom-left corner of the cell's square.
    const cw::Vec2 p = convertToNodeSpace(worldPoint);
    // All four edges count as inside, so a point exactly on the border of two touching cells is on
    // both.
    return p.x >= 0.f && p.x <= cellSize_ && p.y >= 0.f && p.y <= cellSize_;
}

void GridNode::doRightNumAnimation() {
    // Set before the tint is applied, because a selected cell gives up its select colour during
    // the flash, which is drawn in that same colour.
    isFlashing_ = true;
    applyBackgroundColor();

    // A restart drops the running sequence together with its finish step, so the earlier flash
    // cannot end the new one too soon.
    flash_->stopAllActions();
    flash_->setColor(theme()->getGridSelectColor());
    flash_->setVisible(true);
    flash_->setScale(0.01f);
    flash_->setOpacity(0);
    // Runs 0.7 seconds after the start: 0.5 of growing and fading in, then 0.2 of holding. The
    // flag has to be cleared before the tint is applied, or a selected cell would keep the
    // same-area colour. The callback holds a plain this, so the action must not outlive the cell.
    auto finish = cw::CallFunc::create([this] {
        flash_->setVisible(false);
        isFlashing_ = false;
        applyBackgroundColor();
    });
    auto effect = cw::Sequence::create(
        {cw::Spawn::create({cw::ScaleTo::create(0.5f, 1.0f), cw::FadeIn::create(0.5f)}),
         cw::DelayTime::create(0.2f), finish});
    effect->setTag(kFlashActionTag);
    flash_->runAction(effect);

    // If no burst can be made, the flash runs alone.
    if (auto burst = cw::ParticleSystem::create(kParticles)) {
        burst->setPosition(cellSize_ / 2.f, cellSize_ / 2.f);
        addChild(burst, kParticleZ);
    }
}

void GridNode::applyBackgroundColor() {
    auto colors = theme();
    // The puzzle view overrides the selection, area and conflict tints; only whether the cell is
    // editable counts there.
    if (isShowPuzzle_) {
        background_->setColor(isEditable_ ? colors->getGridEditColor()
                                          : colors->getGridUneditColor());
        return;
    }
    switch (colorState_) {
        case COLOR_STATE_NORMAL:
            background_->setColor(colors->getGridNormalColor());
            break;
        case COLOR_STATE_SELECT:
            // The completion flash shows against the same-area colour.
            background_->setColor(isFlashing_ ? colors->getGridSameAreaColor()
                                              : colors->getGridSelectColor());
            break;
        case COLOR_STATE_SAME_NUM:
            background_->setColor(colors->getGridSameNumColor());
            break;
        case COLOR_STATE_SAME_AREA:
            background_->setColor(colors->getGridSameAreaColor());
            break;
        case COLOR_STATE_CONFLICT:
            // In a conflict the player's cell gets the error colour and a given cell the conflict
            // colour, so the two can be told apart.
            background_->setColor(isEditable_ ? colors->getGridErrorColor()
                                              : colors->getGridConflictColor());
            break;
        default:
            break;  // unknown states keep the tint
    }
}

// Fixed green, blue and red that do not follow the theme.
const cw::Color4B GridNode::HINT_KEY_COLOR(0, 150, 70, 255);
const cw::Color4B GridNode::HINT_LINK_COLOR(20, 110, 235, 255);
const cw::Color4B GridNode::HINT_GONE_COLOR(225, 40, 40, 255);

void GridNode::setHintMarks(const std::vector<int>& marks) {
    std::vector<int> next;
    // A list with no real mark is stored as an empty one, which is how updateNode knows that no
    // hint is on and returns to notes and candidates.
    if (std::any_of(marks.begin(), marks.end(), [](int m) { return m != HINT_MARK_NONE; })) {
        next = marks;
        // Padded or cut to one entry for each mark, since updateNode indexes it without a check.
        // It also makes lists differing only in trailing empty entries compare equal below.
        next.resize(markLabels_.size(), HINT_MARK_NONE);
    }
    if (next == hintMarks_) {
        return;
    }
    hintMarks_ = std::move(next);
    updateNode();
}

void GridNode::updateNode() {
    std::string text;
    // 10 becomes A and 12 becomes C; 0 leaves the text empty.
    if (gridNum_ >= 10) {
        text = std::string(1, static_cast<char>('A' + (gridNum_ - 10)));
    } else if (gridNum_ >= 1) {
        text = ZnTools::znIntToStr(gridNum_);
    }
    numLabel_->setString(text);
    numLabel_->setTextColor(isEditable_ ? entryColor_ : givenColor_);
    numLabel_->setTTFFont(isEditable_ ? kEntryFont : kFont);

    applyBackgroundColor();

    // The player's notes stay on the board in and out of note mode (a number covers them);
    // outside note mode a cell without notes shows its candidates.
    const std::vector<bool>* shown = nullptr;
    // A given cell shows neither notes nor candidates; shown stays null and its marks are hidden
    // unless a hint applies.
    if (isEditable_) {
        const bool hasNotes =
            std::find(noteFlags_.begin(), noteFlags_.end(), true) != noteFlags_.end();
        if ((isShowNoteNum_ || hasNotes) && gridNum_ == 0) {
            shown = &noteFlags_;
        } else if (showCandidates_ && !isShowNoteNum_) {
            shown = &candidateFlags_;
        }
    }
    // A hint replaces the notes and candidates entirely: a noted number without a hint mark is
    // hidden while it lasts. A number in the cell suppresses the hint marks, but they stay stored
    // and return if the cell is emptied.
    const bool hinted = !hintMarks_.empty() && gridNum_ == 0;
    const cw::Color4B noteColor = theme()->getGridNoteNumColor();
    for (size_t k = 0; k < markLabels_.size(); ++k) {
        if (hinted) {
            const int mark = hintMarks_[k];
            markShown_[k] = mark != HINT_MARK_NONE;
            markColors_[k] = mark == HINT_MARK_KEY    ? HINT_KEY_COLOR
                             : mark == HINT_MARK_LINK ? HINT_LINK_COLOR
                             : mark == HINT_MARK_GONE ? HINT_GONE_COLOR
                                                      : noteColor;
        } else {
            markShown_[k] = shown != nullptr && (*shown)[k];
            markColors_[k] = noteColor;
        }
        // In dot mode the digits stay hidden, yet shown state and colour are still recorded for
        // isMarkShown.
        markLabels_[k]->setVisible(markShown_[k] && !marksAsDots_);
        markLabels_[k]->setTextColor(markColors_[k]);
        if (marksAsDots_) {
            markDots_[k]->setVisible(markShown_[k]);
            markDots_[k]->setColor(
                cw::Color3B(markColors_[k].r, markColors_[k].g, markColors_[k].b));
        }
    }
}
