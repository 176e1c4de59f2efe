/*
 * Builds the help pages from the same board, tool icons and number buttons as the game, laid out
 * from top to bottom. init() makes the title and the page view, then asks createHelpPage() for
 * each page in the current board size. Each vertical position on a page follows from the part
 * above it: board, tools, numbers, and last the tip, which is shrunk into the room that remains
 * above the page dots. The static text helpers choose the example and word the digit range for
 * page 0.
 */
#include "screens/HelpLayer.h"

#include <algorithm>
#include <cstdio>

#include "board/GridPanel.h"
#include "core/BoardSize.h"
#include "core/BoardState.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/SwitchNode.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "play/GameControls.h"
#include "shell/Navigator.h"

namespace {

constexpr size_t kTipLimit = 255;
constexpr float kToolScale = 0.9f;
constexpr float kIndicatorY = 0.04f;  // of the page height
constexpr float kTipFontSize = 46.f;
constexpr float kSmallestTipFontSize = 24.f;

// The tip centred between `bottom` and `top`, its font made smaller until it fits there.
void fitTip(cw::Label* tip, float width, float bottom, float top) {
    tip->setMaxLineWidth(width);
    // Tries 46, 44, 42 and so on down to 24. A text too tall even at 24 keeps that size and is
    // still centred, so it can reach past the band.
    for (float font = kTipFontSize; font >= kSmallestTipFontSize; font -= 2.f) {
        tip->setFontSize(font);
        if (tip->getContentSize().height <= top - bottom) {
            break;
        }
    }
    tip->setPositionY(0.5f * (bottom + top));
}

// The size's example; the default size's for a mode with no row.
const BoardSize& example(SUDOKU_MODE mode) {
    const BoardSize* size = BoardSize::find(mode);
    // Relies on the default mode having a row, since the result is used without a check.
    return size != nullptr ? *size : *BoardSize::find(BoardSize::DEFAULT_MODE);
}

// "1~9" reads as a range in Chinese, Japanese and Korean; other languages get "1–9".
std::string shownRange(const std::string& range) {
    const std::string lang = cw::Device::getInstance()->getCurrentLanguageCode();
    if (lang == "zh" || lang == "ja" || lang == "ko") {
        return range;
    }
    std::string out = range;
    // For example, "1~9,A~C" becomes "1–9, A–C".
    ZnTextManager::replaceAll(out, "~", "\u2013");
    ZnTextManager::replaceAll(out, ",", ", ");
    return out;
}

}  // namespace

std::string HelpLayer::getExampleData(SUDOKU_MODE mode) { return example(mode).helpExample; }

std::string HelpLayer::getRangeText(SUDOKU_MODE mode) { return example(mode).digitRange; }

std::string HelpLayer::fillRangeTip(const std::string& format, const std::string& value,
                                    size_t limit) {
    std::string out = format;
    size_t from = 0;
    for (int i = 0; i < 2; ++i) {
        const size_t at = out.find("%s", from);
        if (at == std::string::npos) {
            break;
        }
        out.replace(at, 2, value);
        // Searching on after the inserted value means a "%s" inside the value itself is never
        // replaced. With "%s or %s" and "1-9" the result is "1-9 or 1-9"; a format with fewer
        // marks just ends the loop early.
        from = at + value.size();
    }
    return ZnTools::znCutUtf8(out, limit);  // no character split
}

cw::RefPtr<HelpLayer> HelpLayer::create() {
    auto layer = cw::makeRef<HelpLayer>();
    return layer->init() ? layer : nullptr;
}

bool HelpLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    isKeyBackEnabled = true;
    const cw::Size win = getContentSize();
    const float w = win.width;
    const float h = win.height;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    addChild(menu, 1);
    if (auto back = GameLogic::createBackBtn(win, [this] { onBack(); })) {
        menu->addItem(back);
        back_ = back.get();
    }

    // The title sits a little lower on screens for which isBangsScreen() is true.
    const float f = PlatformHandler::isBangsScreen() ? 0.945f : 0.965f;
    float titleHeight = 0.f;
    if (auto title = ZnLabelUtils::createLabelWithFontSizeAndColor(
            text("title_help"), 68.f, theme->getLayerInfoFontColor())) {
        title->setPosition(0.5f * w, f * h);
        addChild(title, 1);
        title_ = title.get();
        titleHeight = title->getContentSize().height;
    }

    // The title is centred on f * h, so taking off half its height ends the pages at its lower
    // edge. Without a title the pages reach up to that line.
    cw::RefPtr<cw::PageView> view = cw::PageView::create(cw::Size(w, f * h - titleHeight / 2.f));
    if (!view) {
        return false;
    }
    view->setIndicatorEnabled(true);
    view->setIndicatorPositionAsAnchorPoint(cw::Vec2(0.5f, kIndicatorY));
    view->setIndicatorIndexNodesColor(theme->getBtnDisColor());
    view->setIndicatorSelectedIndexColor(theme->getBtnNorColor());
    view->setIndicatorIndexNodesOpacity(255);
    view->setIndicatorSelectedIndexOpacity(255);
    view->setPosition(0.f, 0.f);
    addChild(view);
    pageView_ = view.get();

    const cw::Size viewSize = view->getContentSize();
    const SUDOKU_MODE mode = GameData::getInstance()->getSudokuMode();
    for (int i = 0; i < PAGE_COUNT; ++i) {
        cw::RefPtr<cw::Node> container = cw::Node::create();
        container->setContentSize(viewSize);
        if (cw::RefPtr<cw::Node> page = createHelpPage(i, viewSize, mode)) {
            page->setPosition(0.f, 0.f);
            container->addChild(page);
        }
        // The container is added even when its page could not be built, so view index and page
        // number stay equal.
        view->addPage(container);
    }
    return true;
}

cw::RefPtr<cw::Node> HelpLayer::createHelpPage(int page, const cw::Size& size, SUDOKU_MODE mode) {
    const float W = size.width;
    const float H = size.height;
    const BoardSize& ex = example(mode);
    const int c = ex.side;
    const bool pad = ScreenLayout::isTabletLayout();
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    cw::RefPtr<cw::Node> node = cw::Node::create();
    node->setContentSize(size);

    // Tablets get a narrower board, leaving height for the rows beneath it.
    const float B = pad ? 0.6f * W : 0.94f * W;
    cw::RefPtr<GridPanel> board = GridPanel::create(B, mode);
    if (!board) {
        cw::log("HelpLayer: no board for page %d", page);
        return node;
    }
    board->setPosition(0.5f * W, (pad ? 0.75f : 0.7f) * H);
    board->showState(BoardState::fromData(ex.helpExample, mode));
    board->setName(BOARD_NAME);
    node->addChild(board);
    // Lower edge of the board, from which the tools or the rules tip are placed.
    const float Y = board->getPositionY() - B / 2.f;
    // Tips stay above the page dots (26 units high).
    const float dotsTop = kIndicatorY * H + 13.f + 0.015f * H;

    // Created empty; the text follows per page. fitTip() later replaces the font size and the
    // vertical position set here, but keeps the horizontal centre.
    cw::RefPtr<cw::Label> tip =
        ZnLabelUtils::createLabelWithFontSizeAndColor("", 46.f, theme->getLayerInfoFontColor());
    if (tip) {
        tip->setMaxLineWidth(0.8f * W);
        tip->setHorizontalAlignment(cw::TextHAlignment::Center);
        tip->setPosition(0.5f * W, 0.14f * H);
        tip->setName(TIP_NAME);
        node->addChild(tip, 1);
    }
    char key[32];
    std::snprintf(key, sizeof key, "help_tips_%d", page);

    if (page == 0) {
        board->showRowBorder(0, cw::Color3B::GREEN);
        board->showLineBorder(0, cw::Color3B::RED);
        // Boxes count from 0, so c - 1 is the last one, 8 on a 9x9 board, well away from the
        // framed first row.
        board->showGroupBorder(c - 1, cw::Color3B::YELLOW);
        if (tip) {
            tip->setString(fillRangeTip(text(key), shownRange(ex.digitRange), kTipLimit));
            fitTip(tip.get(), 0.8f * W, dotsTop, Y - 0.02f * H);
        }
        // The rules page ends here, without tools, numbers or hand.
        return node;
    }
    if (tip) {
        tip->setString(text(key));
    }

    // The play screen's tools, in its order, spread evenly across the row.
    const auto& tools = GameControls::TOOLS;
    auto toolX = [&tools](size_t i) {
        // The middle of slot i as a fraction of the width: with five tools this gives 0.1, 0.3,
        // 0.5, 0.7 and 0.9.
        return (2.f * static_cast<float>(i) + 1.f) / (2.f * static_cast<float>(tools.size()));
    };
    constexpr size_t kRedo = GameControls::TOOL_REDO;
    constexpr size_t kNotes = GameControls::TOOL_NOTES;
    constexpr size_t kHint = GameControls::TOOL_HINT;
    constexpr size_t kAnswer = GameControls::TOOL_ANSWER;
    cw::RefPtr<cw::Node> toolRow = cw::Node::create();
    toolRow->setName(TOOLS_NAME);
    node->addChild(toolRow);
    std::vector<cw::RefPtr<cw::MenuItemSprite>> icons;
    float iconHeight = 0.f;
    for (const GameControls::Tool& tool : tools) {
        cw::RefPtr<cw::MenuItemSprite> icon = GameLogic::createIconBtn(tool.picture, tool.key);
        // Failed icons are kept as null entries, so positions still match the TOOL_ constants
        // compared below.
        icons.push_back(icon);
        if (icon) {
            icon->setScale(kToolScale);
            // The tallest icon at its drawn scale sets the distance to the number row.
            iconHeight = std::max(iconHeight, icon->getContentSize().height * kToolScale);
        }
    }
    const float T = pad ? Y - 0.7f * iconHeight : Y - 0.1f * B;
    for (size_t i = 0; i < icons.size(); ++i) {
        cw::MenuItemSprite* icon = icons[i].get();
        if (icon == nullptr) {
            continue;
        }
        icon->setPosition(toolX(i) * W, T);
        toolRow->addChild(icons[i]);
        const cw::Size iconSize = icon->getContentSize();
        if (i == kRedo) {
            // Redo shows the undo arrow mirrored, as on the play screen.
            for (cw::Node* image :
                 {icon->getNormalImage(), icon->getSelectedImage(), icon->getDisabledImage()}) {
                if (auto* sprite = dynamic_cast<cw::Sprite*>(image)) {
                    sprite->setFlippedX(true);
                }
            }
        }
        if (i == kNotes) {
            if (cw::RefPtr<SwitchNode> on = SwitchNode::create()) {
                on->setScale(0.6f);
                on->setPosition(0.9f * iconSize.width, 0.9f * iconSize.height);
                // The switch shows on only on page 2, the page whose hand points at notes.
                on->setSwitchState(page == 2);
                icon->addChild(on);
            }
        } else if (i == kHint || i == kAnswer) {
            if (auto badge = cw::Sprite::createWithSpriteFrameName("prop_count_bg.png")) {
                badge->setColor(theme->getPropNumBgNorColor());
                badge->setPosition(0.9f * iconSize.width, 0.9f * iconSize.height);
                const cw::Size badgeSize = badge->getContentSize();
                // The count is a fixed sample, not the player's own stock.
                if (auto count = ZnLabelUtils::createLabelWithFontSizeAndColor(
                        "3", 36.f, theme->getPropNumFontColor())) {
                    count->setPosition(badgeSize.width / 2.f, badgeSize.height / 2.f);
                    badge->addChild(count);
                }
                icon->addChild(badge);
            }
        }
    }

    // One button per digit plus one width to share as gaps, at most 0.14 of the width. Side 9
    // gives W / 10 and a scale of 1; side 6 would give W / 7, so the cap applies and the scale is
    // 1.4.
    const float s = std::min(0.14f * W, W / static_cast<float>(c + 1));
    // Number row height, measured down from the tool row, with a gap based on button size on
    // tablets and on board size on phones.
    const float N = pad ? T - iconHeight - 0.5f * s : T - iconHeight - 0.1f * B;
    const float column = W / static_cast<float>(c);
    cw::RefPtr<cw::Node> numberRow = cw::Node::create();
    numberRow->setName(NUMBERS_NAME);
    node->addChild(numberRow);
    for (int k = 1; k <= c; ++k) {
        cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createNumBtn(
            SudokuUtils::convertSudokuNumToStr(k), cw::Size(s, s), s / (0.1f * W));
        if (!button) {
            continue;
        }
        // Centre of column k: on a 9x9 board button 1 stands at W / 18 and button 5 at W / 2.
        button->setPosition(column * (static_cast<float>(k) - 0.5f), N);
        button->setTag(k);
        numberRow->addChild(button);
    }

    BoardOptions shown;
    shown.markArea = true;
    shown.markSameNumber = true;
    shown.markConflicts = true;
    board->setOptions(shown);
    // The last empty cell, as a game starts.
    const BoardState& drawn = board->getState();
    // Searches backwards and stops at the first empty cell; a full example leaves nothing
    // selected.
    for (int i = drawn.getCellCount() - 1; i >= 0; --i) {
        if (drawn.getNumber(i) == 0) {
            board->selectGridNode(i);
            break;
        }
    }

    if (auto hand = cw::Sprite::createWithSpriteFrameName("help_hand.png")) {
        hand->setScale(0.7f);
        // The point near the image's upper right corner is what lands on the target, so the hand
        // lies below and to the left of it.
        hand->setAnchorPoint(cw::Vec2(0.85f, 0.85f));
        if (page == 1) {
            // Whole-number division picks a middle button: side 9 gives 4.5 columns, the centre of
            // button 5; side 6 gives 3.5, the centre of button 4.
            hand->setPosition(column * (static_cast<float>(c / 2) + 0.5f), N);
        } else {
            // Pages 2, 3 and 4 point at notes, hint and answer.
            const size_t pointed = page == 2 ? kNotes : page == 3 ? kHint : kAnswer;
            hand->setPosition(toolX(pointed) * W, T);
        }
        hand->setName(HAND_NAME);
        node->addChild(hand, 2);
    }
    if (tip) {
        // Done last because the upper limit, just under the number buttons, depends on N and s.
        // The tip may be wider here than on page 0, as less height is left.
        fitTip(tip.get(), 0.9f * W, dotsTop, N - 0.5f * s - 0.015f * H);
    }
    return node;
}

void HelpLayer::onLayerKeyBack() {
    GameLogic::playButtonSound();  // as the back button
    onBack();
}

void HelpLayer::onBack() { Navigator::backFrom(this); }
