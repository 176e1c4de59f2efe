/*
 * Lays out a fixed sample board of four columns by three rows and recolours it on demand.
 * initBoard walks the constant cell table once and creates the background, digits and notes
 * without colours; showTheme walks the same table and colours the nodes stored under the same
 * indices. showTheme uses the backgrounds and digits without a null check, so it needs a board
 * whose initBoard succeeded, as create ensures.
 */
#include "theme/ThemePreviewBoard.h"

#include <string>

#include "engine/base/Log.h"

namespace {

// The board's own frame and faces: bold givens, regular entries.
const char* const kGivenFont = "fonts/font_fzcyt.otf";
const char* const kEntryFont = "fonts/font_digits.otf";
const char* const kCellFrame = "round_corner.png";

// Sets bit n-1 for each number, so {1, 5, 8} gives 1 + 16 + 128 = 145. The numbers must lie in
// 1..9: initBoard reads just those nine bits, and a 0 would shift by -1, which is undefined.
constexpr unsigned notesOf(std::initializer_list<int> nums) {
    unsigned bits = 0;
    for (int n : nums) {
        bits |= 1u << (n - 1);
    }
    return bits;
}

}  // namespace

const std::array<ThemePreviewBoard::Cell, ThemePreviewBoard::CELL_COUNT>&
ThemePreviewBoard::cells() {
    // The selected entry 3 lights its box (the first three columns) and its row; the entry
    // 5 clashes with the given 5 of the same box; the 3 in the next box shares its number.
    using L = Look;
    // Built on the first call and shared by every board. Index = row * COLUMNS + column, so the
    // given 9 at index 4 starts the second row; initBoard and showTheme both rely on this order.
    static const std::array<Cell, CELL_COUNT> table = {{
        {5, true, L::CONFLICT, 0},
        {3, false, L::SELECT, 0},
        {0, false, L::SAME_AREA, notesOf({1, 5, 8})},
        {7, true, L::SAME_AREA, 0},
        {9, true, L::SAME_AREA, 0},
        {0, false, L::SAME_AREA, notesOf({2, 6})},
        {5, false, L::CONFLICT, 0},
        {1, true, L::NORMAL, 0},
        {2, false, L::SAME_AREA, 0},
        {6, true, L::SAME_AREA, 0},
        {8, true, L::SAME_AREA, 0},
        {3, false, L::SAME_NUM, 0},
    }};
    return table;
}

// Null when a sprite or label could not be made; the half-built board is then released with its
// reference.
cw::RefPtr<ThemePreviewBoard> ThemePreviewBoard::create(float width) {
    auto board = cw::makeRef<ThemePreviewBoard>();
    if (!board->initBoard(width)) {
        return {};
    }
    return board;
}

bool ThemePreviewBoard::initBoard(float width) {
    if (!cw::Node::init()) {
        return false;
    }
    const float pad = 0.02f * width;
    const float gap = 0.01f * width;
    // The width holds two pads, four cells, three gaps and one more gap for the box border. For a
    // width of 100 the pad is 2, the gap 1 and the cell (100 - 4 - 3 - 1) / 4 = 23.
    const float cell =
        (width - 2.f * pad - static_cast<float>(COLUMNS - 1) * gap - gap /* box border */) /
        static_cast<float>(COLUMNS);
    // No border gap here, as all three rows belong to the same boxes: a width of 100 gives 4 + 69
    // + 2 = 75.
    const float height =
        2.f * pad + static_cast<float>(ROWS) * cell + static_cast<float>(ROWS - 1) * gap;
    setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    setContentSize(cw::Size(width, height));

    background_ = cw::Scale9Sprite::createWithSpriteFrameName(kCellFrame);
    if (!background_) {
        cw::logWarning("ThemePreviewBoard: missing sprite frame %s", kCellFrame);
        return false;
    }
    background_->setPreferredSize(cw::Size(width, height));
    background_->setPosition(0.5f * width, 0.5f * height);
    addChild(background_);

    for (int i = 0; i < CELL_COUNT; ++i) {
        const int col = i % COLUMNS;
        const int row = i / COLUMNS;
        // A wider gap after the third column: the border of the box.
        const float x =
            pad + static_cast<float>(col) * (cell + gap) + (col >= 3 ? gap : 0.f) + 0.5f * cell;
        // Row 0 is at the top while y grows upwards, hence the subtraction. At width 100 the row
        // centres are 61.5, 37.5 and 13.5.
        const float y = height - pad - static_cast<float>(row) * (cell + gap) - 0.5f * cell;
        cw::RefPtr<cw::Scale9Sprite> back = cw::Scale9Sprite::createWithSpriteFrameName(kCellFrame);
        const Cell& c = cells()[static_cast<size_t>(i)];
        // An empty cell also gets a label, with no text, so that digits_ has no null entry after a
        // successful build.
        cw::RefPtr<cw::Label> digit =
            cw::Label::createWithTTF(c.num > 0 ? std::to_string(c.num) : std::string(),
                                     c.given ? kGivenFont : kEntryFont, 0.65f * cell);
        if (!back || !digit) {
            return false;
        }
        back->setPreferredSize(cw::Size(cell, cell));
        back->setPosition(x, y);
        addChild(back);
        digit->setPosition(x, y);
        addChild(digit, 1);
        cellBacks_[static_cast<size_t>(i)] = back;
        digits_[static_cast<size_t>(i)] = digit;
        for (int n = 1; n <= 9; ++n) {
            // A note that is not in the mask leaves its slot in notes_ null; showTheme and getNote
            // count on that.
            if ((c.notes & (1u << (n - 1))) == 0) {
                continue;
            }
            cw::RefPtr<cw::Label> note =
                cw::Label::createWithTTF(std::to_string(n), kGivenFont, 0.38f * cell);
            if (!note) {
                return false;
            }
            const float third = cell / 3.f;
            // Notes stand in a 3 by 3 grid around the cell's centre, 1 at the top left. Note 8
            // gives column offset 0 and row offset 1, so it sits a third of a cell below the
            // centre.
            note->setPosition(x + static_cast<float>((n - 1) % 3 - 1) * third,
                              y - static_cast<float>((n - 1) / 3 - 1) * third);
            addChild(note, 1);
            notes_[static_cast<size_t>(i)][static_cast<size_t>(n - 1)] = note;
        }
    }
    return true;
}

// Can be called any number of times: each colour is set anew from the theme and the table, so
// nothing of the previous theme remains.
void ThemePreviewBoard::showTheme(const ColorThemeData& theme) {
    background_->setColor(theme.getGridPanelBgColor());
    const cw::Color4B given = theme.getGridNumFontColor();
    const cw::Color4B entry = theme.getGridEntryFontColor();
    const cw::Color4B outline = theme.getGridNumOutlineColor();
    const cw::Color4B note = theme.getGridNoteNumColor();
    for (int i = 0; i < CELL_COUNT; ++i) {
        const size_t k = static_cast<size_t>(i);
        const Cell& c = cells()[k];
        cw::Color3B back = theme.getGridNormalColor();
        switch (c.look) {
            case Look::NORMAL:
                break;
            case Look::SELECT:
                back = theme.getGridSelectColor();
                break;
            case Look::SAME_NUM:
                back = theme.getGridSameNumColor();
                break;
            case Look::SAME_AREA:
                back = theme.getGridSameAreaColor();
                break;
            case Look::CONFLICT:
                // As on the board: a clashing given in the conflict colour, an entry in red.
                back = c.given ? theme.getGridConflictColor() : theme.getGridErrorColor();
                break;
        }
        cellBacks_[k]->setColor(back);
        digits_[k]->setTextColor(c.given ? given : entry);
        // The outline colour belongs to the theme too, so it is set again on each call. Notes get
        // no outline.
        digits_[k]->enableOutline(outline, 2.f);
        for (const cw::RefPtr<cw::Label>& n : notes_[k]) {
            if (n) {
                n->setTextColor(note);
            }
        }
    }
}

cw::Scale9Sprite* ThemePreviewBoard::getCellBackground(int cell) const {
    // The range test comes before the cast, since -1 as size_t would become a huge index.
    return cell >= 0 && cell < CELL_COUNT ? cellBacks_[static_cast<size_t>(cell)].get() : nullptr;
}

cw::Label* ThemePreviewBoard::getDigit(int cell) const {
    return cell >= 0 && cell < CELL_COUNT ? digits_[static_cast<size_t>(cell)].get() : nullptr;
}

cw::Label* ThemePreviewBoard::getNote(int cell, int num) const {
    if (cell < 0 || cell >= CELL_COUNT || num < 1 || num > 9) {
        return nullptr;
    }
    return notes_[static_cast<size_t>(cell)][static_cast<size_t>(num - 1)].get();
}
