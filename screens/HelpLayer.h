// The help screen: PAGE_COUNT pages to swipe through, each with a real, untouchable board
// of GameData's board size filled with a fixed example. Page 0 frames a row, a column and
// a box to explain the rules; pages 1 to 4 add the tool icons and number buttons as they
// look in a game, with a hand on the control the page's tip explains.
#pragma once

#include <string>

#include "core/SudokuDefines.h"
#include "engine/scene/Label.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/PageView.h"
#include "shell/BaseLayer.h"

class HelpLayer : public BaseLayer {
public:
    static constexpr int PAGE_COUNT = 5;
    // Names of the parts of a page, for finding them again.
    static constexpr const char* BOARD_NAME = "help_board";
    static constexpr const char* TIP_NAME = "help_tip";
    static constexpr const char* HAND_NAME = "help_hand";
    static constexpr const char* TOOLS_NAME = "help_tools";
    static constexpr const char* NUMBERS_NAME = "help_numbers";

    static cw::RefPtr<HelpLayer> create();
    bool init() override;

    cw::RefPtr<cw::Node> createHelpPage(int page, const cw::Size& size, SUDOKU_MODE mode);
    void onBack();
    void onLayerKeyBack() override;

    // The example board of a size as a sudoku data string, and the range of its symbols.
    static std::string getExampleData(SUDOKU_MODE mode);
    static std::string getRangeText(SUDOKU_MODE mode);
    // The first two "%s" of `format` replaced by `value`, cut to at most `limit` bytes on
    // a character boundary. Nothing else in the text is read as a format.
    static std::string fillRangeTip(const std::string& format, const std::string& value,
                                    size_t limit);

    [[nodiscard]] cw::PageView* getPageView() const { return pageView_; }
    [[nodiscard]] cw::Label* getTitleLabel() const { return title_; }
    [[nodiscard]] cw::MenuItemSprite* getBackBtn() const { return back_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    HelpLayer() = default;
    ~HelpLayer() override = default;

private:
    cw::PageView* pageView_ = nullptr;  // children
    cw::Label* title_ = nullptr;
    cw::MenuItemSprite* back_ = nullptr;
};
