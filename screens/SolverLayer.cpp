/*
 * Lets the player type a puzzle, then shows its answer or opens it as a game. Edits go through the
 * controller, whose change callback drops a running search and an answer that no longer matches.
 * onAnswer and onPlay both lead to startSearch, which tries one slice at once and leaves the rest
 * to continueSearch, frame by frame, until showAnswer takes the result; isSearchForPlay picks what
 * happens with it. While solvedState is set an answer is on display, and typedGrid and typedCells
 * hold the puzzle it came from.
 */
#include "screens/SolverLayer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "core/BoardSize.h"
#include "core/SudokuUtils.h"
#include "data/GameCode.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/ToastManager.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "play/GameLayer.h"
#include "shell/Navigator.h"

namespace {

// The controls are added at 2, one level above the board.
constexpr int kBoardZ = 1;

// startSearch schedules under this key and cancelSearch and showAnswer unschedule by it, so all
// three must use the same one.
constexpr const char* kSearchKey = "solver_search";
constexpr float kTitleFontSize = 46.f;
constexpr float kAnswerFontSize = 40.f;
constexpr float kPlayLineFontSize = 32.f;
// Landscape: the margin around the board and the controls, the controls' narrowest and
// widest column, and the largest number button.
constexpr float kWideMargin = 40.f;
constexpr float kWidePanelMin = 380.f;
constexpr float kWidePanelMax = 640.f;
constexpr float kWideNumberMax = 170.f;

}  // namespace

cw::RefPtr<SolverLayer> SolverLayer::create(SUDOKU_MODE mode) {
    auto layer = cw::makeRef<SolverLayer>();
    return layer->initLayer(mode) ? layer : nullptr;
}

// fillsWindow is set ahead of BaseLayer::init, and the content size is read after it. The order
// further down matters too: the hint flow needs buttons that buildTools makes, and in landscape
// the positions that placeWide gives them. A false result makes create return null.
bool SolverLayer::initLayer(SUDOKU_MODE mode) {
    const bool landscape = ScreenLayout::shape() == ScreenLayout::Shape::Landscape;
    fillsWindow = landscape;
    if (!BaseLayer::init()) {
        return false;
    }
    if (BoardSize::find(mode) == nullptr) {
        cw::log("SolverLayer: no board of mode %d", static_cast<int>(mode));
        return false;
    }
    isKeyBackEnabled = true;
    sudokuMode = mode;
    const cw::Size win = getContentSize();
    const float w = win.width;
    const float h = win.height;
    const bool pad = ScreenLayout::isTabletLayout();
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    // Plain text in the screen's text colour: an outlined title looks hollow on a light band.
    cw::RefPtr<cw::Label> title = ZnLabelUtils::createLabelWithFontSizeAndColor(
        text("str_solver_tips"), kTitleFontSize, theme->getLayerInfoFontColor());
    if (!title) {
        return false;
    }
    title->setHorizontalAlignment(cw::TextHAlignment::Left);
    title->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_LEFT);
    // On a tablet the title sits under the top row (back, play line, Play) and the board
    // under the title, small enough to leave room below for tools, numbers and the last row.
    title->setPosition(0.1f * w, (pad ? 0.87f : 0.9f) * h);
    addChild(title);
    titleLabel = title.get();

    const Wide wide = landscape ? wideLayout(w, h) : Wide{};
    // In portrait the board takes 0.96 of the width on a phone and 0.68 on a tablet. A tablet
    // board hangs from the measured title, 0.015 of the height below it; a phone board is centred
    // at 0.61 of the height.
    const float side = landscape ? wide.side : (pad ? 0.68f : 0.96f) * w;
    const float boardY = landscape ? wide.centre.y
                         : pad     ? title->getBoundingBox().getMinY() - 0.015f * h - side / 2.f
                                   : 0.61f * h;
    const float boardX = landscape ? wide.centre.x : 0.5f * w;
    cw::RefPtr<GridPanel> panel = GridPanel::create(side, mode);
    if (!panel) {
        return false;
    }
    panel->setPosition(boardX, boardY);
    addChild(panel, kBoardZ);
    gridPanel = panel.get();
    // The keyboard starts on the board, which keeps its own keys.
    gridPanel->setFocusable(true);
    gridPanel->setFocusKeepsKeys(true);
    gridPanel->setFocusDefault(true);
    controller.attach(gridPanel);
    // The empty board and the first selection are set before the change callback exists, so
    // neither of them triggers it.
    controller.load(BoardState(mode));
    controller.select(0);
    // Any edit of the board drops a search under way, and an answer on display turns back
    // into a board like any other once it is changed or undone.
    controller.setChangeCallback([this] {
        cancelSearch();
        // The comparison lets calls pass that leave the board equal to the answer. The first real
        // difference ends the display, and the empty list clears the marking of the typed cells.
        if (solvedState && controller.getState() != *solvedState) {
            solvedState.reset();
            gridPanel->showPuzzleView({});
        }
    });
    BoardController::Commands commands;
    commands.number = [this](int k) {
        // A number key presses the button on screen, so it follows the same path as a tap, with
        // its lock, refusal and auto-next rules. A number this board size lacks has no button and
        // does nothing.
        if (cw::MenuItemSprite* button = getNumberButton(k)) {
            button->activate();
        }
    };
    commands.lock = [this](int k) {
        controller.toggleLock(k);
        showNumberLock();
    };
    commands.erase = [this] { onErase(); };
    commands.undo = [this] { onUndo(); };
    commands.answer = [this] { onAnswer(); };
    commands.hint = [this] { onHint(); };
    commands.copy = [this] { PlatformHandler::copyText(copyText()); };
    commands.paste = [this] { pasteText(cw::Clipboard::getText()); };
    controller.setCommands(std::move(commands));
    // Beside the board the five tools take slots a third of the column wide.
    if (!buildTools(w, h, landscape ? 5.f / 3.f * wide.panelWidth : side, boardY - side / 2.f)) {
        return false;
    }
    BoardController::HintFlow flow;
    flow.screen = this;
    flow.hintTool = hintBtn;
    flow.size = cw::Size(side, side / 2.f);
    // In portrait the hint covers the space halfway between the board's lower edge and the bottom
    // of the window, half as high as it is wide.
    flow.centre = cw::Vec2(0.5f * w, (boardY - side / 2.f) / 2.f);
    if (landscape) {
        placeWide(wide, h);
        // Beside the board, over the numbers.
        const cw::Rect numbers = numberButtons.front()->getBoundingBox();
        // The first number button stands in the top row, so its upper edge is the upper edge of
        // the whole block. placeWide has put its menu at the origin, which makes the box valid in
        // this layer's coordinates.
        const float top = numbers.getMaxY();
        flow.size = cw::Size(wide.panelWidth, std::min(top - kWideMargin, 0.5f * side));
        flow.centre =
            cw::Vec2(wide.panelLeft + 0.5f * wide.panelWidth, top - 0.5f * flow.size.height);
        const float lensTop = backBtn->getBoundingBox().getMinY() - kWideMargin;
        // The area under the back button and left of the board, with a margin all round. A window
        // too narrow or too low for it gives a size of 0 instead of a negative one.
        gridPanel->setLensFrames({{kWideMargin, kWideMargin,
                                   std::max(0.f, wide.centre.x - 0.5f * side - 2.f * kWideMargin),
                                   std::max(0.f, lensTop - kWideMargin)}});
    } else {
        // Between the board and the title over it, or under the last row.
        const float margin = 0.25f * kWideMargin;
        const float boardTop = boardY + 0.5f * side;
        float lowest = boardY - 0.5f * side;
        for (const cw::Node* node : {static_cast<const cw::Node*>(autoNextLabel),
                                     static_cast<const cw::Node*>(autoNextSwitch),
                                     static_cast<const cw::Node*>(answerBtn)}) {
            // The last row can hold a label of several lines, so the lowest edge is measured over
            // all three of its nodes and the board.
            lowest = std::min(lowest, node->getBoundingBox().getMinY());
        }
        const float left = boardX - 0.5f * side;
        gridPanel->setLensFrames(
            {{left, boardTop + margin, side,
              std::max(0.f, titleLabel->getBoundingBox().getMinY() - boardTop - 2.f * margin)},
             {left, margin, side, std::max(0.f, lowest - 2.f * margin)}});
    }
    flow.nothing = [] { ToastManager::showToastWithPlist("hint_board_full", TOAST_SECONDS); };
    // Typed since: what earlier hints took away may not hold.
    flow.eliminationsHold = [this] { return controller.getState().gridString() == hintGrid; };
    // Remembers the board's text for eliminationsHold: as soon as a typed or erased number makes
    // the text differ, the earlier eliminations no longer count.
    flow.paid = [this] { hintGrid = controller.getState().gridString(); };
    controller.setHintFlow(std::move(flow));
    return true;
}

// Creates the menus, labels and buttons and places them for portrait; in landscape placeWide moves
// them afterwards. The members it fills are used unchecked by placeWide and initLayer, so a
// missing button has to end in false. The play line alone may be missing.
bool SolverLayer::buildTools(float w, float h, float side, float boardBottom) {
    // Sizes go by the column, also on a wide window.
    const float u = std::min(w, ScreenLayout::COLUMN_WIDTH);
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::RefPtr<cw::Menu> top = cw::Menu::create();
    top->setPosition(0.f, 0.f);
    cw::RefPtr<cw::MenuItemSprite> back =
        GameLogic::createBackBtn(cw::Size(w, h), [this] { onBack(); });
    if (!back) {
        return false;
    }
    top->addItem(back);
    backBtn = back.get();
    cw::RefPtr<cw::MenuItemSprite> play = GameLogic::createNormalBtn(
        text("btn_start"), cw::Size(0.18f * u, 0.1f * u), kAnswerFontSize);
    if (!play) {
        return false;
    }
    if (ScreenLayout::isTabletLayout()) {
        // Short windows: the row keeps clear of the top edge.
        back->setPositionY(
            std::min(back->getPositionY(), h - 0.015f * h - 0.5f * play->getContentSize().height));
    }
    play->setPosition(0.86f * w, back->getPositionY());
    GameLogic::setTapCallback(play.get(), [this](cw::MenuItem*) { onPlay(); });
    top->addItem(play);
    playBtn = play.get();
    addChild(top, 2);
    if (cw::RefPtr<cw::Label> line = ZnLabelUtils::createLabelWithFontSizeAndColor(
            text("str_solver_play"), kPlayLineFontSize, theme->getLayerInfoFontColor())) {
        // One line between the back and Play buttons, made smaller where it is wider; on
        // a phone a long text may take two lines instead.
        const float room = 0.6f * w;
        const float smallest = ScreenLayout::isTabletLayout() ? 18.f : 24.f;
        // Each pass scales the font by the room over the measured width, then rounds down: size 32
        // at a width of 800 with room for 640 becomes 25. It repeats because text need not shrink
        // exactly in step with its font size, and stops after three passes or at the smallest
        // size.
        for (int i = 0;
             i < 3 && line->getContentSize().width > room && line->getFontSize() > smallest; ++i) {
            const float size = line->getFontSize() * room / line->getContentSize().width;
            line->setFontSize(std::max(smallest, std::floor(size)));
        }
        if (!ScreenLayout::isTabletLayout() && line->getContentSize().width > room) {
            line->setMaxLineWidth(room);
        }
        line->setHorizontalAlignment(cw::TextHAlignment::Right);
        line->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_RIGHT);
        // The right end is pinned at 0.75 of the width, left of the Play button centred at 0.86.
        // With 0.6 of the width as room, the text begins at 0.15 or further right, clear of the
        // back button.
        line->setPosition(0.75f * w, play->getPositionY());
        addChild(line, 2);
        playLine = line.get();
    }

    // Each entry ends with the address of the member that is to receive its button.
    cw::RefPtr<cw::Menu> toolRow = BoardController::buildToolRow(
        {
            {"icon_undo.png", "tool_undo", [this] { onUndo(); }, &undoBtn},
            {"icon_erase.png", "tool_erase", [this] { onErase(); }, &eraseBtn},
            {"icon_reset.png", "tool_reset", [this] { onReset(); }, &resetBtn},
            {"icon_jump_next.png", "tool_next", [this] { onNext(); }, &nextBtn},
            {"icon_hints.png", "tool_hint", [this] { onHint(); }, &hintBtn},
        },
        side);
    if (!toolRow) {
        return false;
    }
    const bool pad = ScreenLayout::isTabletLayout();
    // The button width k is at most u / (n + 1), so n buttons with gaps of k / n fit the column.
    // For n = 9 that is 0.1 u, and the row takes about 0.99 u. For n = 4 it would be 0.2 u, and
    // the fixed limit of 0.14 u, or 0.1 u on a tablet, applies instead.
    const int n = gridPanel->getSide();
    // A tablet keeps every board size to the same row height.
    const float k = std::min((pad ? 0.1f : 0.14f) * u, u / static_cast<float>(n + 1));
    const float buttonHeight = 0.1f * u;
    // A tablet stacks the rows up from the bottom edge: the captions under the tools stay
    // clear of the numbers.
    const float padLastY = 0.06f * h;
    // A tablet counts up from the last row: half a button, a gap of 0.01 of the height, half a
    // number button. A phone counts down from the board: the tool row's centre is 0.06 of the
    // height below it, and the numbers start another 0.06 under that centre.
    const float numberY = pad ? padLastY + 0.5f * buttonHeight + 0.01f * h + k / 2.f
                              : boardBottom - 0.06f * h - k / 2.f - 0.06f * h;
    const float toolY = pad ? numberY + k / 2.f : boardBottom - 0.06f * h;
    toolRow->setPosition(0.5f * w, toolY);
    addChild(toolRow, 2);
    toolMenu = toolRow.get();
    if (pad) {
        // On a tablet the position set above is a starting point; this lifts the row until it
        // clears the top of the numbers by 0.01 of the height.
        GameLogic::keepAbove(toolRow.get(), numberY + k / 2.f + 0.01f * h, false);
    }
    cw::RefPtr<cw::Menu> numbers = cw::Menu::create();
    for (int number = 1; number <= n; ++number) {
        // The last argument scales the button's text with its size: it is 1 when k is a tenth of
        // the column.
        cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createNumBtn(
            SudokuUtils::convertSudokuNumToStr(number), cw::Size(k, k), k / (0.1f * u));
        if (!button) {
            return false;
        }
        // onNumberHandler reads the number back from the tag. The button also lands at index
        // number - 1 of numberButtons, which getNumberButton relies on.
        button->setTag(number);
        GameLogic::setTapCallback(button.get(),
                                  [this](cw::MenuItem* sender) { onNumberHandler(sender); });
        BoardController::addLockFrame(button.get(), k, theme->getGridSelectBorderColor());
        numbers->addItem(button);
        numberButtons.push_back(button.get());
    }
    numbers->alignItemsHorizontallyWithPadding(k / static_cast<float>(n));
    numbers->setPosition(0.5f * w, numberY);
    addChild(numbers, 2);

    const float lastY = pad ? padLastY : numberY - k / 2.f - 0.06f * h;
    cw::RefPtr<cw::Label> autoNext = ZnLabelUtils::createLabelWithFontSizeAndColor(
        text("str_auto_next"), kTitleFontSize, theme->getLayerInfoFontColor());
    if (!autoNext) {
        return false;
    }
    // The text starts at 0.08 of the width and wraps after 0.35 of the column, which keeps it left
    // of the switch centred at 0.5.
    autoNext->setMaxLineWidth(0.35f * u);
    autoNext->setHorizontalAlignment(cw::TextHAlignment::Left);
    autoNext->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_LEFT);
    autoNext->setPosition(0.08f * w, lastY);
    addChild(autoNext, 2);
    autoNextLabel = autoNext.get();

    cw::RefPtr<cw::Menu> last = cw::Menu::create();
    last->setPosition(0.f, 0.f);
    cw::RefPtr<cw::MenuItemToggle> toggle = GameLogic::createSwitchBtn();
    cw::RefPtr<cw::MenuItemSprite> answer = GameLogic::createNormalBtn(
        text("str_show_answer"), cw::Size(0.18f * u, buttonHeight), kAnswerFontSize);
    // Both are checked together, before either is touched or stored.
    if (!toggle || !answer) {
        return false;
    }
    // Index 1 of the switch means on, here as in restoreCarried and onSwitchAutoNext.
    toggle->setSelectedIndex(isAutoNext ? 1 : 0);
    toggle->setPosition(0.5f * w, lastY);
    GameLogic::setTapCallback(toggle.get(), [this](cw::MenuItem*) { onSwitchAutoNext(); });
    answer->setPosition(0.76f * w, lastY);
    GameLogic::setTapCallback(answer.get(), [this](cw::MenuItem*) { onAnswer(); });
    last->addItem(toggle);
    last->addItem(answer);
    addChild(last, 2);
    autoNextSwitch = toggle.get();
    answerBtn = answer.get();
    return true;
}

// Divides a landscape window into back button, board and controls column. At 1920 x 1080 with a
// back button 128 wide, room is 1000 and fixed is 288, so the column gets 632 and the board 1000.
// The board then starts at 208 with its centre at 708, and the column runs from 1248 to 1880,
// which leaves the margin of 40 at the right.
SolverLayer::Wide SolverLayer::wideLayout(float w, float h) {
    Wide wide;
    // Made just to be measured and then dropped; the real back button does not exist yet when this
    // runs.
    cw::RefPtr<cw::MenuItemSprite> probe = GameLogic::createIconBtn("icon_back.png", "");
    const float backWidth = probe ? probe->getContentSize().width : 128.f;
    const float room = h - 2.f * kWideMargin;
    // The back button's corner, the board, the controls.
    const float fixed = backWidth + 4.f * kWideMargin;
    wide.panelWidth = std::clamp(w - fixed - room, kWidePanelMin, kWidePanelMax);
    // When the column is already at its narrowest, the board gives way: 1280 x 1000 leaves 72 for
    // the column, which is raised to 380, and the board shrinks from 920 to 612.
    wide.side = std::min(room, w - fixed - wide.panelWidth);
    // Width left over, as on a very wide window, is shared equally by both sides, so the whole
    // group stays centred.
    const float left = 0.5f * (w - backWidth - wide.side - wide.panelWidth - 2.f * kWideMargin) +
                       backWidth + kWideMargin;
    wide.centre = cw::Vec2(left + 0.5f * wide.side, 0.5f * h);
    wide.panelLeft = left + wide.side + kWideMargin;
    return wide;
}

// Moves the controls into the column beside the board, so it has to run after buildTools. y walks
// down from the top, each block measured before the next is placed; the switch is set along the
// bottom, and the numbers fill what remains between.
void SolverLayer::placeWide(const Wide& wide, float h) {
    const float left = wide.panelLeft;
    const float width = wide.panelWidth;
    const float top = h - kWideMargin;
    const float corner = wide.centre.x - 0.5f * wide.side - kWideMargin;
    // The button ends one margin left of the board, but is not pushed past the window's left edge
    // when that space is too small.
    backBtn->setPosition(std::max(0.5f * backBtn->getContentSize().width,
                                  corner - 0.5f * backBtn->getContentSize().width),
                         h - kWideMargin - 0.5f * backBtn->getContentSize().height);
    // From the top: the title, the play line, Solve and Play side by side.
    titleLabel->setMaxLineWidth(width);
    // Anchored at the top, a text that wraps grows downwards, and the next block starts from its
    // measured lower edge.
    titleLabel->setAnchorPoint(cw::Vec2::ANCHOR_TOP_LEFT);
    titleLabel->setPosition(left, top);
    float y = titleLabel->getBoundingBox().getMinY() - 0.5f * kWideMargin;
    if (playLine != nullptr) {
        playLine->setMaxLineWidth(width);
        playLine->setHorizontalAlignment(cw::TextHAlignment::Left);
        playLine->setAnchorPoint(cw::Vec2::ANCHOR_TOP_LEFT);
        playLine->setPosition(left, y);
        y = playLine->getBoundingBox().getMinY() - 0.5f * kWideMargin;
    }
    const float buttonHeight = playBtn->getContentSize().height;
    for (cw::MenuItemSprite* button : {answerBtn, playBtn}) {
        // Each button may fill 0.47 of the column, which leaves at least 0.06 between the two.
        // Buttons that already fit are not enlarged.
        button->setScale(std::min(1.f, 0.47f * width / button->getContentSize().width));
    }
    // Both buttons were made in the same size, so half the answer button's width serves for the
    // Play button as well.
    const float buttonHalf = 0.5f * answerBtn->getContentSize().width * answerBtn->getScale();
    answerBtn->setPosition(left + buttonHalf, y - 0.5f * buttonHeight);
    playBtn->setPosition(left + width - buttonHalf, y - 0.5f * buttonHeight);
    y -= buttonHeight + kWideMargin;
    // The tools in rows of three, each slot a third of the column.
    const std::vector<cw::MenuItem*> tools = toolMenu->getItems();
    float pitch = 0.f;
    float toolHeight = 0.f;
    if (!tools.empty()) {
        const cw::MenuItem* first = tools.front();
        toolHeight = first->getContentSize().height * first->getScaleY();
        float caption = 0.f;
        if (const cw::Node* label = first->getChildByTag(BUTTON_LABEL_TAG)) {
            // The caption is a child of the button, so its height takes the button's scale on top
            // of its own.
            caption = label->getContentSize().height * label->getScaleY() * first->getScaleY();
        }
        pitch = toolHeight + caption + 0.5f * kWideMargin;
        for (size_t i = 0; i < tools.size(); ++i) {
            // Positions are relative to the middle of the first row: tool 4 of five is in column 1
            // of row 1, so x is 0 and y is one pitch down.
            tools[i]->setPosition((static_cast<float>(i % 3) - 1.f) * width / 3.f,
                                  -static_cast<float>(i / 3) * pitch);
        }
        toolMenu->setPosition(left + 0.5f * width, y - 0.5f * toolHeight);
        // Moves y from the middle of the first row to below the last one, caption and gap
        // included. The rows are rounded up: five tools give (5 + 2) / 3 = 2, so one extra pitch
        // is added.
        y -= 0.5f * toolHeight + static_cast<float>((tools.size() + 2) / 3 - 1) * pitch +
             (pitch - 0.5f * toolHeight);
    }
    // The auto-next switch along the bottom, the numbers as a block between.
    const float bottomY = kWideMargin + 0.5f * buttonHeight;
    autoNextSwitch->setPosition(left + width - 0.5f * autoNextSwitch->getContentSize().width,
                                bottomY);
    // Beside the switch, in lines broken between words: smaller where a word is wider.
    const float labelRoom = width - autoNextSwitch->getContentSize().width - 0.5f * kWideMargin;
    // Measures each word by itself, because a line break between words cannot help a word that is
    // wider than the room. A tenth of the room is kept in reserve, and a word whose label cannot
    // be made counts as fitting.
    auto wordsFit = [&](float font) {
        std::istringstream words(autoNextLabel->getString());
        std::string word;
        while (words >> word) {
            cw::RefPtr<cw::Label> probe = ZnLabelUtils::createLabelWithFontSizeAndColor(
                word, font, autoNextLabel->getTextColor());
            if (probe && probe->getContentSize().width > 0.9f * labelRoom) {
                return false;
            }
        }
        return true;
    };
    float labelFont = autoNextLabel->getFontSize();
    // Goes down two points at a time: from 46 it reaches 24 after eleven steps and stops there
    // even if a word is still too wide.
    while (labelFont > 24.f && !wordsFit(labelFont)) {
        labelFont -= 2.f;
    }
    autoNextLabel->setFontSize(labelFont);
    autoNextLabel->setMaxLineWidth(labelRoom);
    autoNextLabel->setPosition(left, bottomY);
    const int n = static_cast<int>(numberButtons.size());
    // Gives 2 x 2 for four numbers, 3 columns by 2 rows for six, 3 x 3 for nine and 4 columns by 3
    // rows for twelve.
    const int columns = n <= 4 ? 2 : n <= 9 ? 3 : 4;
    const int rows = (n + columns - 1) / columns;
    const float gap = 0.25f;  // of a button, between buttons
    const float room = y - (bottomY + 0.5f * buttonHeight + kWideMargin);
    // With gaps of a quarter button, three columns need 3 x 1.25 - 0.25 = 3.5 button widths, so a
    // column of 632 would allow about 180 and the limit of 170 applies. The height is treated the
    // same way, and the lower bound of 1 keeps the size positive when no room is left.
    const float b = std::max(
        1.f, std::min({kWideNumberMax, width / (static_cast<float>(columns) * (1.f + gap) - gap),
                       room / (static_cast<float>(rows) * (1.f + gap) - gap)}));
    const float made = numberButtons.front()->getContentSize().width;
    const float blockWidth = static_cast<float>(columns) * b * (1.f + gap) - gap * b;
    const float blockHeight = static_cast<float>(rows) * b * (1.f + gap) - gap * b;
    const float x0 = left + 0.5f * (width - blockWidth) + 0.5f * b;
    // The block is centred in the free height; when it is taller than that, it starts at the top
    // instead of moving up into the tools.
    const float y0 = y - 0.5f * std::max(0.f, room - blockHeight) - 0.5f * b;
    cw::Node* menu = numberButtons.front()->getParent();
    // With the shared menu at the origin, the button positions below are positions in this layer.
    menu->setPosition(0.f, 0.f);
    for (int i = 0; i < n; ++i) {
        cw::MenuItemSprite* button = numberButtons[static_cast<size_t>(i)];
        button->setScale(made > 0.f ? b / made : 1.f);
        button->setPosition(x0 + static_cast<float>(i % columns) * b * (1.f + gap),
                            y0 - static_cast<float>(i / columns) * b * (1.f + gap));
    }
}

cw::MenuItemSprite* SolverLayer::getNumberButton(int k) const {
    // Numbers count from 1 and the list from 0; anything outside the board's range gives null.
    return k >= 1 && k <= static_cast<int>(numberButtons.size()) ? numberButtons[k - 1] : nullptr;
}

// --- life cycle and touches ---

void SolverLayer::onEnter() {
    BaseLayer::onEnter();
    cw::RefPtr<cw::EventListenerTouchOneByOne> touch = cw::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so other listeners can still see them.
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](cw::Touch* t, cw::Event* e) { return onTouchBeganHandler(t, e); };
    touch->onTouchMoved = [this](cw::Touch* t, cw::Event* e) { onTouchMovedHandler(t, e); };
    touch->onTouchEnded = [this](cw::Touch* t, cw::Event* e) { onTouchEndedHandler(t, e); };
    touch->onTouchCancelled = [this](cw::Touch* t, cw::Event* e) { onTouchCancelledHandler(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    cw::RefPtr<cw::EventListenerKeyboard> keys = cw::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](cw::KeyCode k, cw::Event* e) { onKeyPressedHandler(k, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // The code is taken up by a timer rather than inside onEnter, because pasteText may itself
    // open another screen.
    if (!pendingCode.empty()) {
        scheduleOnce(
            [this](float) {
                // Moved out and cleared before use, so that entering the screen again does not
                // paste the same code a second time.
                const std::string code = std::move(pendingCode);
                pendingCode.clear();
                pasteText(code);
            },
            0.f, "pending_code");
    }
    controller.watchLongPresses(
        this, std::vector<cw::MenuItem*>(numberButtons.begin(), numberButtons.end()),
        [this] { showNumberLock(); });
}

void SolverLayer::onExit() {
    // The search runs from this layer's timer and ends with the screen; coming back does not
    // resume it.
    cancelSearch();
    unschedule("number_hold");
    controller.unlock();  // a locked number lasts while the screen is shown
    showNumberLock();
    BaseLayer::onExit();
}

bool SolverLayer::onTouchBeganHandler(cw::Touch* touch, cw::Event* /*event*/) {
    // A touch off the board is not claimed, so none of its later moves reach this layer.
    if (controller.selectAt(touch) < 0) {
        return false;
    }
    // Number-first entry: the tapped cell takes the locked number.
    const int locked = controller.getLockedNumber();
    const int cell = controller.getSelected();
    // A cell that already shows the locked number is left alone. refusesEdit comes last because it
    // shows a toast, which should appear just when a write was really about to happen.
    if (locked > 0 && controller.getState().getNumber(cell) != locked &&
        !refusesEdit(cell, "str_no_change")) {
        controller.writeNumber(locked);
    }
    return true;
}

void SolverLayer::showNumberLock() {
    controller.showLock(std::vector<cw::MenuItem*>(numberButtons.begin(), numberButtons.end()));
}

void SolverLayer::onTouchMovedHandler(cw::Touch* touch, cw::Event* /*event*/) {
    // Dragging moves the selection but does not write a locked number; that happens at the start
    // of a touch.
    controller.selectAt(touch);
}

void SolverLayer::onTouchEndedHandler(cw::Touch* touch, cw::Event* event) {
    onTouchMovedHandler(touch, event);
}

void SolverLayer::onTouchCancelledHandler(cw::Touch* touch, cw::Event* event) {
    onTouchMovedHandler(touch, event);
}

// --- buttons ---

void SolverLayer::onBack() {
    cancelSearch();
    Navigator::openFrom(this, Screen::Menu);
}

void SolverLayer::onLayerKeyBack() {
    // An open hint takes the back key first, so leaving the screen then needs a second press.
    if (controller.getHintPanel().isOpen()) {
        controller.getHintPanel().dismiss();  // as a tap beside the explanation
        return;
    }
    GameLogic::playButtonSound();  // as the back button
    onBack();
}

void SolverLayer::selectNextGrid() { controller.selectNext(); }

void SolverLayer::onNumberHandler(cw::MenuItem* sender) {
    if (sender == nullptr) {
        return;
    }
    const int number = sender->getTag();
    // This has to come before the lock check: the release of the long press carries the number
    // just locked, and the next branch would unlock it at once.
    if (controller.takeHeldRelease(number)) {
        return;  // the release of the long press that locked it
    }
    if (controller.getLockedNumber() == number) {
        controller.toggleLock(number);  // tapped again: unlocked
        showNumberLock();
        return;
    }
    if (refusesEdit(controller.getSelected(), "str_no_change")) {
        return;
    }
    const BoardController::Edit edit = controller.writeNumber(number);
    // Typing the number a cell already holds also moves on, so a known row can be typed straight
    // through. Other results keep the selection where it is.
    if (isAutoNext &&
        (edit == BoardController::Edit::Done || edit == BoardController::Edit::Unchanged)) {
        selectNextGrid();
    }
}

void SolverLayer::onNext() { selectNextGrid(); }

void SolverLayer::onErase() {
    if (!refusesEdit(controller.getSelected(), "str_no_erase")) {
        controller.erase();
    }
}

// Returns true and shows the given toast when the cell belongs to the typed puzzle under a shown
// answer. With no answer, or with no cell selected (-1), nothing is refused here.
bool SolverLayer::refusesEdit(int cell, const char* toast) const {
    // Over a shown answer the typed puzzle stays as it is; the cells solved can change.
    if (!solvedState || cell < 0 || cell >= static_cast<int>(typedCells.size()) ||
        !typedCells[static_cast<size_t>(cell)]) {
        return false;
    }
    ToastManager::showToastWithPlist(toast, TOAST_SECONDS);
    return true;
}

void SolverLayer::onUndo() { controller.undo(); }

void SolverLayer::onReset() {
    const float w = getContentSize().width;
    CommonConfirmPanel::ask(this, {.size = cw::Size(0.72f * w, 0.6f * w),
                                   .message = text("str_reset_confirm"),
                                   .confirmText = text("btn_ok"),
                                   .onConfirm = [this] { resetSudoku(); }});
}

void SolverLayer::resetSudoku() {
    cancelSearch();
    // Dropped before the empty board is loaded, so the change callback finds no answer left to
    // compare with.
    solvedState.reset();
    if (gridPanel != nullptr) {
        gridPanel->showPuzzleView({});
    }
    const int selected = controller.getSelected();
    controller.load(BoardState(sudokuMode));
    // The selection survives the reset; with nothing selected (-1) the first cell is taken.
    controller.select(std::max(selected, 0));
}

SolverLayer::Carried SolverLayer::takeCarried() const {
    // Holds what restoreCarried needs to bring another layer to the same board, answer display and
    // switch position. A search under way is not part of it.
    return {controller.snapshot(), solvedState, typedGrid, typedCells, hintGrid, isAutoNext};
}

void SolverLayer::restoreCarried(const Carried& carried) {
    isAutoNext = carried.autoNext;
    if (autoNextSwitch != nullptr) {
        autoNextSwitch->setSelectedIndex(isAutoNext ? 1 : 0);
    }
    if (gridPanel == nullptr) {
        return;
    }
    // The board goes in before solvedState, so on a fresh layer a change callback during the
    // restore has no answer to compare with and the carried one is kept.
    controller.restore(carried.board);
    solvedState = carried.solvedState;
    typedGrid = carried.typedGrid;
    typedCells = carried.typedCells;
    hintGrid = carried.hintGrid;
    // The typed cells are marked just while an answer is on display; an empty list shows a plain
    // board.
    gridPanel->showPuzzleView(solvedState ? typedCells : std::vector<bool>());
}

void SolverLayer::onSwitchAutoNext() {
    if (autoNextSwitch != nullptr) {
        isAutoNext = autoNextSwitch->getSelectedIndex() == 1;
    }
}

// --- answer ---

void SolverLayer::onAnswer() {
    isSearchForPlay = false;
    startSearch();
}

void SolverLayer::onPlay() {
    if (gridPanel == nullptr || search_ != nullptr) {
        return;
    }
    // With the answer on display, the puzzle typed is the one played.
    const std::string grid = solvedState ? typedGrid : controller.getState().gridString();
    // A cell whose character converts to less than 1 is empty. With no such cell there is nothing
    // to play, and the search is not started.
    if (std::none_of(grid.begin(), grid.end(),
                     [](char c) { return SudokuUtils::convertSudokuCharToNum(c) < 1; })) {
        ToastManager::showToastWithPlist("hint_board_full", TOAST_SECONDS);
        return;
    }
    // Moves left from a pasted code belong to that code's puzzle and must not be carried into this
    // one.
    pendingMoves.clear();
    isSearchForPlay = true;
    startSearch(grid);
}

bool SolverLayer::startSearch() { return startSearch(controller.getState().gridString()); }

// Returns true once a search has begun, even if it has already ended within this call. A running
// search, a conflict or a text that does not fit the board size gives false.
bool SolverLayer::startSearch(const std::string& puzzle) {
    if (gridPanel == nullptr || search_ != nullptr) {
        return false;  // no board, or its answer is on the way
    }
    // A board that already breaks the rules, such as one with the same number twice in a row, is
    // turned down before any search time is spent on it.
    if (BoardState::fromData("0#" + puzzle, sudokuMode).hasConflict()) {
        ToastManager::showToastWithPlist("str_bad_puzzle", TOAST_SECONDS);
        return false;
    }
    // Kept because showAnswer needs the exact puzzle that was searched, and onPlay may have passed
    // one that differs from the board on display.
    searchGrid = puzzle;
    search_ = SolverSearch::create(puzzle, sudokuMode);
    if (!search_) {
        cw::log("SolverLayer: the board text does not fit board size %d", sudokuMode);
        return false;
    }
    // Boards solved within this first slice are answered straight away, without the solving toast.
    if (search_->step(firstSliceNodes)) {
        showAnswer();
        return true;
    }
    // A hard board: go on in the coming frames.
    ToastManager::showToastWithPlist("str_solving", TOAST_SECONDS);
    // An interval of 0 calls it every frame.
    schedule([this](float dt) { continueSearch(dt); }, 0.f, kSearchKey);
    return true;
}

// Works through slices until this frame's share of time is used up. The clock is read after a
// slice, so each frame does at least one and may run over by part of one, but the screen keeps
// moving.
void SolverLayer::continueSearch(float /*dt*/) {
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::duration<float> share(frameSearchSeconds);
    do {
        if (search_ == nullptr) {
            return;
        }
        if (search_->step(frameSliceNodes)) {
            showAnswer();
            return;
        }
    } while (std::chrono::steady_clock::now() - start < share);
}

void SolverLayer::cancelSearch() {
    // With no search running this does nothing, so callers need not check first.
    if (search_ != nullptr) {
        unschedule(kSearchKey);
        search_ = nullptr;
    }
}

void SolverLayer::showAnswer() {
    unschedule(kSearchKey);
    // Emptying search_ first matters: playing the answer below runs the change callback, whose
    // cancelSearch then finds nothing to drop. The local pointer keeps the list of answers alive
    // until the function ends.
    const std::unique_ptr<SolverSearch> done = std::move(search_);
    const std::vector<std::string>& answers = done->getAnswers();
    if (answers.empty()) {
        ToastManager::showToastWithPlist("str_no_answer", TOAST_SECONDS);
        return;
    }
    if (isSearchForPlay) {
        // A game needs exactly one answer, so several end the attempt here. For the answer display
        // further down, several bring a toast and the first one is shown.
        if (answers.size() > 1) {
            ToastManager::showToastWithPlist("str_own_several", TOAST_SECONDS);
            return;
        }
        // The game gets the searched puzzle and its answer as fields separated by #.
        playPuzzle("0#" + searchGrid + "#" + answers.front());
        return;
    }
    if (answers.size() > 1) {
        ToastManager::showToastWithPlist("str_multiple_answer", TOAST_SECONDS);
    }
    // The answer is one move: undo gives the typed puzzle back.
    const std::string& answer = answers.front();
    BoardState::Move move;
    std::vector<bool> typed;
    for (size_t i = 0; i < searchGrid.size() && i < answer.size(); ++i) {
        const int cell = static_cast<int>(i);
        // Read before the move is played, because afterwards typed and solved cells both hold
        // numbers.
        typed.push_back(controller.getState().getNumber(cell) != 0);
        move.append(controller.getState().placeMove(
            cell, SudokuUtils::convertSudokuCharToNum(answer[i]), false));
    }
    typedGrid = searchGrid;
    typedCells = typed;
    controller.play(move);
    // Taken after the move, so that it equals the board as shown; the change callback drops the
    // display as soon as the two differ.
    solvedState = controller.getState();
    controller.select(-1);
    gridPanel->showPuzzleView(typed);
}

void SolverLayer::playPuzzle(const std::string& puzzle) {
    ScreenArgs args;
    args.mode = sudokuMode;
    args.puzzle = puzzle;
    args.moves = pendingMoves;
    // The moves now live in args and are used up whichever way the question below is answered.
    pendingMoves.clear();
    // The question is asked just when starting would replace a different game of the player's own.
    if (!GameLayer::ownGameDiffers(sudokuMode, puzzle)) {
        Navigator::openFrom(this, Screen::Game, args);
        return;
    }
    const float w = getContentSize().width;
    CommonConfirmPanel::ask(
        this, {.size = cw::Size(0.72f * w, 0.6f * w),
               .message = text("str_own_replace"),
               .confirmText = text("btn_new_game"),
               .cancelText = text("btn_cancel"),
               .onConfirm = [this, args] { Navigator::openFrom(this, Screen::Game, args); }});
}

// --- keyboard and clipboard ---

std::vector<int> SolverLayer::parseGridText(const std::string& text, int side) {
    // Reads one character per cell, with 0 or a dot for an empty one and A to C in either case for
    // 10 to 12. White space is skipped, so a grid may be split over lines. An empty result means
    // the text was refused; a board of side 4 needs exactly 16 cells.
    std::vector<int> cells;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            continue;
        }
        int k = -1;
        if (c == '.' || c == '0') {
            k = 0;
        } else if (c >= '1' && c <= '9') {
            k = c - '0';
        } else if (c >= 'A' && c <= 'C') {
            k = 10 + (c - 'A');
        } else if (c >= 'a' && c <= 'c') {
            k = 10 + (c - 'a');
        }
        // A number above the side, such as 5 on a board of side 4, refuses the whole text, as does
        // one cell too many.
        if (k < 0 || k > side || cells.size() >= static_cast<size_t>(side * side)) {
            return {};
        }
        cells.push_back(k);
    }
    if (cells.size() != static_cast<size_t>(side * side)) {
        return {};
    }
    return cells;
}

// Accepts a game code or a plain grid. A code for this size fills the board and starts the search
// for play; a code for another size opens a solver screen of that size with the whole text; a
// plain grid just fills the board.
bool SolverLayer::pasteText(const std::string& text) {
    if (gridPanel == nullptr) {
        return false;
    }
    if (const std::optional<GameCode> code = GameCode::findIn(text)) {
        if (code->mode != sudokuMode) {
            ScreenArgs args;
            args.mode = code->mode;
            args.puzzle = text;
            return Navigator::openFrom(this, Screen::Solver, args);
        }
        // The grid inside the code goes through this same method, so it replaces the board by the
        // same path as a plain text.
        if (!pasteText(code->gridText())) {
            return false;
        }
        const std::string full = code->format();
        // Finds the second space; what follows it is the list of moves, so "a b c d" gives "c d".
        // With no space at all, the inner result plus 1 wraps round to 0, the search fails again
        // and the moves stay empty.
        const size_t movesAt = full.find(' ', full.find(' ') + 1);
        pendingMoves = movesAt == std::string::npos ? "" : full.substr(movesAt + 1);
        isSearchForPlay = true;
        // Started directly and not through onPlay, which would clear the moves just stored.
        startSearch();
        return true;
    }
    const std::vector<int> cells = parseGridText(text, gridPanel->getSide());
    if (cells.empty()) {
        ToastManager::showToastWithPlist("str_paste_bad", TOAST_SECONDS);
        return false;
    }
    cancelSearch();
    // A shown answer: the pasted puzzle starts on a clear board.
    if (solvedState) {
        resetSudoku();
    }
    // One move for the whole text.
    const BoardState& state = controller.getState();
    BoardState::Move move;
    // parseGridText guarantees one entry per cell. Empty cells are part of the move as 0, and
    // since all of it is played at once below, a single undo takes the paste back.
    for (int i = 0; i < state.getCellCount(); ++i) {
        move.append(state.placeMove(i, cells[static_cast<size_t>(i)], false));
    }
    const int selected = controller.getSelected();
    // With nothing selected (-1) the first cell is selected after the paste.
    controller.play(move, selected < 0 ? 0 : selected);
    return true;
}

std::string SolverLayer::copyText() const { return controller.getState().gridString(); }

void SolverLayer::onKeyPressedHandler(cw::KeyCode key, cw::Event* event) {
    // A key can open another screen, so the layer holds on to itself until the handler returns.
    cw::RefPtr<cw::Node> self(this);
    const cw::KeyModifiers mods = cw::EventKeyboard::modifiersOf(event);
    // The hint has the first claim on a key, then comes P for Play, and the rest goes to the
    // controller.
    if (controller.handleHintKey(key, mods)) {
        return;
    }
    if (key == static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + ('P' - 'A')) &&
        !mods.ctrl && !mods.alt) {
        GameLogic::playButtonSound();  // as the Play button
        onPlay();
        return;
    }
    controller.handleKey(key, mods);
}

// --- hint ---

TipsPanel* SolverLayer::getTipsPanel() const { return controller.getHintPanel().getPanel(); }

void SolverLayer::onHint() {
    // No hint is given while a search is running.
    if (gridPanel == nullptr || search_ != nullptr) {
        return;
    }
    controller.hint();
}

void SolverLayer::hideHint() { controller.closeHint(); }

// Gives the two strips where a toast hides neither the board nor the controls: from the window's
// bottom to the lowest control, and from the board's top to the window's top. World coordinates
// are used because the nodes have different parents.
std::vector<ToastBands::Band> SolverLayer::getToastBands() const {
    if (gridPanel == nullptr) {
        return {};
    }
    float controlsBottom = gridPanel->getWorldBoundingBox().getMinY();
    std::vector<const cw::Node*> controls(numberButtons.begin(), numberButtons.end());
    controls.push_back(autoNextSwitch);
    controls.push_back(answerBtn);
    for (const cw::Node* node : controls) {
        // The switch and the answer button are plain pointers that start out null, so each node is
        // checked.
        if (node != nullptr) {
            controlsBottom = std::min(controlsBottom, node->getWorldBoundingBox().getMinY());
        }
    }
    const float top = cw::Director::getInstance()->getVisibleSize().height;
    return {{0.f, controlsBottom}, {gridPanel->getWorldBoundingBox().getMaxY(), top}};
}
