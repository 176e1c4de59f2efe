// The pop-up that asks for the board size of the solver: one row per size with radio buttons
// (9x9 selected first), OK and a close button. While shown it takes every touch; the back
// key closes it.
#pragma once

#include <vector>

#include "core/SudokuDefines.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "kit/ModalPanel.h"
#include "kit/ZnKeyBackListener.h"

class ChooseModePanel : public cw::Node, public ZnKeyBackListener {
public:
    static constexpr int PANEL_Z_ORDER = 99;

    static cw::RefPtr<ChooseModePanel> create();
    bool init() override;

    // Adds the panel to the running scene (dropped, logged, without one).
    void showPanel();

    void onToggleBtn(int row);
    void selectToggleByIndex(int index);
    void onOkBtn();
    void onClose();
    void onKeyBackHandle() override;
    // The board size of the first row that is on, the first row's if none is. Rows are the
    // sizes in display order.
    [[nodiscard]] SUDOKU_MODE getSelectedMode() const;

    cw::RefPtr<cw::MenuItemToggle> createRadioToggle();
    cw::RefPtr<cw::MenuItemSprite> createRadioBtn(const cw::Color3B& background,
                                                  const cw::Color3B& icon);

    void onEnter() override;

    [[nodiscard]] const std::vector<cw::RefPtr<cw::MenuItemToggle>>& getModeToggles() const {
        return modeToggles;
    }
    [[nodiscard]] cw::MenuItemSprite* getRow(int index) const;
    [[nodiscard]] cw::MenuItemSprite* getOkBtn() const { return okBtn_; }
    [[nodiscard]] cw::MenuItemSprite* getCloseBtn() const { return closeBtn_; }
    [[nodiscard]] cw::Scale9Sprite* getBody() const { return body_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ChooseModePanel() = default;
    ~ChooseModePanel() override = default;

private:
    // Where OK leads: the solver screen for `mode`.
    void openSolver(SUDOKU_MODE mode);

    std::vector<cw::RefPtr<cw::MenuItemToggle>> modeToggles;
    std::vector<cw::MenuItemSprite*> rows_;  // children of the row menu
    cw::Scale9Sprite* body_ = nullptr;
    cw::MenuItemSprite* okBtn_ = nullptr;
    cw::MenuItemSprite* closeBtn_ = nullptr;
    ModalPanel modal_;
};
