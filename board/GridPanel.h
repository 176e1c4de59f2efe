// The board's drawing: a square node that builds and owns the n x n cells and draws the
// BoardState it is given (numbers, notes, candidates, conflicts and wrong numbers by the
// options), the selection and its highlights, hints and unit frames, and the completion
// animation. It changes no state; listeners hear 65282 when the selection or the state
// drawn changes.
//
// Every walk over all cells goes from the highest index down to 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "board/GridNode.h"
#include "board/HintLines.h"
#include "board/NoteLens.h"
#include "core/BoardState.h"
#include "core/HintChain.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "data/BoardOptions.h"
#include "data/ListenerList.h"
#include "data/ZnDataChangeListener.h"
#include "engine/base/Color3B.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace cw {
class LayerColor;
class Scale9Sprite;
class Touch;
}  // namespace cw

class GridPanel : public cw::Node {
public:
    // A panel of side `size` (points) for the board size `mode`.
    static cw::RefPtr<GridPanel> create(float size, SUDOKU_MODE mode);

    virtual bool initPanel(float size, SUDOKU_MODE mode);
    virtual int getSelectedGridIndex() const { return selectedGridIndex_; }
    // Sends 65282 to every listener in the order of registration.
    virtual void dataChanged();
    // The options the board draws by; all off until set.
    [[nodiscard]] const BoardOptions& getOptions() const { return options_; }

    // --- the state drawn ---
    // Draws the board's numbers, givens, notes and candidates, and marks conflicts and
    // wrong numbers (by the options); the selection stays. With `feedback` a number that
    // became its answer plays the entry sound.
    void showState(const BoardState& state, bool feedback = false);
    [[nodiscard]] const BoardState& getState() const { return state_; }
    // Solver display: the cells with `typed` set in the given colour, the others in the
    // entry colour; an empty list turns it off.
    void showPuzzleView(const std::vector<bool>& typed);

    // --- cells and selection ---
    [[nodiscard]] GridNode* getGridNode(int index) const;
    [[nodiscard]] int getGridCount() const { return static_cast<int>(cells_.size()); }
    [[nodiscard]] const GridNode::GridMap& getGridNodes() const { return cells_; }
    // Draws the selection (and its same-number and same-area highlights); -1 for none.
    void selectGridNode(int index);
    // The cell under the touch, -1 outside the board or in a gap.
    [[nodiscard]] int getTouchGridIndex(const cw::Touch* touch) const;
    [[nodiscard]] int getTouchGridIndex(const cw::Vec2& worldPoint) const;

    // --- notes ---
    void updateNoteState(bool on);
    [[nodiscard]] bool getIsNoteState() const { return isNoteState_; }
    // Where the cells draw their marks as dots, the lens shows the selected cell's marks
    // in the first of `frames` (in the parent's space, beside the board) that holds it, or
    // else over the board's edge away from the selection. Null where the marks fit.
    [[nodiscard]] NoteLens* getNoteLens() const { return lens_.get(); }
    void setLensFrames(const std::vector<cw::Rect>& frames);

    // --- options and life cycle ---
    // Takes the options and draws the state by them again.
    void setOptions(const BoardOptions& options);
    // Calls the listener with 65282 at once, then keeps it (retained) until removed.
    void addAListener(ZnDataChangeListener* listener);
    void removeAListener(ZnDataChangeListener* listener);

    // --- highlights, hints, frames, animation ---
    void updateSelectGridColorState();
    void showGridHints(int index, int type);
    // A hint over any units and cells: the units raised above the dim overlay and framed in
    // yellow, the cells raised and framed, and each cell of `marks` given those hint marks
    // (GridNode::setHintMarks). Replaces the hint on display.
    void showHintView(const std::vector<int>& units, const std::vector<int>& cells,
                      const std::map<int, std::vector<int>>& marks);
    // Draws a chain's links between the candidates they join, a ring round each start, and
    // a cross over each candidate in `gone`, over the hint view; replaces what was drawn.
    void showHintLinks(const std::vector<HintChain::Link>& links,
                       const std::vector<std::pair<int, int>>& gone);
    // Where a candidate's digit sits, in the space of the board's background (the middle of
    // the cell for a number out of range).
    [[nodiscard]] cw::Vec2 getCandidatePosition(int cell, int number) const;
    [[nodiscard]] HintLines* getHintLines() const { return hintLines_.get(); }
    // Takes every hint mark off: raised cells, overlay, frames, cell marks and lines.
    void hideGridHints();
    void showRowBorder(int y, const cw::Color3B& color);
    void showLineBorder(int x, const cw::Color3B& color);
    void showGroupBorder(int group, const cw::Color3B& color);
    void hideRowBorder();
    void hideLineBorder();
    void hideGroupBorder();
    void outStandRow(int y);
    void outStandLine(int x);
    void outStandGroup(int group);
    void cancelOutStand();
    [[nodiscard]] float getRowPosY(int y) const;
    [[nodiscard]] float getLinePosX(int x) const;
    [[nodiscard]] cw::Vec2 getGroupCenterPos(int group) const;
    // Completion check for the cell just filled: animates its line, else its row, else its
    // group, when that unit holds its answer everywhere.
    void showAnimation(int index);

    // --- shape and drawn parts ---
    [[nodiscard]] SUDOKU_MODE getSudokuMode() const { return sudokuMode_; }
    [[nodiscard]] int getSide() const { return side_; }
    [[nodiscard]] float getPanelSize() const { return size_; }
    [[nodiscard]] float getCellSize() const { return cellSize_; }
    [[nodiscard]] float getGapX() const { return gapX_; }
    [[nodiscard]] float getGapY() const { return gapY_; }
    [[nodiscard]] float getGroupWidth() const { return groupWidth_; }
    [[nodiscard]] float getGroupHeight() const { return groupHeight_; }
    [[nodiscard]] cw::Scale9Sprite* getBackground() const { return background_.get(); }
    [[nodiscard]] cw::LayerColor* getOverlay() const { return overlay_.get(); }
    [[nodiscard]] cw::Scale9Sprite* getRowBorder() const { return rowBorder_.get(); }
    [[nodiscard]] cw::Scale9Sprite* getLineBorder() const { return lineBorder_.get(); }
    [[nodiscard]] cw::Scale9Sprite* getGroupBorder() const { return groupBorder_.get(); }
    // The frames of showHintView, shown ones first.
    [[nodiscard]] const std::vector<cw::RefPtr<cw::Scale9Sprite>>& getHintFrames() const {
        return hintFrames_;
    }
    [[nodiscard]] cw::Scale9Sprite* getCellFrame() const { return cellFrame_.get(); }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    GridPanel() = default;
    ~GridPanel() override = default;

private:
    // Selection, same-number and same-area states back to normal (conflicts stay).
    void clearHighlightStates();
    // Conflict and wrong-number marks, then the selection's highlights.
    void markCells();
    void raiseCells(SudokuShape::UnitKind kind, int unit);
    void refreshLens();

    SUDOKU_MODE sudokuMode_ = MODE_9X9;
    // The board's rows, lines, groups and peers (one of the shapes that live for the process).
    const SudokuShape* shape_ = nullptr;
    int side_ = 0;
    int groupCellsX_ = 0;  // group width in cells
    int groupCellsY_ = 0;  // group height in cells
    int groupsAcross_ = 0;
    int groupsDown_ = 0;
    float size_ = 0.f;
    float gapX_ = 0.f;
    float gapY_ = 0.f;
    float groupWidth_ = 0.f;
    float groupHeight_ = 0.f;
    float cellSize_ = 0.f;

    BoardState state_;
    std::vector<bool> puzzleView_;  // the typed cells, while the solver shows an answer
    int selectedGridIndex_ = -1;
    GridNode::GridMap cells_;
    ListenerList<ZnDataChangeListener> listeners_;
    bool isNoteState_ = false;
    BoardOptions options_;

    cw::RefPtr<cw::Scale9Sprite> background_;
    cw::RefPtr<cw::LayerColor> overlay_;
    cw::RefPtr<cw::Scale9Sprite> rowBorder_;
    cw::RefPtr<cw::Scale9Sprite> lineBorder_;
    cw::RefPtr<cw::Scale9Sprite> groupBorder_;
    cw::RefPtr<cw::Scale9Sprite> cellFrame_;
    std::vector<cw::RefPtr<cw::Scale9Sprite>> hintFrames_;
    cw::RefPtr<HintLines> hintLines_;
    size_t hintFramesShown_ = 0;
    cw::RefPtr<NoteLens> lens_;
    std::vector<cw::Rect> lensFrames_;
};
