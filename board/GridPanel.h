// The board: a square node that builds and owns the n x n cells, keeps the selection, loads
// a puzzle from a sudoku data string and writes it back, applies the rules (conflicts,
// wrong answers, candidates, note removal, counts), colours the highlights, shows hints and
// unit frames, and plays the completion animation. Listeners hear 65282 when the selection
// or the selected cell's notes change.
//
// Every walk over all cells goes from the highest index down to 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "board/GridNode.h"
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
    // The options the board draws and plays by; all off until set.
    [[nodiscard]] const BoardOptions& getOptions() const { return options_; }

    // --- data strings ---
    // "serial#grid#answer[#mask]"; an empty string changes nothing.
    void setSudokuData(const std::string& data);
    // "0#grid#answer#mask" of the current cells.
    [[nodiscard]] std::string getSudokuData() const;
    // The grid field alone.
    [[nodiscard]] std::string getPuzzleStr() const;
    // A finished board in puzzle display; texts of the wrong length change nothing.
    void showSudoku(const std::string& grid, const std::string& mask);

    // --- cells and selection ---
    [[nodiscard]] GridNode* getGridNode(int index) const;
    [[nodiscard]] int getGridCount() const { return static_cast<int>(cells_.size()); }
    [[nodiscard]] const GridNode::GridMap& getGridNodes() const { return cells_; }
    void selectGridNode(int index);
    void defaultSelect();
    // The cell under the touch, -1 outside the board or in a gap.
    [[nodiscard]] int getTouchGridIndex(const cw::Touch* touch) const;
    [[nodiscard]] int getTouchGridIndex(const cw::Vec2& worldPoint) const;

    // --- rules ---
    void setGridNum(int index, int num, bool notify);
    void setGridAnswerNum(int index, int num);
    void setGridEditable(int index, bool editable);
    void setGridShowPuzzle(int index, bool show);
    void setGridColorState(int index, GRID_COLOR_STATE state);
    void checkConfilict();
    [[nodiscard]] bool isGridConfilict(int index) const;
    [[nodiscard]] bool isExistConfilictNum() const;
    [[nodiscard]] bool isErrorNum(int index) const;
    void checkAnswer();
    [[nodiscard]] bool isPuzzleSolved() const;
    [[nodiscard]] bool isDataChanged() const;
    // out[k] = copies of k+1 still to place (n entries; negative when over-placed).
    void getEveryNumCount(int* out) const;
    // Numbers ruling out entries for the cell (index < 0: the selected one).
    [[nodiscard]] std::vector<int> getFilterNum(int index) const;
    // Every number in the cell's row, column and group, other cells only (index < 0: the
    // selected one), each once, ascending.
    [[nodiscard]] std::vector<int> getPeerNums(int index) const;
    void updateCandidates();

    // --- notes ---
    void updateNoteState(bool on);
    [[nodiscard]] bool getIsNoteState() const { return isNoteState_; }
    void getSelectGridNoteNumVisible(bool* out) const;
    void setSelectGridNoteNumVisible(int num, bool visible);
    void setGridNoteNumVisible(int index, int num, bool visible);

    // --- options and life cycle ---
    // Takes the options and marks the cells by them again.
    void setOptions(const BoardOptions& options);
    void resetPanelData();
    void clearAllData();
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
    // Takes every hint mark off: raised cells, overlay, frames and cell marks.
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
    // Bit k-1 for every number k in the cell's units, its own included.
    [[nodiscard]] unsigned seenNumbers(int index) const;
    [[nodiscard]] int numberAt(int index) const;
    // Selection, same-number and same-area states back to normal (conflicts stay).
    void clearHighlightStates();
    void markWrongAnswers();
    void raiseCells(SudokuShape::UnitKind kind, int unit);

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
    size_t hintFramesShown_ = 0;
};
