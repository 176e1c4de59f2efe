// One cell of the board: its number, answer, place, colour state and two sets of marks
// (the player's notes and the computed candidates), drawn as a tinted rounded square with
// the number in the middle and one small label per number of the board.
#pragma once

#include <map>
#include <vector>

#include "core/SudokuDefines.h"
#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace cw {
class Label;
class Scale9Sprite;
class Touch;
}  // namespace cw

// Background state of a cell.
enum GRID_COLOR_STATE {
    COLOR_STATE_NORMAL = 0,
    COLOR_STATE_SELECT = 1,
    COLOR_STATE_SAME_NUM = 2,
    COLOR_STATE_SAME_AREA = 3,
    COLOR_STATE_CONFLICT = 4,
};

// How a hint draws one number of a cell (GridNode::setHintMarks).
enum HINT_MARK {
    HINT_MARK_NONE = 0,
    HINT_MARK_KEY = 1,   // a candidate the step is made of
    HINT_MARK_LINK = 2,  // the step's second colour (the other side of a chain)
    HINT_MARK_GONE = 3,  // a candidate the step takes away
};

class GridNode : public cw::Node {
public:
    // A note or candidate digit's height on the screen, in pixels, at the least.
    static constexpr float MIN_MARK_PIXELS = 9.f;
    // A digit's ink of the bundled font, as shares of the font size.
    static constexpr float DIGIT_HEIGHT_OF_FONT = 0.7f;
    static constexpr float DIGIT_WIDTH_OF_FONT = 0.56f;
    // The colours of the hint marks.
    static const cw::Color4B HINT_KEY_COLOR;
    static const cw::Color4B HINT_LINK_COLOR;
    static const cw::Color4B HINT_GONE_COLOR;

    using GridMap = std::map<int, cw::RefPtr<GridNode>>;

    static cw::RefPtr<GridNode> create(float cellSize, SUDOKU_MODE mode);

    virtual bool initNode(float cellSize, SUDOKU_MODE mode);
    virtual int getGridNum() const { return gridNum_; }
    virtual int getGridIndex() const { return gridIndex_; }
    virtual void setGridIndex(int index) { gridIndex_ = index; }
    virtual int getGroupIndex() const { return groupIndex_; }
    virtual void setGroupIndex(int index) { groupIndex_ = index; }
    virtual int getGridX() const { return gridX_; }
    virtual void setGridX(int x) { gridX_ = x; }
    virtual int getGridY() const { return gridY_; }
    virtual void setGridY(int y) { gridY_ = y; }
    virtual GRID_COLOR_STATE getColorState() const { return colorState_; }
    virtual bool getIsEditable() const { return isEditable_; }
    virtual int getAnswerNum() const { return answerNum_; }
    virtual void setAnswerNum(int num) { answerNum_ = num; }
    virtual bool getIsShowPuzzle() const { return isShowPuzzle_; }

    // Each of these redraws when the value changes and does nothing otherwise.
    void setGridNum(int num);
    void setColorState(GRID_COLOR_STATE state);
    void setIsEditable(bool editable);
    void setIsShowPuzzle(bool show);
    void setShowCandidates(bool show);
    void setIsShowNoteNum(bool show);

    [[nodiscard]] bool getShowCandidates() const { return showCandidates_; }
    [[nodiscard]] bool getIsShowNoteNum() const { return isShowNoteNum_; }
    [[nodiscard]] SUDOKU_MODE getSudokuMode() const { return sudokuMode_; }
    [[nodiscard]] float getCellSize() const { return cellSize_; }
    [[nodiscard]] int getNumCount() const { return numCount_; }

    // Copies the note flags into out[0..n-1].
    void getNoteNumVisible(bool* out) const;
    // Numbers outside 1 to n are ignored.
    void setNoteNumVisible(int num, bool visible);
    [[nodiscard]] bool getNoteNum(int num) const;
    [[nodiscard]] bool getCandidate(int num) const;

    // Everything the cell draws, at once: its number, answer, editability, notes and
    // candidates (masks, bit k-1 for k; candidates only while they are shown).
    void showCell(int number, int answer, bool editable, unsigned notes, unsigned candidates);

    // A hint's marks, one HINT_MARK per number (index k-1 for k); while any is set, an open
    // cell shows the marked numbers in their colours instead of its notes or candidates.
    // Empty (or all none) clears them.
    void setHintMarks(const std::vector<int>& marks);
    [[nodiscard]] const std::vector<int>& getHintMarks() const { return hintMarks_; }

    // Whether a mark digit of MIN_MARK_PIXELS fits its slot in a cell of `cellSize` points
    // at the window's pixel scale; where not, the cells draw dots and the board's lens shows
    // the selected cell's marks.
    [[nodiscard]] static bool marksFit(float cellSize, SUDOKU_MODE mode);
    [[nodiscard]] bool getMarksAsDots() const { return marksAsDots_; }
    // Whether number k+1's mark is drawn now (note, candidate or hint mark), and its colour.
    [[nodiscard]] bool isMarkShown(size_t k, cw::Color4B* color = nullptr) const;

    // An empty cell with answer 0 counts as equal.
    [[nodiscard]] bool isNumEqualAnswer() const { return gridNum_ == answerNum_; }
    [[nodiscard]] bool isTouchOnGrid(const cw::Touch* touch) const;
    [[nodiscard]] bool isPointOnGrid(const cw::Vec2& worldPoint) const;

    // Flash and particle burst for a completed unit.
    void doRightNumAnimation();

    void updateNode();

    // Drawn parts, for inspection.
    [[nodiscard]] cw::Scale9Sprite* getBackground() const { return background_.get(); }
    [[nodiscard]] cw::Scale9Sprite* getFlash() const { return flash_.get(); }
    [[nodiscard]] cw::Label* getNumLabel() const { return numLabel_.get(); }
    [[nodiscard]] const std::vector<cw::RefPtr<cw::Label>>& getMarkLabels() const {
        return markLabels_;
    }
    // One dot per number, in the marks' places; only where marks are drawn as dots.
    [[nodiscard]] const std::vector<cw::RefPtr<cw::Sprite>>& getMarkDots() const {
        return markDots_;
    }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    GridNode() = default;
    ~GridNode() override = default;

private:
    void applyBackgroundColor();

    int gridNum_ = 0;
    int gridIndex_ = 0;
    int groupIndex_ = 0;
    int gridX_ = 0;
    int gridY_ = 0;
    GRID_COLOR_STATE colorState_ = COLOR_STATE_NORMAL;
    bool isEditable_ = true;
    int answerNum_ = 0;
    bool isShowPuzzle_ = false;
    SUDOKU_MODE sudokuMode_ = MODE_9X9;
    float cellSize_ = 0.f;
    int numCount_ = 9;
    bool showCandidates_ = false;
    bool isShowNoteNum_ = false;
    bool isFlashing_ = false;
    bool marksAsDots_ = false;
    std::vector<bool> noteFlags_;
    std::vector<bool> candidateFlags_;
    std::vector<int> hintMarks_;

    cw::RefPtr<cw::Scale9Sprite> background_;
    cw::RefPtr<cw::Scale9Sprite> flash_;
    cw::RefPtr<cw::Label> numLabel_;
    // Givens: the theme's number colour in the bold face; the player's entries: a colour of
    // their own in the regular face.
    cw::Color4B givenColor_;
    cw::Color4B entryColor_;
    std::vector<cw::RefPtr<cw::Label>> markLabels_;
    std::vector<cw::RefPtr<cw::Sprite>> markDots_;
    std::vector<bool> markShown_;
    std::vector<cw::Color4B> markColors_;
};
