/*
 * Shows the stored play statistics for one board size and one difficulty at a time. A tap on a
 * size tab goes through updateViewByMode, which rebuilds the difficulty bar and then calls
 * updateViewByDifficulty. A tap on a difficulty tab goes straight to the latter, which lays out
 * the scroll view and fills the rows from GameData. curMode and curDifficulty remember the pair on
 * show, and a confirmed reset works on that pair and refreshes the rows.
 */
#include "screens/StatisticsLayer.h"

#include <algorithm>
#include <cmath>

#include "core/BoardSize.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/GameLogic.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "shell/Navigator.h"

namespace {

constexpr float kTabFontSize = 48.f;
constexpr float kRowFontSize = 46.f;
constexpr float kTitleFontSize = 68.f;
// Row pitch and row height, as fractions of the window width.
constexpr float kRowPitch = 0.2f;
constexpr float kRowHeight = 0.15f;

// formatValues returns its strings in this order and buildRows creates the value labels in it, so
// a row added, dropped or moved here has to change there too.
constexpr const char* kRowKeys[StatisticsLayer::ROW_COUNT] = {
    "str_info_unlock_count", "str_info_start_count",       "str_info_win_count",
    "str_info_win_rate",     "str_info_perfect_win_count", "str_info_perfect_win_rate",
    "str_info_total_time",   "str_info_average_time",      "str_info_best_record"};
constexpr const char* kDifficultyKeys[GameData::DIFFICULTY_COUNT] = {"mode_easy", "mode_medium",
                                                                     "mode_hard", "mode_evil"};

// One decimal is asked for, so 1 of 8 is 12.5 percent. A whole of 0, as before the first game,
// gives 0 instead of a division by zero.
std::string rate(int part, int whole) {
    const float value =
        whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) * 100.f : 0.f;
    return ZnTools::znFloatToStr(value, 1) + "%";
}

}  // namespace

cw::RefPtr<StatisticsLayer> StatisticsLayer::create() {
    auto layer = cw::makeRef<StatisticsLayer>();
    return layer->init() ? layer : nullptr;
}

// The faces go in as index 0 for unselected and index 1 for selected, the numbering markTabs
// relies on. The callback is left empty, since the callers set their own with setTapCallback. A
// face that cannot be made gives null, and the caller decides whether to go on: buildModeBar gives
// up, updateViewByMode leaves that tab out.
cw::RefPtr<cw::MenuItemToggle> StatisticsLayer::createToggleBtn(const cw::Size& size,
                                                                const std::string& frame,
                                                                const std::string& label,
                                                                float fontSize) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    auto face = [&](const cw::Color3B& color, const cw::Color4B& textColor) {
        return GameLogic::createTabFace(frame, size, color, label, fontSize, textColor);
    };
    cw::RefPtr<cw::MenuItem> normal =
        face(theme->getToggleBtnNorColor(), theme->getToggleBtnNorFontColor());
    cw::RefPtr<cw::MenuItem> selected =
        face(theme->getToggleBtnSelectColor(), theme->getToggleBtnSelectFontColor());
    if (!normal || !selected) {
        cw::log("StatisticsLayer: no tab picture %s", frame.c_str());
        return nullptr;
    }
    return cw::MenuItemToggle::createWithCallback({}, {normal, selected});
}

// The order of the steps matters. buildModeBar sets contentWidth, which the difficulty bar, the
// scroll view and the rows are measured with; buildRows adds its content to scrollView, so the
// view has to exist; and updateViewByMode comes last because it writes to the holder, the view and
// the labels made before it.
bool StatisticsLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    isKeyBackEnabled = true;
    const cw::Size win = getContentSize();
    const float w = win.width;
    const float h = win.height;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    cw::RefPtr<cw::Menu> topMenu = cw::Menu::create();
    cw::RefPtr<cw::MenuItemSprite> back = GameLogic::createBackBtn(win, [this] { onBack(); });
    if (!back) {
        return false;
    }
    topMenu->addItem(back);
    topMenu->setPosition(0.f, 0.f);
    addChild(topMenu, 1);
    backBtn = back.get();

    cw::RefPtr<cw::Label> title = ZnLabelUtils::createLabelWithFontSizeAndColor(
        text("str_statistics"), kTitleFontSize, theme->getLayerInfoFontColor());
    if (!title) {
        return false;
    }
    title->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    const float titleY = PlatformHandler::isBangsScreen() ? 0.945f * h : 0.965f * h;
    title->setPosition(0.5f * w, titleY);
    addChild(title, 1);

    gap = 0.01f * h;
    const float titleBottom = titleY - title->getContentSize().height / 2.f;
    const float backBottom = back->getPositionY() - back->getContentSize().height / 2.f;
    // y grows upwards, so the smaller value is the lower edge: the content starts beneath
    // whichever of title and back button reaches further down.
    contentTop = std::min(titleBottom, backBottom) - gap;
    bottom = gap;
    if (!buildModeBar(w, contentTop)) {
        return false;
    }
    difficultyBarHeight = 0.1f * contentWidth;
    difficultyBarY = contentTop - difficultyBarHeight / 2.f;

    // A node of its own for the difficulty bar, so that updateViewByMode can remove all its
    // children without touching the title, the mode bar or the rows.
    cw::RefPtr<cw::Node> holder = cw::makeRef<cw::Node>();
    addChild(holder, 1);
    difficultyHolder = holder.get();

    cw::RefPtr<cw::ScrollView> view =
        cw::ScrollView::create(cw::Size(contentWidth, std::max(contentTop - bottom, 1.f)));
    if (!view) {
        return false;
    }
    view->setPosition(w - contentWidth, bottom);
    addChild(view);
    scrollView = view.get();
    if (!buildRows(w)) {
        return false;
    }
    updateViewByMode(BoardSize::DEFAULT_MODE);
    return true;
}

bool StatisticsLayer::buildModeBar(float w, float top) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const cw::Size barSize(1.15f * w, 0.124f * w);
    // Once turned, the bar's height is its width on screen, so the content gets what is left
    // beside it: 1 - 0.124 - 0.01 = 0.866 of the window width.
    contentWidth = w - barSize.height - 0.01f * w;
    cw::RefPtr<cw::Scale9Sprite> bar =
        GameLogic::createScale9Spite("round_corner.png", barSize, theme->getToggleBtnSelectColor());
    if (!bar) {
        return false;
    }
    bar->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    bar->setRotation(-90.f);
    // Upright along the left edge, its upper end at the top of the content.
    bar->setPosition(barSize.height / 2.f, top - barSize.width / 2.f);
    addChild(bar, 1);

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    const cw::Size tabSize(0.96f / static_cast<float>(SUDOKU_MODE_COUNT) * barSize.width,
                           0.9f * barSize.height);
    // Before the turn the bar lies flat; its right end ends up on top, so the sizes go in from
    // the last shown to the first.
    const auto shown = BoardSize::shown();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const BoardSize& size = **it;
        const char* frame = it == shown.rbegin()     ? "left_round_corner.png"
                            : it + 1 == shown.rend() ? "right_round_corner.png"
                                                     : "square.png";
        cw::RefPtr<cw::MenuItemToggle> tab =
            createToggleBtn(tabSize, frame, text(size.titleKey), kTabFontSize);
        if (!tab) {
            return false;
        }
        // The tag lets markTabs and getModeTab find the tab; the captured copy tells onModeTab
        // which size was tapped.
        const int mode = size.mode;
        tab->setTag(mode);
        GameLogic::setTapCallback(tab.get(), [this, mode](cw::MenuItem*) { onModeTab(mode); });
        menu->addItem(tab);
    }
    menu->alignItemsHorizontallyWithPadding(0.008f * barSize.width);
    menu->setPosition(barSize.width / 2.f, barSize.height / 2.f);
    bar->addChild(menu);
    modeMenu = menu.get();
    return true;
}

bool StatisticsLayer::buildRows(float w) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const float pitch = kRowPitch * w;
    // Nine rows fill 9 pitches. The reset button, centred at 9.6 and 0.75 pitch high, spans about
    // 9.23 to 9.98, which leaves a little over 0.2 pitch free at the lower end.
    contentSize = cw::Size(contentWidth, 10.2f * pitch);
    cw::RefPtr<cw::Node> content = cw::makeRef<cw::Node>();
    content->setContentSize(contentSize);
    const cw::Size rowSize(0.9f * contentWidth, kRowHeight * w);
    const float x = contentWidth / 2.f;
    for (int row = 0; row < ROW_COUNT; ++row) {
        cw::RefPtr<cw::Scale9Sprite> panel = GameLogic::createScale9Spite(
            "round_corner.png", rowSize, theme->getSettingItemBgColor());
        cw::RefPtr<cw::Label> name = ZnLabelUtils::createLabelWithFontSizeAndColor(
            text(kRowKeys[row]), kRowFontSize, theme->getSettingItemFontColor());
        cw::RefPtr<cw::Label> value = ZnLabelUtils::createLabelWithFontSizeAndColor(
            "0", kRowFontSize, theme->getSettingItemFontColor());
        if (!panel || !name || !value) {
            return false;
        }
        panel->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
        // Rows go from the top down: row 0 has its centre half a pitch under the upper edge, row 1
        // one and a half.
        panel->setPosition(x, contentSize.height - (static_cast<float>(row) + 0.5f) * pitch);
        name->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_LEFT);
        name->setPosition(0.05f * rowSize.width, rowSize.height / 2.f);
        value->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_RIGHT);
        value->setPosition(0.95f * rowSize.width, rowSize.height / 2.f);
        panel->addChild(name);
        panel->addChild(value);
        content->addChild(panel);
        valueLabels.push_back(value);
    }
    cw::RefPtr<cw::MenuItemSprite> reset = GameLogic::createNormalBtn(
        text("btn_reset_info"), cw::Size(0.7f * contentWidth, rowSize.height), kRowFontSize);
    if (!reset) {
        return false;
    }
    reset->setPosition(x, contentSize.height - 9.6f * pitch);
    GameLogic::setTapCallback(reset.get(), [this](cw::MenuItem*) { onReset(); });
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    menu->setPosition(0.f, 0.f);
    menu->addItem(reset);
    content->addChild(menu);
    resetBtn = reset.get();
    scrollView->addContentChild(content);
    scrollContent = content.get();
    return true;
}

cw::MenuItemToggle* StatisticsLayer::getModeTab(int mode) const {
    return modeMenu == nullptr ? nullptr
                               : dynamic_cast<cw::MenuItemToggle*>(modeMenu->getChildByTag(mode));
}

cw::MenuItemToggle* StatisticsLayer::getDifficultyTab(int difficulty) const {
    return difficultyMenu == nullptr
               ? nullptr
               : dynamic_cast<cw::MenuItemToggle*>(difficultyMenu->getChildByTag(difficulty));
}

// Sets each toggle in the menu, not just the tapped one, so that the tab chosen before goes back
// to its normal face.
void StatisticsLayer::markTabs(cw::Menu* menu, int selectedTag) {
    if (menu == nullptr) {
        return;
    }
    for (cw::MenuItem* item : menu->getItems()) {
        if (auto* tab = dynamic_cast<cw::MenuItemToggle*>(item)) {
            tab->setSelectedIndex(tab->getTag() == selectedTag ? 1 : 0);
        }
    }
}

void StatisticsLayer::updateViewByMode(SUDOKU_MODE mode) {
    if (BoardSize::find(mode) == nullptr) {
        cw::log("StatisticsLayer: no board size %d", static_cast<int>(mode));
        return;
    }
    // A tap on the shown tab has flipped it; it stays selected and nothing is rebuilt.
    markTabs(modeMenu, mode);
    // hasMode lets the first call through whatever curMode holds at that time; without it the
    // opening view could be skipped as already shown.
    if (hasMode && mode == curMode) {
        return;
    }
    curMode = mode;
    hasMode = true;

    difficultyHolder->removeAllChildren();
    // The menu was a child of the bar just removed, so the pointer has to go with it. Null also
    // tells updateViewByDifficulty that there is no bar to leave room for.
    difficultyMenu = nullptr;
    const int count = GameData::getDifficultyCount(mode);
    // With a single difficulty there is nothing to choose, so no bar is made. Each difficulty adds
    // 0.22 of the content width, so four give a bar of 0.88.
    if (count > 1) {
        cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
        const cw::Size barSize(0.22f * contentWidth * static_cast<float>(count),
                               difficultyBarHeight);
        cw::RefPtr<cw::Scale9Sprite> bar = GameLogic::createScale9Spite(
            "round_corner.png", barSize, theme->getToggleBtnSelectColor());
        if (bar) {
            const float w = getContentSize().width;
            bar->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
            bar->setPosition(w - contentWidth / 2.f, difficultyBarY);
            difficultyHolder->addChild(bar);
            ++difficultyBarBuilds;
            cw::RefPtr<cw::Menu> menu = cw::Menu::create();
            const cw::Size tabSize(barSize.width / static_cast<float>(count) * 0.96f,
                                   barSize.height * 0.92f);
            int made = 0;
            for (int d = 0; d < GameData::DIFFICULTY_COUNT; ++d) {
                if (GameData::getLevelCount(mode, d) < 1) {
                    continue;
                }
                // made counts tabs, while d also passes over difficulties without levels. With
                // levels only at d = 1 and d = 2 and a count of 2, d = 1 gets the left end (made =
                // 0) and d = 2 the right end (made = 1). This needs getDifficultyCount to agree
                // with the number of difficulties that pass the test above.
                const char* frame = made == 0           ? "left_round_corner.png"
                                    : made == count - 1 ? "right_round_corner.png"
                                                        : "square.png";
                cw::RefPtr<cw::MenuItemToggle> tab =
                    createToggleBtn(tabSize, frame, text(kDifficultyKeys[d]), kTabFontSize);
                if (!tab) {
                    continue;
                }
                ++made;
                tab->setTag(d);
                GameLogic::setTapCallback(tab.get(),
                                          [this, d](cw::MenuItem*) { onDifficultyTab(d); });
                menu->addItem(tab);
            }
            // The tabs leave 4% of the bar for the gaps between them and the two ends: with four
            // tabs that is 4% / 5 = 0.8% each.
            menu->alignItemsHorizontallyWithPadding(barSize.width * 0.04f /
                                                    static_cast<float>(count + 1));
            menu->setPosition(barSize.width / 2.f, barSize.height / 2.f);
            bar->addChild(menu);
            difficultyMenu = menu.get();
        }
    }
    // A new size starts at easy again, whatever was selected before.
    updateViewByDifficulty(DIFFICULTY_EASY);
}

void StatisticsLayer::updateViewByDifficulty(SUDOKU_DIFFICULTY difficulty) {
    if (difficulty < DIFFICULTY_EASY || difficulty > DIFFICULTY_EVIL) {
        cw::log("StatisticsLayer: no difficulty %d", static_cast<int>(difficulty));
        return;
    }
    float top = contentTop;
    if (difficultyMenu != nullptr) {
        markTabs(difficultyMenu, difficulty);
        top = contentTop - difficultyBarHeight - gap;
    }
    const cw::Size viewSize(contentWidth, std::max(top - bottom, 1.f));
    scrollView->setContentSize(viewSize);
    scrollView->setInnerContainerSize(cw::Size(std::max(viewSize.width, contentSize.width),
                                               std::max(viewSize.height, contentSize.height)));
    scrollView->jumpToTop();
    const float innerHeight = scrollView->getInnerContainerSize().height;
    // Pins the rows to the upper edge, as y counts from the bottom. With an inner height of 1200
    // and content of 1000 they move up by 200; when the content is at least as tall as the view
    // the offset is 0.
    scrollContent->setPosition(0.f, innerHeight - contentSize.height);

    curDifficulty = difficulty;
    const std::vector<std::string> values = formatValues(curMode, difficulty);
    for (size_t i = 0; i < valueLabels.size() && i < values.size(); ++i) {
        valueLabels[i]->setString(values[i]);
    }
}

// The two rates have different bases: wins are measured against games, perfect wins against wins.
// With 10 games, 4 wins and 1 perfect win the rows show 40 and 25 percent. The average divides
// getTotalPassLevelTime, not the getTotalGameTime of the row above it, by the wins; it drops the
// fraction (605 / 4 gives 151) and is 0 without a win.
std::vector<std::string> StatisticsLayer::formatValues(int mode, int difficulty) {
    GameData* data = GameData::getInstance();
    const int games = data->getGameCount(mode, difficulty);
    const int wins = data->getWinCount(mode, difficulty);
    const int perfect = data->getPerfectWinCount(mode, difficulty);
    const int average = wins > 0 ? data->getTotalPassLevelTime(mode, difficulty) / wins : 0;
    return {ZnTools::znIntToStr(data->getLevelIndex(mode, difficulty)),
            ZnTools::znIntToStr(games),
            ZnTools::znIntToStr(wins),
            rate(wins, games),
            ZnTools::znIntToStr(perfect),
            rate(perfect, wins),
            ZnTools::znTimeToStr(data->getTotalGameTime(mode, difficulty)),
            ZnTools::znTimeToStr(average),
            ZnTools::znTimeToStr(data->getBestRecord(mode, difficulty))};
}

void StatisticsLayer::onModeTab(int mode) { updateViewByMode(static_cast<SUDOKU_MODE>(mode)); }

// The tabs are tagged with the difficulty numbers of the loop in updateViewByMode, so default
// stands for evil.
void StatisticsLayer::onDifficultyTab(int difficulty) {
    switch (difficulty) {
        case DIFFICULTY_EASY:
            onEasy();
            break;
        case DIFFICULTY_MEDIUM:
            onMedium();
            break;
        case DIFFICULTY_HARD:
            onHard();
            break;
        default:
            onEvil();
            break;
    }
}

void StatisticsLayer::onEasy() { updateViewByDifficulty(DIFFICULTY_EASY); }
void StatisticsLayer::onMedium() { updateViewByDifficulty(DIFFICULTY_MEDIUM); }
void StatisticsLayer::onHard() { updateViewByDifficulty(DIFFICULTY_HARD); }
void StatisticsLayer::onEvil() { updateViewByDifficulty(DIFFICULTY_EVIL); }

void StatisticsLayer::onBack() { Navigator::backFrom(this); }

void StatisticsLayer::onLayerKeyBack() {
    GameLogic::playButtonSound();  // as the back button
    onBack();
}

// The reset waits for the player to confirm. Both sides of the panel are taken from the window
// width, so its shape is the same in any window.
void StatisticsLayer::onReset() {
    const float w = getContentSize().width;
    CommonConfirmPanel::ask(this, {.size = cw::Size(0.72f * w, 0.6f * w),
                                   .message = text("str_reset_info_confirm"),
                                   .confirmText = text("btn_ok"),
                                   .cancelText = text("btn_cancel"),
                                   .onConfirm = [this] { resetShownStatistics(); }});
}

// The labels hold plain strings and do not follow GameData, so the rows are filled again after the
// reset; this also scrolls the view back to the top.
void StatisticsLayer::resetShownStatistics() {
    GameData::getInstance()->resetStatistics(curMode, curDifficulty);
    updateViewByDifficulty(curDifficulty);
}
