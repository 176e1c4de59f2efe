/*
 * Lets the player pick a board size in a modal box and opens the solver for it. init() fills rows_
 * and modeToggles in step, entry i of both standing for BoardSize::shown()[i], so a position
 * converts directly into a size. A tap on a row runs onToggleBtn() and then selectToggleByIndex(),
 * which leaves a single toggle on. The toggles are the sole record of the choice: OK reads them
 * back through getSelectedMode() and passes the mode to Navigator.
 */
#include "screens/ChooseModePanel.h"

#include <algorithm>

#include "core/BoardSize.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "shell/Navigator.h"

namespace {

// The row of a board size: sizes are listed in display order.
int rowOf(SUDOKU_MODE mode) {
    const auto shown = BoardSize::shown();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->mode == mode) {
            return static_cast<int>(i);
        }
    }
    // selectToggleByIndex() ignores -1, so a default size that is not listed would leave all
    // radios off.
    return -1;
}

}  // namespace

cw::RefPtr<ChooseModePanel> ChooseModePanel::create() {
    auto panel = cw::makeRef<ChooseModePanel>();
    return panel->init() ? panel : nullptr;
}

cw::RefPtr<cw::MenuItemSprite> ChooseModePanel::createRadioBtn(const cw::Color3B& background,
                                                               const cw::Color3B& icon) {
    return GameLogic::createRadioBtn(background, icon);
}

cw::RefPtr<cw::MenuItemToggle> ChooseModePanel::createRadioToggle() {
    return GameLogic::createRadioToggle();
}

bool ChooseModePanel::init() {
    const cw::Size win = ScreenLayout::columnSize();
    // Measures below are fractions of the column width, so an empty column cannot hold a panel.
    if (win.width <= 0.f || win.height <= 0.f) {
        return false;
    }
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const float w = win.width;
    // Both sides derive from the width, which keeps the box's shape on tall and short screens: a
    // column 1125 wide gives 720 by 855.
    const cw::Size bodySize(0.64f * w, 0.76f * w);
    const float W = bodySize.width;
    const float H = bodySize.height;
    cw::Scale9Sprite* body = ModalPanel::addBox(this, bodySize);
    if (body == nullptr) {
        return false;
    }
    body_ = body;

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    body->addChild(menu);
    // The close button may be missing and the panel still opens, as the back key closes it too; a
    // missing OK button or row makes init() fail.
    if (auto close = GameLogic::createIconBtn("btn_close.png", "")) {
        close->setPosition(W, H);
        GameLogic::setTapCallback(close.get(), [this](cw::MenuItem*) { onClose(); });
        menu->addItem(close);
        closeBtn_ = close.get();
    }

    if (auto title = ZnLabelUtils::createLabelWithFontSizeAndColor(
            text("choose_mode_title"), 62.f, theme->getPanelInfoFontColor())) {
        title->setMaxLineWidth(0.8f * W);
        title->setHorizontalAlignment(cw::TextHAlignment::Center);
        title->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_TOP);
        title->setPosition(0.5f * W, 0.97f * H);
        body->addChild(title);
    }

    cw::RefPtr<cw::Menu> rowMenu = cw::Menu::create();
    // Four rows fill the band from 0.815 to 0.265 of the panel; more rows share it.
    const float rows = static_cast<float>(SUDOKU_MODE_COUNT);
    // Rows are 0.1 of the height and gaps 0.05, both scaled by fit. Four rows need 0.4 + 0.15 =
    // 0.55, so fit is 1; six need 0.6 + 0.25 = 0.85, so fit is about 0.65. The cap at 1 keeps
    // fewer rows from growing.
    const float fit = std::min(1.f, 0.55f / (0.1f * rows + 0.05f * (rows - 1.f)));
    const cw::Size rowSize(0.8f * W, 0.1f * fit * H);
    for (int i = 0; i < SUDOKU_MODE_COUNT; ++i) {
        // shown() must hold at least SUDOKU_MODE_COUNT entries, since the index is not checked.
        const BoardSize& size = *BoardSize::shown()[i];
        cw::RefPtr<cw::MenuItemSprite> row = GameLogic::createScale9BtnWithLabel(
            "round_corner.png", rowSize, theme->getPanelBgColor(), ZnButtonUtils::ENGINE_GREY, "",
            56, theme->getPanelInfoFontColor());
        cw::RefPtr<cw::MenuItemToggle> radio = createRadioToggle();
        // Skipping a failed row would shift the later positions away from their sizes, so the
        // whole panel is given up.
        if (!row || !radio) {
            return false;
        }
        row->setTag(i);
        GameLogic::setTapCallback(row.get(), [this, i](cw::MenuItem*) { onToggleBtn(i); });
        // Drawn on the row only; the row takes the tap.
        radio->setPosition(0.2f * rowSize.width, 0.5f * rowSize.height);
        row->addChild(radio);
        if (auto label = ZnLabelUtils::createLabelWithFontSizeAndColor(
                text(size.titleKey), 56.f, theme->getPanelInfoFontColor())) {
            label->setHorizontalAlignment(cw::TextHAlignment::Left);
            label->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_LEFT);
            label->setPosition(0.34f * rowSize.width, 0.5f * rowSize.height);
            row->addChild(label);
        }
        rowMenu->addItem(row);
        rows_.push_back(row.get());
        modeToggles.push_back(radio);
    }
    // Halfway between 0.815 and 0.265, the edges of the band.
    rowMenu->setPosition(0.5f * W, 0.54f * H);
    rowMenu->alignItemsVerticallyWithPadding(0.05f * fit * H);
    body->addChild(rowMenu);

    cw::RefPtr<cw::MenuItemSprite> ok =
        GameLogic::createNormalBtn(text("btn_ok"), cw::Size(0.6f * W, 0.12f * H), 56.f);
    if (!ok) {
        return false;
    }
    ok->setPosition(0.5f * W, 0.12f * H);
    GameLogic::setTapCallback(ok.get(), [this](cw::MenuItem*) { onOkBtn(); });
    menu->addItem(ok);
    okBtn_ = ok.get();

    // Needs the filled modeToggles, so it comes after the loop.
    selectToggleByIndex(rowOf(BoardSize::DEFAULT_MODE));
    setTag(KEY_BACK_PANEL_TAG);
    return true;
}

cw::MenuItemSprite* ChooseModePanel::getRow(int index) const {
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[index] : nullptr;
}

void ChooseModePanel::showPanel() { ModalPanel::show(this, PANEL_Z_ORDER, "ChooseModePanel"); }

void ChooseModePanel::onEnter() {
    cw::Node::onEnter();
    modal_.onEnter(this);
}

void ChooseModePanel::onToggleBtn(int row) { selectToggleByIndex(row); }

void ChooseModePanel::selectToggleByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(modeToggles.size())) {
        return;
    }
    // Tapping the chosen row again leaves it on, as a radio button should.
    if (modeToggles[index]->getSelectedIndex() == 1) {
        return;
    }
    // Switching all off before one goes on keeps at most one toggle on, which getSelectedMode()
    // relies on.
    for (const auto& toggle : modeToggles) {
        toggle->setSelectedIndex(0);
    }
    modeToggles[index]->setSelectedIndex(1);
    // The keyboard opens the panel on the chosen size.
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setFocusDefault(static_cast<int>(i) == index);
    }
}

SUDOKU_MODE ChooseModePanel::getSelectedMode() const {
    for (size_t i = 0; i < modeToggles.size(); ++i) {
        if (modeToggles[i]->getSelectedIndex() == 1) {
            return BoardSize::shown()[i]->mode;
        }
    }
    return BoardSize::shown().front()->mode;
}

void ChooseModePanel::onOkBtn() { openSolver(getSelectedMode()); }

void ChooseModePanel::openSolver(SUDOKU_MODE mode) {
    ScreenArgs args;
    args.mode = mode;
    Navigator::openFrom(this, Screen::Solver, args);
}

void ChooseModePanel::onKeyBackHandle() {
    GameLogic::playButtonSound();  // as the close button
    onClose();
}

void ChooseModePanel::onClose() {
    // The parent may hold the last reference, so this one keeps the panel alive until the function
    // ends.
    cw::RefPtr<cw::Node> self(this);
    removeFromParent();
}
