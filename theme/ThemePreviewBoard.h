// A corner of a board drawn in a theme that need not be the current one: givens, the
// player's entries, notes, the selection, a cell of the same number and a conflict, on the
// board's background. The theme editor repaints it after every colour change.
#pragma once

#include <array>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/ColorThemeData.h"

class ThemePreviewBoard : public cw::Node {
public:
    static constexpr int COLUMNS = 4;
    static constexpr int ROWS = 3;
    static constexpr int CELL_COUNT = COLUMNS * ROWS;

    enum class Look { NORMAL, SELECT, SAME_NUM, SAME_AREA, CONFLICT };
    struct Cell {
        int num;         // 0: empty
        bool given;      // else the player's entry
        Look look;       // background
        unsigned notes;  // bit k-1 for note k, on an empty cell
    };
    // Row by row from the top left.
    static const std::array<Cell, CELL_COUNT>& cells();

    // `width` wide; the height follows from the cells.
    static cw::RefPtr<ThemePreviewBoard> create(float width);
    bool initBoard(float width);

    void showTheme(const ColorThemeData& theme);

    [[nodiscard]] cw::Scale9Sprite* getBackground() const { return background_.get(); }
    [[nodiscard]] cw::Scale9Sprite* getCellBackground(int cell) const;
    [[nodiscard]] cw::Label* getDigit(int cell) const;
    // The label of note `num` (1..9) of a cell; null where the cell has no such note.
    [[nodiscard]] cw::Label* getNote(int cell, int num) const;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ThemePreviewBoard() = default;
    ~ThemePreviewBoard() override = default;

private:
    cw::RefPtr<cw::Scale9Sprite> background_;
    std::array<cw::RefPtr<cw::Scale9Sprite>, CELL_COUNT> cellBacks_;
    std::array<cw::RefPtr<cw::Label>, CELL_COUNT> digits_;
    std::array<std::array<cw::RefPtr<cw::Label>, 9>, CELL_COUNT> notes_;
};
