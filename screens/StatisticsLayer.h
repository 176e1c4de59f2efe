// The statistics screen: a column of board size tabs at the left, a row of difficulty tabs
// for sizes with several difficulties, and nine figure rows with a reset button in a
// scroll view. Figures are read from GameData on every tab change.
#pragma once

#include <string>
#include <vector>

#include "core/SudokuDefines.h"
#include "engine/base/Size.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/ScrollView.h"
#include "shell/BaseLayer.h"

class StatisticsLayer : public BaseLayer {
public:
    static constexpr int ROW_COUNT = 9;

    static cw::RefPtr<StatisticsLayer> create();
    bool init() override;

    // A tap on a board size's tab.
    void onModeTab(int mode);
    void onEasy();
    void onMedium();
    void onHard();
    void onEvil();
    void onBack();
    // Asks first; on confirmation the shown size and difficulty lose their figures.
    void onReset();
    void onLayerKeyBack() override;

    void updateViewByMode(SUDOKU_MODE mode);
    void updateViewByDifficulty(SUDOKU_DIFFICULTY difficulty);
    // Clears the figures of the shown board size and difficulty and shows them again.
    void resetShownStatistics();

    // Two states (0 normal, 1 selected), each a nine-slice of `frame` with a centred label.
    static cw::RefPtr<cw::MenuItemToggle> createToggleBtn(const cw::Size& size,
                                                          const std::string& frame,
                                                          const std::string& text, float fontSize);

    // The nine values as shown for a list's figures, in row order.
    [[nodiscard]] static std::vector<std::string> formatValues(int mode, int difficulty);

    [[nodiscard]] SUDOKU_MODE getCurMode() const { return curMode; }
    [[nodiscard]] SUDOKU_DIFFICULTY getCurDifficulty() const { return curDifficulty; }
    [[nodiscard]] cw::Menu* getModeMenu() const { return modeMenu; }
    // Null for a board size with one difficulty.
    [[nodiscard]] cw::Menu* getDifficultyMenu() const { return difficultyMenu; }
    [[nodiscard]] cw::MenuItemToggle* getModeTab(int mode) const;
    [[nodiscard]] cw::MenuItemToggle* getDifficultyTab(int difficulty) const;
    [[nodiscard]] cw::ScrollView* getScrollView() const { return scrollView; }
    [[nodiscard]] const std::vector<cw::RefPtr<cw::Label>>& getValueLabels() const {
        return valueLabels;
    }
    [[nodiscard]] cw::MenuItemSprite* getBackButton() const { return backBtn; }
    [[nodiscard]] cw::MenuItemSprite* getResetButton() const { return resetBtn; }
    // Times the difficulty bar was built.
    [[nodiscard]] int getDifficultyBarBuilds() const { return difficultyBarBuilds; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    StatisticsLayer() = default;
    ~StatisticsLayer() override = default;

private:
    bool buildModeBar(float w, float top);
    bool buildRows(float w);
    void onDifficultyTab(int difficulty);
    static void markTabs(cw::Menu* menu, int selectedTag);

    // Children (the layer's child list owns them).
    cw::Menu* modeMenu = nullptr;
    cw::Menu* difficultyMenu = nullptr;
    cw::Node* difficultyHolder = nullptr;
    cw::ScrollView* scrollView = nullptr;
    cw::Node* scrollContent = nullptr;
    cw::MenuItemSprite* backBtn = nullptr;
    cw::MenuItemSprite* resetBtn = nullptr;
    std::vector<cw::RefPtr<cw::Label>> valueLabels;

    SUDOKU_MODE curMode = MODE_4X4;
    bool hasMode = false;
    SUDOKU_DIFFICULTY curDifficulty = DIFFICULTY_EASY;
    float contentWidth = 0.f;
    float difficultyBarY = 0.f;
    float difficultyBarHeight = 0.f;
    float gap = 0.f;
    cw::Size contentSize;
    // The scroll view's top edge and the window's bottom margin.
    float contentTop = 0.f;
    float bottom = 0.f;
    int difficultyBarBuilds = 0;
};
