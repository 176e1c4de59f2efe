// The level list of GameData's board size: difficulty tabs where the size has several,
// arrows between sections of SECTION_SIZE levels, and a paging view of LevelPanels with
// LEVELS_PER_PAGE levels each. It opens on the first difficulty, on the page that holds the
// next level to play; the title names the board size and difficulty, and the level of the
// unfinished game is marked.
#pragma once

#include "core/SudokuDefines.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/PageView.h"
#include "shell/BaseLayer.h"

class LevelLayer : public BaseLayer {
public:
    static constexpr int SECTION_SIZE = 200;
    static constexpr int PAGE_ROWS = 8;
    static constexpr int PAGE_COLUMNS = 5;
    static constexpr int LEVELS_PER_PAGE = PAGE_ROWS * PAGE_COLUMNS;

    static cw::RefPtr<LevelLayer> create();
    bool init() override;

    void onBack();
    void onEasy();
    void onMedium();
    void onHard();
    void onEvil();
    void onLeft();
    void onRight();
    void chooseDifficulty(int difficulty);
    // Sections outside the list are ignored.
    void setSectionIndex(int section);
    void updateLevelView();
    void onLayerKeyBack() override;

    // Null when the board size has one difficulty.
    [[nodiscard]] cw::Menu* getTabMenu() const { return tabMenu; }
    // The tab of difficulty `d`, or null.
    [[nodiscard]] cw::MenuItemToggle* getTab(int d) const;
    [[nodiscard]] int getCurDifficulty() const { return curDifficulty; }
    [[nodiscard]] cw::PageView* getPageView() const { return pageView; }
    [[nodiscard]] cw::MenuItemSprite* getLeftBtn() const { return leftBtn; }
    [[nodiscard]] cw::MenuItemSprite* getRightBtn() const { return rightBtn; }
    [[nodiscard]] int getSectionIndex() const { return sectionIndex; }
    [[nodiscard]] cw::Label* getLeftLabel() const { return leftLabel; }
    [[nodiscard]] cw::Label* getRightLabel() const { return rightLabel; }
    // "1–200 of 2000": the section shown, between the arrows.
    [[nodiscard]] cw::Label* getPagerLabel() const { return pagerLabel; }
    // The board size and difficulty.
    [[nodiscard]] cw::Label* getTitleLabel() const { return titleLabel; }
    [[nodiscard]] cw::MenuItemSprite* getBackBtn() const { return backBtn_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    LevelLayer() = default;
    ~LevelLayer() override = default;

private:
    void onDifficultyTab(int difficulty);
    cw::RefPtr<cw::MenuItem> createTabFace(const std::string& picture, const cw::Size& size,
                                           const cw::Color3B& color, const std::string& text,
                                           const cw::Color4B& textColor);
    [[nodiscard]] int levelCountNow() const;
    void updateTitle();

    cw::Menu* tabMenu = nullptr;  // children of this layer
    int curDifficulty = -1;
    cw::PageView* pageView = nullptr;
    cw::MenuItemSprite* leftBtn = nullptr;
    cw::MenuItemSprite* rightBtn = nullptr;
    int sectionIndex = 0;
    cw::Label* leftLabel = nullptr;
    cw::Label* rightLabel = nullptr;
    cw::Label* pagerLabel = nullptr;
    cw::Label* titleLabel = nullptr;
    float titleMaxWidth = 0.f;
    float pageBottomSpace = 0.f;
    SUDOKU_MODE mode_ = MODE_9X9;
    cw::MenuItemSprite* backBtn_ = nullptr;
};
