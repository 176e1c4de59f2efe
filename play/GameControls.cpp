/*
 * Builds the controls around a puzzle board and keeps them up to date. The order of calls matters:
 * buildTopBar() makes the buttons that a landscape placeBoard() measures, placeBoard() stores the
 * board and panel geometry, and buildInfo() and buildControls() lay out against it. Nodes belong
 * to the layer's tree and are remembered here as plain pointers, which the show methods update.
 * Number and note buttons are two menus in the same place, with one visible at a time. isLandscape
 * picks the layout throughout and must not change between these steps.
 */
#include "play/GameControls.h"

#include <algorithm>
#include <cstdio>

#include "board/BoardController.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/SwitchNode.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "play/PausePanel.h"

namespace {

constexpr float kInfoFontSize = 46.f;
// With the 46 unit font this is 64.4 from the middle of one line to the next.
constexpr float kInfoLineStep = 1.4f * kInfoFontSize;
constexpr float kCountFontSize = 40.f;
constexpr float kSwitchScale = 0.6f;
// Landscape: the margin around the board and the controls, the controls' narrowest and
// widest share of the window, the tool slots in a row, and the largest number button.
constexpr float kLandscapeMargin = 40.f;
constexpr float kLandscapePanelMin = 380.f;
constexpr float kLandscapePanelMax = 640.f;
constexpr float kLandscapeToolColumns = 6.f;
constexpr float kLandscapeNumberMax = 180.f;

}  // namespace

std::string GameControls::errorText(int errors, int most) {
    // Two 32-bit numbers of at most 11 characters each, the slash and the closing zero take 24
    // characters, so the text is not cut.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", errors, most);
    return buf;
}

// Callers use these pointers without a null test, so the tool row has to be built first.
std::vector<cw::MenuItemSprite*> GameControls::tools() const {
    return {undoBtn, redoBtn, eraseBtn, notesBtn, fillNotesBtn, hintBtn, answerBtn};
}

// The tool row comes first in both layouts because the number buttons are placed under its
// measured captions; if it fails, the numbers are not attempted.
bool GameControls::buildControls(cw::Node* layer, float w, float h, int n, const Handlers& on) {
    if (isLandscape) {
        return buildToolRow(layer, w, h, boardSide, on) && buildNumberBlock(layer, n, on);
    }
    return buildToolRow(layer, w, h, boardSide, on) && buildNumberRows(layer, w, h, n, on);
}

// The height passed is the middle of the first text line. On landscape that is half a font size
// under the panel's top, so the text starts level with the board; otherwise the line sits 2% of
// the window's height above the board.
bool GameControls::buildInfo(cw::Node* layer, float w, float h, int maxErrors) {
    return isLandscape
               ? buildInfoRow(layer, panelLeft, panelWidth, panelTop - 0.5f * kInfoFontSize,
                              maxErrors)
               : buildInfoRow(layer, 0.f, w, boardBottom + boardSide + 0.02f * h, maxErrors);
}

cw::Vec2 GameControls::tipsPlace(float w, float h, cw::Size& size) const {
    // Under the board, with a margin to the window's bottom on short (tablet) windows;
    // beside it, over the number block, on a landscape window.
    size = cw::Size(boardSide, std::min(boardSide / 2.f, boardBottom - 0.02f * h));
    // The middle lies halfway between the window's bottom and the board. With a board of 1000
    // starting at 700 in a window 2000 high, the box is 500 high around 350, so it covers 100 to
    // 600.
    cw::Vec2 centre(0.5f * w, boardBottom / 2.f);
    // The box hangs from the top edge of the first number button. With that edge at 500 and a
    // board of 900, the height is the smaller of 460 and 450, and the box covers 50 to 500.
    // Without number buttons the place under the board is kept.
    if (isLandscape && numberMenu != nullptr && !numberButtons.empty()) {
        const float top = numberButtons.front()->getBoundingBox().getMaxY();
        size = cw::Size(panelWidth, std::min(top - kLandscapeMargin, 0.5f * boardSide));
        centre = cw::Vec2(panelLeft + 0.5f * panelWidth, top - 0.5f * size.height);
    }
    // A board lying close to the window's bottom can leave no room or a negative height; the size
    // handed out stays at least 1.
    size.height = std::max(1.f, size.height);
    return centre;
}

// Offers two free areas in the layer's own coordinates, the preferred one first: left of the
// board, then under the numbers on landscape, otherwise above the board, then below the buttons.
// The list is empty until the top bar and the time label exist.
std::vector<cw::Rect> GameControls::lensPlaces(const cw::Node* layer) const {
    if (layer == nullptr || backBtn == nullptr || timeLabel == nullptr) {
        return {};
    }
    // Only the corner is converted while the size is taken over from world space, so the result
    // holds as long as the layer is not scaled.
    auto box = [layer](const cw::Node* node) {
        const cw::Rect world = node->getWorldBoundingBox();
        return cw::Rect(layer->convertToNodeSpace(world.origin), world.size);
    };
    if (isLandscape) {
        const float margin = 0.5f * kLandscapeMargin;
        // Undoes the sum in placeBoard() to get the board's left edge: a panel at 1110 beside a
        // board of 900 with a margin of 40 gives 170.
        const float left = panelLeft - kLandscapeMargin - boardSide;
        const float top = std::min(boardBottom + boardSide, box(backBtn).getMinY() - margin);
        // Left of the board, else under the number block.
        float lowest = panelTop;
        // Number and note buttons are both measured although one menu is hidden, so the area does
        // not move when the note mode changes.
        for (const cw::Node* node : lockableButtons()) {
            lowest = std::min(lowest, box(node).getMinY());
        }
        for (const cw::Node* node : numberCountLabels) {
            lowest = std::min(lowest, box(node).getMinY());
        }
        // An area without room is returned with a width or height of 0 instead of being left out,
        // so the first entry keeps its meaning.
        return {{margin, boardBottom, std::max(0.f, left - 2.f * margin),
                 std::max(0.f, top - boardBottom)},
                {panelLeft, margin, panelWidth, std::max(0.f, lowest - 2.f * margin)}};
    }
    const float margin = 0.25f * kLandscapeMargin;
    float top = levelLabel != nullptr ? box(levelLabel).getMinY() : box(backBtn).getMinY();
    for (const cw::Node* button : {backBtn, pauseBtn, settingsBtn, helpBtn}) {
        if (button != nullptr) {
            top = std::min(top, box(button).getMinY());
        }
    }
    // The info row stands above the board, so its text sets the lower limit whenever it reaches
    // higher than the board's edge. With that limit at 1700, the top bar's lowest edge at 1850 and
    // a margin of 10, the upper area starts at 1710 and is 130 high.
    const float above = std::max(box(timeLabel).getMaxY(), boardBottom + boardSide);
    float below = boardBottom;
    for (const cw::Node* node : lockableButtons()) {
        below = std::min(below, box(node).getMinY());
    }
    for (const cw::Node* node : numberCountLabels) {
        below = std::min(below, box(node).getMinY());
    }
    const float left = 0.5f * layer->getContentSize().width - 0.5f * boardSide;
    return {{left, above + margin, boardSide, std::max(0.f, top - above - 2.f * margin)},
            {left, margin, boardSide, std::max(0.f, below - 2.f * margin)}};
}

bool GameControls::buildTopBar(cw::Node* layer, float w, float h, const Handlers& on) {
    // When the host answers true, the three right-hand buttons move down, from 1930 to 1870 in a
    // window 2000 high. The back button keeps its 0.965 either way.
    const float y = PlatformHandler::isBangsScreen() ? 0.935f * h : 0.965f * h;
    // Spaced by the column's width from either edge: a wide window keeps them together.
    const float unit = std::min(w, ScreenLayout::COLUMN_WIDTH);
    // Turns a share of the column into a distance from the right edge. With a window of 2000 and a
    // unit of 1000, 0.935 gives 2000 - 65 = 1935. When the window is no wider than the column, the
    // result is simply that share of the window.
    auto fromRight = [w, unit](float f) { return w - (1.f - f) * unit; };
    struct Entry {
        const char* picture;
        float x;
        float y;
        cw::MenuItemSprite** slot;
        const std::function<void()>* handler;
    };
    // The table points at members and at the caller's handlers, so it is good only during this
    // call.
    const Entry entries[] = {
        {"icon_back.png", 0.065f * unit, 0.965f * h, &backBtn, &on.back},
        {"icon_pause.png", fromRight(0.935f), y, &pauseBtn, &on.pause},
        {"icon_settings.png", fromRight(0.785f), y, &settingsBtn, &on.settings},
        {"icon_help.png", fromRight(0.635f), y, &helpBtn, &on.help},
    };
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    for (const Entry& entry : entries) {
        cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createIconBtn(entry.picture, "");
        if (!button) {
            return false;
        }
        // Short (tablet) windows would cut the buttons off at the top edge.
        const float top = h - 0.55f * button->getContentSize().height;
        button->setPosition(entry.x, std::min(entry.y, top));
        // The handler is copied into the tap callback because the entry merely points into the
        // caller's object, which may be gone when the player taps. An empty handler makes the tap
        // do nothing.
        std::function<void()> handler = *entry.handler;
        GameLogic::setTapCallback(button.get(), [handler](cw::MenuItem*) {
            if (handler) {
                handler();
            }
        });
        menu->addItem(button);
        *entry.slot = button.get();
    }
    layer->addChild(menu);
    // Level and difficulty, between the back button and the others.
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::RefPtr<cw::Label> title = ZnLabelUtils::createLabelWithFontSizeAndColor(
        "", kInfoFontSize, theme->getLayerInfoFontColor());
    if (!title) {
        return false;
    }
    title->setAnchorPoint(cw::Vec2(0.f, 0.5f));
    const float left =
        backBtn->getPositionX() + 0.5f * backBtn->getContentSize().width + 0.02f * unit;
    title->setPosition(left, helpBtn->getPositionY());
    layer->addChild(title);
    levelLabel = title.get();
    // The room between the label's left edge and the help button, less a small gap. showLevel()
    // shrinks longer texts to this width.
    levelLabelMaxWidth =
        helpBtn->getPositionX() - 0.5f * helpBtn->getContentSize().width - 0.02f * unit - left;
    return true;
}

// Chooses the board's side and middle and stores the geometry the other builders read. Upright
// windows use a fixed share of the width: 1080 gives a side of 1036.8, or 842.4 in the tablet
// layout. Only the landscape branch sets the panel fields, and it needs the back button to exist.
GameControls::BoardPlace GameControls::placeBoard(float w, float h) {
    float side = 0.96f * w;
    cw::Vec2 centre(0.5f * w, 0.61f * h);
    if (isLandscape) {
        const cw::Rect top = backBtn->getBoundingBox();
        const float margin = kLandscapeMargin;
        // Example: a window 1920 wide with the back button's lower edge at 980 gives a room of
        // 900. The panel could have 1920 - 120 - 900 = 900 and is held to 640, the board stays
        // 900, and board plus panel are centred with 170 free on either side. The panel then
        // starts at 1110, its top at 940.
        const float boardRoom = top.getMinY() - 2.f * margin;
        // The controls take what the board leaves, between their narrowest and widest.
        panelWidth =
            std::clamp(w - 3.f * margin - boardRoom, kLandscapePanelMin, kLandscapePanelMax);
        // A narrow window shrinks the board instead of the panel: at a width of 1200 with a room
        // of 900 the panel takes its least 380, and the board gets 1200 - 120 - 380 = 700.
        side = std::min(boardRoom, w - 3.f * margin - panelWidth);
        const float left = 0.5f * (w - side - margin - panelWidth);
        // Centred in the room under the top bar; the controls start level with its top.
        centre = cw::Vec2(left + 0.5f * side, margin + 0.5f * boardRoom);
        panelLeft = left + side + margin;
        panelTop = centre.y + 0.5f * side;
    } else if (ScreenLayout::isTabletLayout()) {
        side = 0.78f * w;
        centre = cw::Vec2(0.5f * w, 0.58f * h);
    }
    boardSide = side;
    boardBottom = centre.y - side / 2.f;
    return {side, centre};
}

void GameControls::showLevel(const std::string& value) {
    if (levelLabel == nullptr) {
        return;
    }
    levelLabel->setString(value);
    // The scale is put back first so that a short text after a long one returns to full size. A
    // text 600 wide with room for 450 is then drawn at 0.75.
    levelLabel->setScale(1.f);
    const float width = levelLabel->getContentSize().width;
    if (width > levelLabelMaxWidth && levelLabelMaxWidth > 0.f) {
        levelLabel->setScale(levelLabelMaxWidth / width);
    }
}

bool GameControls::buildInfoRow(cw::Node* layer, float left, float w, float infoY, int maxErrors) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    auto make = [&](const std::string& value, float x, const cw::Vec2& anchor) {
        cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
            value, kInfoFontSize, theme->getLayerInfoFontColor());
        if (label) {
            label->setAnchorPoint(anchor);
            label->setPosition(x, infoY);
            layer->addChild(label);
        }
        return label;
    };
    const cw::Vec2 right(1.f, 0.5f);
    const cw::Vec2 leftward(0.f, 0.5f);
    // Beside the board the two stand one above the other, names and values meeting at the
    // middle.
    const bool stacked = isLandscape;
    const float nameX = left + (stacked ? 0.48f : 0.2f) * w;
    const float valueX = left + (stacked ? 0.52f : 0.25f) * w;
    cw::RefPtr<cw::Label> timeName = make(text("str_time"), nameX, right);
    cw::RefPtr<cw::Label> timeValue = make(ZnTools::znTimeToStr(0), valueX, leftward);
    const float errorDx = stacked ? 0.f : 0.5f * w;
    const float errorDy = stacked ? -kInfoLineStep : 0.f;
    cw::RefPtr<cw::Label> errorName = make(text("str_error"), nameX + errorDx, right);
    cw::RefPtr<cw::Label> errorValue = make(errorText(0, maxErrors), valueX + errorDx, leftward);
    // The helper puts each label on the first line's height, so the mistakes pair is moved
    // afterwards: one line step down when stacked, not at all when both pairs share a row.
    if (errorName && errorValue) {
        errorName->setPositionY(infoY + errorDy);
        errorValue->setPositionY(infoY + errorDy);
    }
    if (!timeName || !timeValue || !errorName || !errorValue) {
        return false;
    }
    // Only the two values are remembered, since showTime() and showErrors() change them later; the
    // names keep their text.
    timeLabel = timeValue.get();
    errorLabel = errorValue.get();
    return true;
}

// Makes the seven tools in the order of tools(), places them, then decorates the finished buttons.
// BoardController fills the button pointers through the addresses in the list, so the code below
// the null test may use them.
bool GameControls::buildToolRow(cw::Node* layer, float w, float h, float side, const Handlers& on) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::RefPtr<cw::Menu> menu = BoardController::buildToolRow(
        {
            {TOOLS[TOOL_UNDO].picture, TOOLS[TOOL_UNDO].key, on.undo, &undoBtn},
            {TOOLS[TOOL_REDO].picture, TOOLS[TOOL_REDO].key, on.redo, &redoBtn},
            {TOOLS[TOOL_ERASE].picture, TOOLS[TOOL_ERASE].key, on.erase, &eraseBtn},
            {TOOLS[TOOL_NOTES].picture, TOOLS[TOOL_NOTES].key, on.notes, &notesBtn},
            {TOOLS[TOOL_FILL_NOTES].picture, TOOLS[TOOL_FILL_NOTES].key, on.fillNotes,
             &fillNotesBtn},
            {TOOLS[TOOL_HINT].picture, TOOLS[TOOL_HINT].key, on.hint, &hintBtn},
            {TOOLS[TOOL_ANSWER].picture, TOOLS[TOOL_ANSWER].key, on.answer, &answerBtn},
        },
        isLandscape ? kLandscapeToolColumns * panelWidth / 3.f : side);
    if (!menu) {
        return false;
    }
    if (isLandscape) {
        placeToolGrid(menu.get());
    } else {
        // buildNumberRows() works out the same height again to place the numbers beneath, so the
        // 0.06 must change in both places.
        menu->setPosition(0.5f * w, boardBottom - 0.06f * h);
    }
    layer->addChild(menu);
    // Redo shows the undo arrow mirrored.
    for (cw::Node* image :
         {redoBtn->getNormalImage(), redoBtn->getSelectedImage(), redoBtn->getDisabledImage()}) {
        // An image that is missing or is no sprite fails the cast and is left as it is.
        if (auto* sprite = dynamic_cast<cw::Sprite*>(image)) {
            sprite->setFlippedX(true);
        }
    }

    // The note switch in the notes button's upper right corner.
    cw::RefPtr<SwitchNode> sw = SwitchNode::create();
    if (!sw) {
        return false;
    }
    const cw::Size notesSize = notesBtn->getContentSize();
    sw->setScale(kSwitchScale);
    sw->setPosition(0.9f * notesSize.width, 0.9f * notesSize.height);
    // Off agrees with the number menus, which start with the note buttons hidden.
    sw->setSwitchState(false);
    notesBtn->addChild(sw);
    noteSwitch = sw.get();

    // Hint badges on the hint and answer buttons.
    auto badge = [&](cw::MenuItemSprite* button, cw::Sprite** sprite, cw::Label** label) {
        // The count is a child of its background and the background a child of the button, so both
        // move and hide with the button. The text here is only a start value; showHintCount()
        // replaces it with the number of hints.
        cw::RefPtr<cw::Sprite> bg = cw::Sprite::createWithSpriteFrameName("prop_count_bg.png");
        cw::RefPtr<cw::Label> count = ZnLabelUtils::createLabelWithFontSizeAndColor(
            "AD", PausePanel::AD_BADGE_FONT_SIZE, theme->getPropNumFontColor());
        if (!bg || !count) {
            return false;
        }
        const cw::Size size = button->getContentSize();
        bg->setColor(theme->getPropNumBgNorColor());
        bg->setPosition(0.9f * size.width, 0.9f * size.height);
        const cw::Size bgSize = bg->getContentSize();
        count->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
        count->setPosition(0.5f * bgSize.width, 0.5f * bgSize.height);
        bg->addChild(count);
        button->addChild(bg);
        *sprite = bg.get();
        *label = count.get();
        return true;
    };
    return badge(hintBtn, &hintBadge, &hintBadgeLabel) &&
           badge(answerBtn, &answerBadge, &answerBadgeLabel);
}

void GameControls::placeToolGrid(cw::Menu* menu) const {
    // Rows of three under the time and mistakes, each slot a third of the panel.
    const std::vector<cw::MenuItem*> items = menu->getItems();
    if (items.empty()) {
        return;
    }
    const cw::MenuItem* first = items.front();
    // The first tool stands for all: its scaled height and caption set the distance between rows.
    // The caption is a child of the button, so its height is multiplied by both scales.
    const float itemHeight = first->getContentSize().height * first->getScaleY();
    float captionHeight = 0.f;
    if (const cw::Node* caption = first->getChildByTag(BUTTON_LABEL_TAG)) {
        captionHeight =
            caption->getContentSize().height * caption->getScaleY() * first->getScaleY();
    }
    const float pitch = itemHeight + captionHeight + 0.5f * kLandscapeMargin;
    const float slot = panelWidth / 3.f;
    for (size_t i = 0; i < items.size(); ++i) {
        // Columns run -1, 0, 1 around the menu's middle and rows go downwards. With a panel of
        // 600, item 5 has column 2 and row 1 and lands at 200 to the right, one row down; the
        // seventh tool begins a third row.
        const float col = static_cast<float>(i % 3);
        const float row = static_cast<float>(i / 3);
        items[i]->setPosition((col - 1.f) * slot, -row * pitch);
    }
    // The second info line ends one line step and one font size below the panel's top; the
    // remaining half font size is a gap. With the top at 940 this gives 806.6, and the buttons'
    // upper edges start a tenth of their height lower.
    const float infoBottom = panelTop - kInfoLineStep - 1.5f * kInfoFontSize;
    menu->setPosition(panelLeft + 0.5f * panelWidth, infoBottom - 0.6f * itemHeight);
}

// Fits the number and note buttons into what the tools leave of the panel. The tool grid must
// already be on the layer, because its real boxes in world space set the upper limit.
bool GameControls::buildNumberBlock(cw::Node* layer, int n, const Handlers& on) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    // Below the tool captions.
    float toolBottom = panelTop;
    for (cw::MenuItemSprite* tool : tools()) {
        toolBottom = std::min(toolBottom, tool->getWorldBoundingBox().getMinY());
        if (const cw::Node* caption = tool->getChildByTag(BUTTON_LABEL_TAG)) {
            toolBottom = std::min(toolBottom, caption->getWorldBoundingBox().getMinY());
        }
    }
    toolBottom = layer->convertToNodeSpace(cw::Vec2(0.f, toolBottom)).y;
    // Four numbers give 2 by 2, six give 3 columns in 2 rows, nine 3 by 3 and sixteen 4 by 4. The
    // division rounds up, so an incomplete last row still counts.
    const int columns = n <= 4 ? 2 : n <= 9 ? 3 : 4;
    const int rows = (n + columns - 1) / columns;
    // Each row is a button and its count badge below it (0.35 b down, half a badge tall).
    cw::RefPtr<cw::Sprite> probe = cw::Sprite::createWithSpriteFrameName("num_count_bg.png");
    const float badgeHalf = probe ? 0.5f * probe->getContentSize().height : 0.f;
    const float gap = 0.25f;  // of a button, between buttons
    // Three columns with two gaps of a quarter button take 3.5 buttons, so a panel of 630 allows a
    // side of 180.
    const float byWidth = panelWidth / (static_cast<float>(columns) * (1.f + gap) - gap);
    const float room = toolBottom - 0.5f * kLandscapeMargin - kLandscapeMargin;
    // A row is its button, its badge hanging 0.35 b below (smaller with a small button) and
    // a gap of 0.1 b: the block's height and the rows' pitch for buttons of side `side`.
    auto badgeScaleOf = [](float side) {
        return std::min(1.f, side / (0.1f * ScreenLayout::COLUMN_WIDTH));
    };
    auto pitchOf = [&](float side) { return 1.45f * side + badgeHalf * badgeScaleOf(side); };
    // The last row needs no gap below it, hence 1.35 instead of 1.45. Leaving out the badge, three
    // rows of 100 take 2 x 145 + 135 = 425.
    auto heightOf = [&](float side) {
        return static_cast<float>(rows - 1) * pitchOf(side) + 1.35f * side +
               badgeHalf * badgeScaleOf(side);
    };
    float b = std::max(1.f, std::min(byWidth, kLandscapeNumberMax));
    // The side is found by stepping down because the badge's scale stops changing above a certain
    // button size, which makes the height no simple multiple of the side. The floor of 1 ends the
    // loop even when the room is negative.
    while (b > 1.f && heightOf(b) > room) {
        b -= 1.f;
    }
    const cw::Size size(b, b);
    const float scale = b / (0.1f * ScreenLayout::COLUMN_WIDTH);
    const float pitchX = b * (1.f + gap);
    const float pitchY = pitchOf(b);
    const float blockWidth = static_cast<float>(columns) * pitchX - gap * b;
    // Positions are button middles. With three columns of 100 the block is 350 wide, so in a panel
    // of 640 the first middle lies 145 + 50 = 195 from the panel's left edge.
    const float x0 = panelLeft + 0.5f * (panelWidth - blockWidth) + 0.5f * b;
    const float y0 = toolBottom - 0.5f * kLandscapeMargin - 0.5f * b;

    cw::RefPtr<cw::Menu> numbers = cw::Menu::create();
    cw::RefPtr<cw::Menu> notes = cw::Menu::create();
    for (int k = 1; k <= n; ++k) {
        if (!addNumberButton(numbers.get(), notes.get(), k, n, size, scale, theme, on)) {
            return false;
        }
        // addNumberButton() has just appended this number's nodes, so the last entries are the
        // ones to place. The count label's parent is its badge background, which gets the same
        // scale the height was computed with.
        if (cw::Node* badge = numberCountLabels.back()->getParent()) {
            badge->setScale(badgeScaleOf(b));
        }
        // Counts from 0 to fill row by row: number 5 in three columns has index 4 and goes to the
        // second column of the second row.
        const int at = k - 1;
        const cw::Vec2 pos(x0 + static_cast<float>(at % columns) * pitchX,
                           y0 - static_cast<float>(at / columns) * pitchY);
        numberButtons.back()->setPosition(pos);
        noteButtons.back()->setPosition(pos);
    }
    notes->setVisible(false);
    layer->addChild(numbers);
    layer->addChild(notes);
    numberMenu = numbers.get();
    noteMenu = notes.get();
    return true;
}

// Makes one number's button, count badge and note toggle and appends them to the lists. It has to
// be called with k rising from 1, because numberButton(), noteButton() and countLabel() look up
// number k at index k - 1. The caller positions the buttons.
bool GameControls::addNumberButton(cw::Menu* numbers, cw::Menu* notes, int k, int n,
                                   const cw::Size& size, float scale,
                                   const cw::RefPtr<ColorThemeData>& theme, const Handlers& on) {
    const float b = size.width;
    const std::string label = SudokuUtils::convertSudokuNumToStr(k);
    cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createNumBtn(label, size, scale);
    cw::RefPtr<cw::MenuItemToggle> note = GameLogic::createNoteBtn(label, size, scale);
    cw::RefPtr<cw::Sprite> badge = cw::Sprite::createWithSpriteFrameName("num_count_bg.png");
    cw::RefPtr<cw::Label> count = ZnLabelUtils::createLabelWithFontSizeAndColor(
        ZnTools::znIntToStr(n), kCountFontSize, theme->getLeftNumCountFontColor());
    // Tested before anything is appended, so a failure does not leave the three lists with
    // different lengths.
    if (!button || !note || !badge || !count) {
        return false;
    }
    // The tag tells the shared handler which number was tapped, as the callback passes on only the
    // sender. Unlike the top bar's callbacks, these call the handler without testing it, so both
    // must be set.
    button->setTag(k);
    GameLogic::setTapCallback(button.get(),
                              [number = on.number](cw::MenuItem* sender) { number(sender); });
    badge->setColor(theme->getLeftNumCountBgColor());
    badge->setPosition(0.5f * b, -0.35f * b);
    const cw::Size badgeSize = badge->getContentSize();
    count->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    count->setPosition(0.5f * badgeSize.width, 0.5f * badgeSize.height);
    badge->addChild(count);
    button->addChild(badge);
    numbers->addItem(button);
    numberButtons.push_back(button.get());
    numberCountLabels.push_back(count.get());

    note->setTag(k);
    GameLogic::setTapCallback(note.get(), [note = on.note](cw::MenuItem* sender) { note(sender); });
    // The locked number's buttons wear a frame.
    BoardController::addLockFrame(button.get(), b, theme->getGridSelectBorderColor());
    BoardController::addLockFrame(note.get(), b, theme->getGridSelectBorderColor());
    notes->addItem(note);
    noteButtons.push_back(note.get());
    return true;
}

// The upright layout: one row of numbers under the tool captions, with the note row at the same
// place. The tools must be on the layer already, since their captions are measured.
bool GameControls::buildNumberRows(cw::Node* layer, float w, float h, int n, const Handlers& on) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const float toolY = boardBottom - 0.06f * h;
    // Below the tool captions, however tall they come out.
    float toolBottom = toolY;
    for (cw::MenuItemSprite* tool : tools()) {
        if (const cw::Node* caption = tool->getChildByTag(BUTTON_LABEL_TAG)) {
            toolBottom = std::min(
                toolBottom, layer->convertToNodeSpace(caption->getWorldBoundingBox().origin).y);
        }
    }
    const float rowTop = std::min(toolY - 0.06f * h, toolBottom - 0.01f * h);
    // The count badges hang 0.35 b below the buttons; all of it stays on the window.
    cw::RefPtr<cw::Sprite> probe = cw::Sprite::createWithSpriteFrameName("num_count_bg.png");
    const float badgeHalf = probe ? 0.5f * probe->getContentSize().height : 0.f;
    // A row needs 1.35 sides plus half a badge between its top and a 1% margin at the bottom. With
    // a height of 2000, a row top of 500 and half a badge of 20, the side may be 460 / 1.35, about
    // 340.
    const float fit = (rowTop - 0.01f * h - badgeHalf) / 1.35f;
    // Dividing by n + 1 leaves room for the paddings: at a width of 1080 nine buttons get 108 each
    // and eight paddings of 12, in all 1068. With four numbers the cap of 0.14 applies and gives
    // 151.2.
    const float b = std::max(1.f, std::min({0.14f * w, w / static_cast<float>(n + 1), fit}));
    const cw::Size size(b, b);
    const float scale = b / (0.1f * w);
    const cw::Vec2 rowPos(0.5f * w, rowTop - b / 2.f);

    cw::RefPtr<cw::Menu> numbers = cw::Menu::create();
    cw::RefPtr<cw::Menu> notes = cw::Menu::create();
    for (int k = 1; k <= n; ++k) {
        if (!addNumberButton(numbers.get(), notes.get(), k, n, size, scale, theme, on)) {
            return false;
        }
    }
    numbers->alignItemsHorizontallyWithPadding(b / static_cast<float>(n));
    notes->alignItemsHorizontallyWithPadding(b / static_cast<float>(n));
    numbers->setPosition(rowPos);
    notes->setPosition(rowPos);
    notes->setVisible(false);
    layer->addChild(numbers);
    layer->addChild(notes);
    numberMenu = numbers.get();
    noteMenu = notes.get();
    return true;
}

// Shows the hints left on both badges, or "AD" in the warning colour when the count is below 1.
// isNoHintLeft remembers which look is on, so colours are set only when the state changes, while a
// positive number is written on each call.
void GameControls::showHintCount(int hints) {
    if (hintBadge == nullptr || answerBadge == nullptr) {
        return;
    }
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    if (hints < 1) {
        if (!isNoHintLeft) {
            hintBadge->setColor(theme->getPropNumBgWarnColor());
            answerBadge->setColor(theme->getPropNumBgWarnColor());
            hintBadgeLabel->setString("AD");
            answerBadgeLabel->setString("AD");
            isNoHintLeft = true;
        }
        return;
    }
    if (isNoHintLeft) {
        hintBadge->setColor(theme->getPropNumBgNorColor());
        answerBadge->setColor(theme->getPropNumBgNorColor());
        isNoHintLeft = false;
    }
    hintBadgeLabel->setString(ZnTools::znIntToStr(hints));
    answerBadgeLabel->setString(ZnTools::znIntToStr(hints));
}

void GameControls::showNumbers(const std::vector<int>& counts, unsigned used, int locked) {
    // The shorter length bounds the loop, so a count list that does not match the built buttons
    // stays in range.
    const size_t n = std::min(counts.size(), numberButtons.size());
    for (size_t i = 0; i < n; ++i) {
        numberCountLabels[i]->setString(ZnTools::znIntToStr(counts[i]));
        // Bit i stands for number i + 1: a mask of 4 switches off the button of 3, and so does a
        // count of 0 at index 2.
        numberButtons[i]->setEnabled(counts[i] > 0 && (used & (1u << i)) == 0);
    }
    // The locked number's button stays live, so that a tap can unlock it.
    if (cw::MenuItemSprite* button = numberButton(locked)) {
        button->setEnabled(true);
    }
}

void GameControls::showNotes(unsigned notes) {
    for (size_t i = 0; i < noteButtons.size(); ++i) {
        // The same bit order as in showNumbers(): a mask of 5 selects the notes 1 and 3 and clears
        // the others.
        noteButtons[i]->setSelectedIndex((notes & (1u << i)) != 0 ? 1 : 0);
    }
}

// Menus and switch change together because isNoteMode() reads the switch and press() relies on it
// to pick the visible row. If one of them is not built, nothing changes and the answer is false.
bool GameControls::showNoteMode(bool on) {
    if (numberMenu == nullptr || noteMenu == nullptr || noteSwitch == nullptr) {
        return false;
    }
    numberMenu->setVisible(!on);
    noteMenu->setVisible(on);
    noteSwitch->setSwitchState(on);
    return true;
}

// Numbers count from 1 and the list from 0; a value outside the list gives null, which the callers
// test.
cw::MenuItemSprite* GameControls::numberButton(int k) const {
    return k >= 1 && k <= static_cast<int>(numberButtons.size()) ? numberButtons[k - 1] : nullptr;
}

cw::MenuItemToggle* GameControls::noteButton(int k) const {
    return k >= 1 && k <= static_cast<int>(noteButtons.size()) ? noteButtons[k - 1] : nullptr;
}

cw::Label* GameControls::countLabel(int k) const {
    return k >= 1 && k <= static_cast<int>(numberCountLabels.size()) ? numberCountLabels[k - 1]
                                                                     : nullptr;
}

std::vector<cw::MenuItem*> GameControls::lockableButtons() const {
    std::vector<cw::MenuItem*> items(numberButtons.begin(), numberButtons.end());
    items.insert(items.end(), noteButtons.begin(), noteButtons.end());
    return items;
}

// Gives the free bands above and below the controls as pairs of lower and upper height in world
// space, the bottom one first. Hidden note buttons count too, so the bands stay put when the mode
// changes. The board must not be null.
std::vector<std::pair<float, float>> GameControls::toastBands(const cw::Node* board) const {
    float rowsBottom = board->getWorldBoundingBox().getMinY();
    for (const cw::Node* node : lockableButtons()) {
        rowsBottom = std::min(rowsBottom, node->getWorldBoundingBox().getMinY());
    }
    for (const cw::Node* node : numberCountLabels) {
        rowsBottom = std::min(rowsBottom, node->getWorldBoundingBox().getMinY());
    }
    const float top = cw::Director::getInstance()->getVisibleSize().height;
    return {{0.f, rowsBottom}, {board->getWorldBoundingBox().getMaxY(), top}};
}

void GameControls::showTime(int seconds) {
    if (timeLabel != nullptr) {
        timeLabel->setString(ZnTools::znTimeToStr(seconds));
    }
}

void GameControls::showErrors(int errors, int most) {
    if (errorLabel != nullptr) {
        errorLabel->setString(errorText(errors, most));
    }
}

bool GameControls::isNoteMode() const { return noteSwitch != nullptr && noteSwitch->isSwitchOn(); }

// Acts like a tap on number k in the current mode, so the same handlers run. A disabled number
// button is passed over, and a number without a button does nothing.
void GameControls::press(int k) const {
    if (isNoteMode()) {
        if (cw::MenuItemToggle* toggle = noteButton(k)) {
            toggle->activate();
        }
    } else if (cw::MenuItemSprite* button = numberButton(k)) {
        if (button->isEnabled()) {
            button->activate();
        }
    }
}
