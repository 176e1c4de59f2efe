// The selected cell's marks drawn large, for boards whose cells are too small for legible
// marks (they draw dots): a framed strip in the board's colours holding the marked numbers
// in their places, in the colours the cell gives them.
#pragma once

#include <vector>

#include "core/SudokuDefines.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace cw {
class Label;
class Scale9Sprite;
}  // namespace cw

class GridNode;

class NoteLens : public cw::Node {
public:
    static cw::RefPtr<NoteLens> create(SUDOKU_MODE mode);

    bool initLens(SUDOKU_MODE mode);
    // Fills as much of `frame` (in the parent's space) as its digits need, centred in it:
    // the numbers in one row or in the cell's grid of marks, whichever draws them larger.
    void place(const cw::Rect& frame);
    // The font size whose digits stand GridNode::MIN_MARK_PIXELS tall on the screen.
    [[nodiscard]] static float leastFont();
    // Shows `cell`'s marks; hidden for no cell, a cell with a number, or one without marks
    // outside note mode.
    void showCell(const GridNode* cell, bool noteMode);

    [[nodiscard]] const std::vector<cw::RefPtr<cw::Label>>& getMarkLabels() const { return marks_; }
    [[nodiscard]] int getColumns() const { return columns_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    NoteLens() = default;
    ~NoteLens() override = default;

private:
    int count_ = 0;
    int noteColumns_ = 1;
    int noteRows_ = 1;
    int columns_ = 1;
    cw::RefPtr<cw::Scale9Sprite> frame_;
    cw::RefPtr<cw::Scale9Sprite> paper_;
    std::vector<cw::RefPtr<cw::Label>> marks_;
};
