/*
 * Checks one board cell on its own: its number text, tint, small marks, completion effect and
 * touch area. Most tests take a cell of side 100 from cell(), change it through its setters or
 * showCell(), then read the labels, colours and visibility it ends up with. Time passes only
 * through step(), so the effect can be examined at chosen moments. Expected colours come from
 * theme() and are not written out as values.
 */
#include <utility>

#include "GridTestFixture.h"
#include "board/GridNode.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"

namespace {

class GridNodeTest : public GridTestFixture {
protected:
    // A cell placed in the scene (so that its actions run) at column x, row y, group g.
    cw::RefPtr<GridNode> cell(SUDOKU_MODE mode = MODE_9X9, int x = 0, int y = 0, int g = 0) {
        // Side 100 makes positions inside the cell easy to read: a fraction of 0.25 is 25 units.
        auto node = GridNode::create(100.f, mode);
        node->setGridX(x);
        node->setGridY(y);
        node->setGroupIndex(g);
        node->setPosition(300.f, 300.f);
        scene->addChild(node);
        return node;
    }

    // Collects the digits whose mark labels are visible, in rising order. Label k stands for digit
    // k + 1, so visible labels 0 and 2 give {1, 3}.
    static std::vector<int> shownMarks(const GridNode& node) {
        std::vector<int> shown;
        for (size_t k = 0; k < node.getMarkLabels().size(); ++k) {
            if (node.getMarkLabels()[k]->isVisible()) {
                shown.push_back(static_cast<int>(k) + 1);
            }
        }
        return shown;
    }
};

// The size and digit count are checked on a cell that was only constructed, so they must come from
// its member defaults; the rest needs the labels and sprites that create() builds.
TEST_F(GridNodeTest, FreshCellIsAnEmptyEditableNineByNineCell) {
    auto node = cw::makeRef<GridNode>();  // constructed, not built
    EXPECT_EQ(node->getSudokuMode(), MODE_9X9);
    EXPECT_EQ(node->getNumCount(), 9);
    auto built = cell();
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->getIsEditable());
    EXPECT_EQ(built->getGridNum(), 0);
    EXPECT_EQ(built->getColorState(), COLOR_STATE_NORMAL);
    EXPECT_EQ(built->getNumLabel()->getString(), "");
    EXPECT_TRUE(shownMarks(*built).empty());
    EXPECT_EQ(built->getBackground()->getColor(), theme()->getGridNormalColor());
    EXPECT_FALSE(built->getFlash()->isVisible());
}

// Compares every mark's position with a table of slot centres, with y growing upwards. On a 12x12
// cell the mark for 6 (index 5) is second in the middle row, at (0.375, 0.5), which is (37.5, 50)
// in a cell of side 100.
TEST_F(GridNodeTest, MarkLayoutsRunLeftToRightTopRowFirst) {
    // Each mark in the middle of its slot.
    constexpr float kSixth = 1.f / 6.f;
    constexpr float kFiveSixths = 5.f / 6.f;
    struct Case {
        SUDOKU_MODE mode;
        std::vector<std::pair<float, float>> positions;  // fractions of the cell
    };
    const Case cases[] = {
        {MODE_4X4, {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}}},
        {MODE_6X6,
         {{kSixth, 0.75f},
          {0.5f, 0.75f},
          {kFiveSixths, 0.75f},
          {kSixth, 0.25f},
          {0.5f, 0.25f},
          {kFiveSixths, 0.25f}}},
        {MODE_9X9,
         {{kSixth, kFiveSixths},
          {0.5f, kFiveSixths},
          {kFiveSixths, kFiveSixths},
          {kSixth, 0.5f},
          {0.5f, 0.5f},
          {kFiveSixths, 0.5f},
          {kSixth, kSixth},
          {0.5f, kSixth},
          {kFiveSixths, kSixth}}},
        {MODE_12X12,
         {{0.125f, kFiveSixths},
          {0.375f, kFiveSixths},
          {0.625f, kFiveSixths},
          {0.875f, kFiveSixths},
          {0.125f, 0.5f},
          {0.375f, 0.5f},
          {0.625f, 0.5f},
          {0.875f, 0.5f},
          {0.125f, kSixth},
          {0.375f, kSixth},
          {0.625f, kSixth},
          {0.875f, kSixth}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto node = cell(c.mode);
        const auto& marks = node->getMarkLabels();
        // Must stop the test on a mismatch, since the loop below indexes the table with the marks'
        // count.
        ASSERT_EQ(marks.size(), c.positions.size());
        for (size_t k = 0; k < marks.size(); ++k) {
            EXPECT_EQ(marks[k]->getString(), SudokuUtils::convertSudokuNumToStr(int(k) + 1));
            // The positions below are relative to the background, so the marks have to be its
            // direct children.
            EXPECT_EQ(marks[k]->getParent(), node->getBackground());
            EXPECT_NEAR(marks[k]->getPositionX(), c.positions[k].first * 100.f, 1e-3);
            EXPECT_NEAR(marks[k]->getPositionY(), c.positions[k].second * 100.f, 1e-3);
        }
    }
}

// Measures the marks' real boxes at the cell sizes of phone and tablet boards. Width is checked
// against the mark's own column, height by the digit's ink and midline, with half a unit of
// tolerance at the column and cell edges.
TEST_F(GridNodeTest, MarksStayInsideTheCellAndTheirColumn) {
    struct Case {
        SUDOKU_MODE mode;
        int columns;
        int rows;
        float share;  // cell side as a share of the window width (phone and tablet boards)
        bool tablet;
    };
    // The share is the board's part of the window width divided by the cells in a row: 0.96 / 12
    // gives 0.08 of the width for one cell.
    const Case cases[] = {
        {MODE_12X12, 4, 3, 0.96f / 12.f, false}, {MODE_12X12, 4, 3, 0.78f / 12.f, true},
        {MODE_9X9, 3, 3, 0.96f / 9.f, false},    {MODE_9X9, 3, 3, 0.78f / 9.f, true},
        {MODE_6X6, 3, 2, 0.96f / 6.f, false},    {MODE_4X4, 2, 2, 0.78f / 4.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.share));
        // Marks keep a least size in pixels: each board on the window it is made for.
        director->setFrameSize(c.tablet ? 768 : 540, c.tablet ? 1024 : 1170);
        // Read after setFrameSize() in each round, so that the cell side belongs to this case's
        // window.
        const float win = cw::Director::getInstance()->getVisibleSize().width;
        const float side = c.share * win;
        auto node = GridNode::create(side, c.mode);
        ASSERT_TRUE(node);
        const float slotW = side / static_cast<float>(c.columns);
        const float slotH = side / static_cast<float>(c.rows);
        const auto& marks = node->getMarkLabels();
        for (size_t k = 0; k < marks.size(); ++k) {
            const float col = static_cast<float>(static_cast<int>(k) % c.columns);
            // Rows count from the bottom here while marks run from the top. With 4 columns and 3
            // rows, k = 5 gives column 1 and row 3 - 1 - 1 = 1; k = 0 gives row 2, the top one.
            const float row = static_cast<float>(c.rows - 1 - static_cast<int>(k) / c.columns);
            const cw::Rect box = marks[k]->getBoundingBox();
            EXPECT_GE(box.getMinX(), col * slotW - 0.5f) << k;
            EXPECT_LE(box.getMaxX(), (col + 1.f) * slotW + 0.5f) << k;
            // Line boxes may reach past the slot and the cell; the digit's ink stays inside.
            const float ink = 0.5f * GridNode::DIGIT_HEIGHT_OF_FONT * marks[k]->getFontSize();
            EXPECT_GE(box.getMidY() - ink, -0.5f) << k;
            EXPECT_LE(box.getMidY() + ink, side + 0.5f) << k;
            // The midline gets no tolerance: a mark may be tall, but its centre has to lie in its
            // own row.
            EXPECT_GE(box.getMidY(), row * slotH) << k;
            EXPECT_LE(box.getMidY(), (row + 1.f) * slotH) << k;
        }
    }
}

// Zero and negative numbers show as an empty cell, and 10 to 12 as the single letters A to C. One
// cell takes all the numbers in turn, so each text must also replace the one before.
TEST_F(GridNodeTest, NumberTextAndCentring) {
    auto node = cell(MODE_12X12);
    const std::pair<int, const char*> cases[] = {{0, ""},   {-3, ""},  {1, "1"}, {9, "9"},
                                                 {10, "A"}, {11, "B"}, {12, "C"}};
    for (const auto& [num, text] : cases) {
        node->setGridNum(num);
        EXPECT_EQ(node->getNumLabel()->getString(), text) << num;
    }
    // Half of side 100 both ways, checked with the last text, "C", still in place.
    EXPECT_EQ(node->getNumLabel()->getPosition(), cw::Vec2(50.f, 50.f));
    EXPECT_EQ(node->getNumLabel()->getAnchorPoint(), cw::Vec2::ANCHOR_MIDDLE);
}

// Outside puzzle display the state picks the tint, and editability matters only for a conflict:
// the error colour for an editable cell, the conflict colour for a given. In puzzle display the
// state no longer counts and editability alone decides.
TEST_F(GridNodeTest, BackgroundColourByStateEditabilityAndPuzzleDisplay) {
    ColorThemeData* t = theme();
    struct Case {
        GRID_COLOR_STATE state;
        bool editable;
        bool puzzle;
        cw::Color3B expected;
    };
    const Case cases[] = {
        {COLOR_STATE_NORMAL, true, false, t->getGridNormalColor()},
        {COLOR_STATE_SELECT, true, false, t->getGridSelectColor()},
        {COLOR_STATE_SAME_NUM, false, false, t->getGridSameNumColor()},
        {COLOR_STATE_SAME_AREA, true, false, t->getGridSameAreaColor()},
        {COLOR_STATE_CONFLICT, true, false, t->getGridErrorColor()},
        {COLOR_STATE_CONFLICT, false, false, t->getGridConflictColor()},
        {COLOR_STATE_CONFLICT, true, true, t->getGridEditColor()},
        {COLOR_STATE_SELECT, false, true, t->getGridUneditColor()},
    };
    for (const Case& c : cases) {
        // A new cell for each case, so no tint or flag carries over from the previous one.
        auto node = cell();
        node->setIsEditable(c.editable);
        node->setColorState(c.state);
        node->setIsShowPuzzle(c.puzzle);
        EXPECT_EQ(node->getBackground()->getColor(), c.expected)
            << c.state << " " << c.editable << " " << c.puzzle;
    }
    // A state above 4 leaves the tint as it was.
    auto node = cell();
    // Sets a tint other than the normal one first, so that a reset to normal by the unknown state
    // would be noticed.
    node->setColorState(COLOR_STATE_SAME_NUM);
    node->setColorState(static_cast<GRID_COLOR_STATE>(7));
    EXPECT_EQ(node->getBackground()->getColor(), t->getGridSameNumColor());
}

TEST_F(GridNodeTest, NotesWinOverCandidatesAndGivensShowNoMarks) {
    auto a = cell(MODE_4X4, 0, 0, 0);
    a->setShowCandidates(true);
    // Bit n - 1 of the last mask stands for digit n: 0b1101 has bits 0, 2 and 3 set, hence
    // candidates 1, 3 and 4.
    a->showCell(0, 0, true, 0, 0b1101);  // a 2 in one of its units
    EXPECT_EQ(shownMarks(*a), (std::vector<int>{1, 3, 4}));

    a->setNoteNumVisible(3, true);
    a->setNoteNumVisible(0, true);  // out of range: ignored
    // Also out of range, as a 4x4 cell has digits 1 to 4 only.
    a->setNoteNumVisible(5, true);
    a->setIsShowNoteNum(true);
    EXPECT_EQ(shownMarks(*a), (std::vector<int>{3}));
    // Filled with true beforehand, so the false results below prove that the call writes every
    // entry. Entry 2 belongs to digit 3.
    bool notes[4] = {true, true, true, true};
    a->getNoteNumVisible(notes);
    EXPECT_FALSE(notes[0] || notes[1] || notes[3]);
    EXPECT_TRUE(notes[2]);
    // Notes stay shown outside note mode; a number covers them; without notes the
    // candidates come back.
    a->setIsShowNoteNum(false);
    EXPECT_EQ(shownMarks(*a), (std::vector<int>{3}));
    a->setIsShowNoteNum(true);
    a->setGridNum(2);
    EXPECT_TRUE(shownMarks(*a).empty());
    a->setGridNum(0);
    a->setIsShowNoteNum(false);
    a->setNoteNumVisible(3, false);
    EXPECT_EQ(shownMarks(*a), (std::vector<int>{1, 3, 4}));
    // Gives the cell a note again, so the part below has something to hide.
    a->setNoteNumVisible(3, true);

    // A given keeps its flags but shows none of them.
    a->setIsShowNoteNum(true);
    a->setIsEditable(false);
    EXPECT_TRUE(shownMarks(*a).empty());
    a->setIsEditable(true);
    EXPECT_EQ(shownMarks(*a), (std::vector<int>{3}));
}

// The arguments of showCell() are the number, the answer, the editable flag, the note mask and the
// candidate mask. The note mask 0b0101 means digits 1 and 3, the candidate mask 0b1000 digit 4.
TEST_F(GridNodeTest, ShowCellDrawsWhatItIsGiven) {
    auto a = cell(MODE_4X4, 0, 0, 0);
    a->showCell(2, 1, true, 0b0101, 0b1000);
    EXPECT_EQ(a->getGridNum(), 2);
    EXPECT_EQ(a->getAnswerNum(), 1);
    EXPECT_TRUE(a->getNoteNum(1));
    EXPECT_TRUE(a->getNoteNum(3));
    // Candidates only while they are shown.
    EXPECT_FALSE(a->getCandidate(4));
    a->setShowCandidates(true);
    // Number 0 and an empty note mask are needed here: a number would cover the marks, and the
    // earlier notes 1 and 3 would win over candidate 4.
    a->showCell(0, 1, true, 0, 0b1000);
    EXPECT_TRUE(a->getCandidate(4));
    EXPECT_EQ(shownMarks(*a), (std::vector<int>{4}));
    // A given shows its number and no marks.
    a->showCell(3, 3, false, 0b0001, 0);
    EXPECT_FALSE(a->getIsEditable());
    EXPECT_TRUE(shownMarks(*a).empty());
}

// Runs many changes over one cell and expects the same label objects and the same child count at
// the end, so updates may only switch visibility.
TEST_F(GridNodeTest, MarkLabelsAreBuiltOnceAndOnlyShownOrHidden) {
    auto node = cell(MODE_12X12);
    // A copy of the list, not a reference, so it still holds the first labels if the cell were to
    // replace its own.
    const auto before = node->getMarkLabels();
    const size_t children = node->getBackground()->getChildrenCount();
    node->setIsShowNoteNum(true);
    for (int round = 0; round < 3; ++round) {
        for (int k = 1; k <= 12; ++k) {
            // Rounds 0 and 2 set all twelve notes and round 1 clears them, so each label is
            // switched both ways.
            node->setNoteNumVisible(k, round % 2 == 0);
        }
        node->setGridNum(round + 1);
        node->showCell(0, 0, true, 0, 0);
    }
    EXPECT_EQ(node->getMarkLabels(), before);
    EXPECT_EQ(node->getBackground()->getChildrenCount(), children);
}

// Follows the effect over time: the selected cell takes the same-area tint while its state stays
// selected, the flash grows from 0.01 to full size, and after 0.7 s the flash is hidden and the
// selected tint returns.
TEST_F(GridNodeTest, CompletionEffectOfTheSelectedCell) {
    auto node = cell();
    node->setColorState(COLOR_STATE_SELECT);
    // Counted before the effect starts; the particle system must then be the one added child, and
    // the last.
    const size_t children = node->getChildrenCount();
    node->doRightNumAnimation();
    EXPECT_EQ(node->getBackground()->getColor(), theme()->getGridSameAreaColor());
    EXPECT_EQ(node->getColorState(), COLOR_STATE_SELECT);
    EXPECT_TRUE(node->getFlash()->isVisible());
    EXPECT_FLOAT_EQ(node->getFlash()->getScale(), 0.01f);
    ASSERT_EQ(node->getChildrenCount(), children + 1);
    EXPECT_NE(dynamic_cast<cw::ParticleSystem*>(node->getChildren().back().get()), nullptr);

    step(30, 1.f / 60.f);  // 0.5 s: full size, faded in, still shown
    EXPECT_NEAR(node->getFlash()->getScale(), 1.f, 1e-3);
    EXPECT_EQ(node->getFlash()->getOpacity(), 255);
    EXPECT_TRUE(node->getFlash()->isVisible());
    EXPECT_EQ(node->getBackground()->getColor(), theme()->getGridSameAreaColor());
    // 30 + 11 = 41 steps of 1/60 s make about 0.683 s, just before the end; two more make about
    // 0.717 s, just after it.
    step(11, 1.f / 60.f);  // ~0.68 s
    EXPECT_TRUE(node->getFlash()->isVisible());
    step(2, 1.f / 60.f);  // past 0.7 s
    EXPECT_FALSE(node->getFlash()->isVisible());
    EXPECT_EQ(node->getBackground()->getColor(), theme()->getGridSelectColor());

    // A cell that is not selected keeps its own tint throughout.
    auto other = cell();
    other->setColorState(COLOR_STATE_SAME_NUM);
    other->doRightNumAnimation();
    EXPECT_EQ(other->getBackground()->getColor(), theme()->getGridSameNumColor());
}

// The square reaches from 250 to 350 on both axes. Points one unit inside a corner count as hits,
// and points one unit beyond the left or top edge do not; the exact edge is not tested.
TEST_F(GridNodeTest, TouchInsideTheCellSquare) {
    auto node = cell();  // centred at (300, 300), side 100
    const std::pair<cw::Vec2, bool> cases[] = {{{300.f, 300.f}, true},
                                               {{251.f, 349.f}, true},
                                               {{249.f, 300.f}, false},
                                               {{300.f, 351.f}, false}};
    for (const auto& [point, inside] : cases) {
        auto touch = cw::Touch::create(1, point);
        EXPECT_EQ(node->isTouchOnGrid(touch.get()), inside) << point.x << "," << point.y;
    }
}

}  // namespace
