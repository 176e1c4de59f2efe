/*
 * Builds the level list and keeps it in step with the chosen difficulty and section. init()
 * creates the widgets, places later ones from the measured positions of earlier ones, and ends
 * with chooseDifficulty(), which fills them. After that control runs one way: a tab reaches
 * chooseDifficulty(), which calls setSectionIndex(), which calls updateLevelView() to build the
 * pages again; the arrows enter at setSectionIndex(). These steps share mode_, curDifficulty and
 * sectionIndex, and the level count is looked up from the first two whenever it is needed.
 */
#include "screens/LevelLayer.h"

#include <algorithm>
#include <cstdio>

#include "core/BoardSize.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "screens/LevelPanel.h"
#include "shell/Navigator.h"

namespace {

// Least room under the arrow labels, as a fraction of the window height.
constexpr float kBottomMargin = 0.008f;
constexpr float kTitleFontSize = 50.f;
constexpr const char* kDifficultyKeys[GameData::DIFFICULTY_COUNT] = {"mode_easy", "mode_medium",
                                                                     "mode_hard", "mode_evil"};

std::string range(int from, int to) {
    // Two ints of at most 11 characters, the three UTF-8 bytes of the dash and the final zero make
    // 26 bytes, so 32 hold any pair.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d–%d", from, to);
    return buffer;
}
}  // namespace

cw::RefPtr<LevelLayer> LevelLayer::create() {
    auto layer = cw::makeRef<LevelLayer>();
    return layer->init() ? layer : nullptr;
}

cw::RefPtr<cw::MenuItem> LevelLayer::createTabFace(const std::string& picture, const cw::Size& size,
                                                   const cw::Color3B& color,
                                                   const std::string& label,
                                                   const cw::Color4B& textColor) {
    return GameLogic::createTabFace(picture, size, color, label, 48.f, textColor);
}

bool LevelLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    isKeyBackEnabled = true;
    const cw::Size win = getContentSize();
    const float w = win.width;
    const float h = win.height;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    // The board size is read once; tabs, counts and panels all use this copy for the life of the
    // layer.
    mode_ = GameData::getInstance()->getSudokuMode();

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    addChild(menu, 1);
    // The back button comes first because the title and the tab bar are placed from its box.
    // Without it they fall back to fixed fractions of the window.
    if (auto back = GameLogic::createBackBtn(win, [this] { onBack(); })) {
        menu->addItem(back);
        backBtn_ = back.get();
    }

    // The board size and difficulty, level with the back arrow.
    if (auto title = ZnLabelUtils::createLabelWithFontSizeAndColor(
            "", kTitleFontSize, theme->getLayerInfoFontColor())) {
        const float y = backBtn_ != nullptr ? backBtn_->getPositionY() : 0.965f * h;
        title->setPosition(0.5f * w, y);
        addChild(title, 1);
        titleLabel = title.get();
        const float backRight = backBtn_ != nullptr ? backBtn_->getBoundingBox().getMaxX() : 0.f;
        // The title is centred, so the room taken by the back button on the left is kept free on
        // the right too. With w = 1000 and the button ending at 120, the title may be 1000 - 2 *
        // (120 + 20) = 720 wide.
        titleMaxWidth = w - 2.f * (backRight + 0.02f * w);
    }

    // The number of difficulties decides whether there is a tab bar at all. With one, tabMenu
    // stays null and the page view gets the taller 0.93 of the window.
    const int m = GameData::getDifficultyCount(mode_);
    float viewHeight = 0.93f * h;
    if (m > 1) {
        viewHeight = 0.87f * h;
        const cw::Size barSize(0.2f * w * static_cast<float>(m), 0.1f * w);
        cw::RefPtr<cw::Scale9Sprite> bar = GameLogic::createScale9Spite(
            "round_corner.png", barSize, theme->getToggleBtnSelectColor());
        if (bar) {
            bar->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
            // On short (tablet) windows the bar goes down to stay clear of the back arrow.
            float barY = 0.91f * h;
            if (backBtn_ != nullptr) {
                const float below =
                    backBtn_->getBoundingBox().getMinY() - 0.01f * h - 0.5f * barSize.height;
                barY = std::min(barY, below);
            }
            bar->setPosition(0.5f * w, barY);
            // The page view starts at y = 0, so its height is also its top edge, which has to stay
            // under the bar. For a 1000 x 2000 window with the bar at 1820, the bar's limit is
            // 1820 - 50 - 20 = 1750 and the default 1740 wins; a lowered bar makes the view
            // shorter.
            viewHeight = std::min(viewHeight, barY - 0.5f * barSize.height - 0.01f * h);
            addChild(bar, 1);
            cw::RefPtr<cw::Menu> tabs = cw::Menu::create();
            tabs->setPosition(barSize.width / 2.f, barSize.height / 2.f);
            // The tabs share 96% of the bar's width and the m + 1 gaps the other 4%. With four
            // tabs each takes 0.24 of the bar and each gap 0.008.
            const cw::Size tabSize(barSize.width / static_cast<float>(m) * 0.96f,
                                   barSize.height * 0.92f);
            int made = 0;
            for (int j = 0; j < GameData::DIFFICULTY_COUNT; ++j) {
                if (GameData::getLevelCount(mode_, j) < 1) {
                    continue;
                }
                // The corner picture follows the count of tabs made, not j, because difficulties
                // without levels are skipped. The first tab shown gets the left corners and the
                // last the right ones, whichever difficulties they are.
                const char* picture = made == 0       ? "left_round_corner.png"
                                      : made == m - 1 ? "right_round_corner.png"
                                                      : "square.png";
                ++made;
                const std::string caption = text(kDifficultyKeys[j]);
                cw::RefPtr<cw::MenuItem> off =
                    createTabFace(picture, tabSize, theme->getToggleBtnNorColor(), caption,
                                  theme->getToggleBtnNorFontColor());
                cw::RefPtr<cw::MenuItem> on =
                    createTabFace(picture, tabSize, theme->getToggleBtnSelectColor(), caption,
                                  theme->getToggleBtnSelectFontColor());
                // The order of the faces matters: index 0 is off and index 1 is on, as
                // chooseDifficulty() sets them.
                cw::RefPtr<cw::MenuItemToggle> tab =
                    cw::MenuItemToggle::createWithCallback({}, {off, on});
                if (!tab) {
                    continue;
                }
                GameLogic::setTapCallback(tab.get(),
                                          [this, j](cw::MenuItem*) { onDifficultyTab(j); });
                // The tag carries the difficulty. getTab() finds the tab by it and
                // chooseDifficulty() compares it, so a tab's place in the row need not equal its
                // difficulty.
                tab->setTag(j);
                tabs->addItem(tab);
            }
            tabs->alignItemsHorizontallyWithPadding(barSize.width * 0.04f /
                                                    static_cast<float>(m + 1));
            bar->addChild(tabs);
            tabMenu = tabs.get();
        }
    }

    // The factor is negative, so the label hangs below the arrow's lower edge: at -0.12 a button
    // 100 high has its label centred 12 under it.
    const float labelFactor = ScreenLayout::isTabletLayout() ? -0.04f : -0.12f;
    // The slots point at the layer's own members, so one loop can build both arrows and store each
    // button and label in its field.
    struct Arrow {
        const char* picture;
        float x;
        cw::MenuItemSprite** slot;
        cw::Label** label;
        void (LevelLayer::*handler)();
    };
    const Arrow arrows[] = {{"icon_pre.png", 0.15f, &leftBtn, &leftLabel, &LevelLayer::onLeft},
                            {"icon_next.png", 0.85f, &rightBtn, &rightLabel, &LevelLayer::onRight}};
    for (const Arrow& arrow : arrows) {
        cw::RefPtr<cw::MenuItemSprite> button = ZnButtonUtils::createScaleBtnWithColor(
            arrow.picture, theme->getBtnNorColor(), theme->getBtnDisColor());
        // The arrows are required: a missing picture fails init() and create() returns null, while
        // a missing back button, title or label is tolerated.
        if (!button) {
            return false;
        }
        button->setPosition(arrow.x * w, 0.05f * h);
        auto handler = arrow.handler;
        GameLogic::setTapCallback(button.get(),
                                  [this, handler](cw::MenuItem*) { (this->*handler)(); });
        const cw::Size size = button->getContentSize();
        // A sample text gives the label its line height for the room check below; the
        // section's range replaces it.
        if (auto label = ZnLabelUtils::createLabelWithFontSizeAndColor(
                "0", 36.f, theme->getLayerInfoFontColor())) {
            label->setPosition(size.width / 2.f, labelFactor * size.height);
            button->addChild(label);
            *arrow.label = label.get();
        }
        menu->addItem(button);
        *arrow.slot = button.get();
        // On short (tablet) screens the label under the arrow would leave the window.
        GameLogic::keepAbove(button.get(), kBottomMargin * h, true);
    }

    // Which levels the arrows page through, between them.
    if (auto pager = ZnLabelUtils::createLabelWithFontSizeAndColor(
            "", 36.f, theme->getLayerInfoFontColor())) {
        const cw::Node* label = leftLabel != nullptr ? static_cast<cw::Node*>(leftLabel) : nullptr;
        // The pager text lines up with the middle of the arrow's label. The label is a child of
        // the button, so its corner is taken in world space and brought into this layer's space.
        // This has to come after keepAbove(), which may have moved the button.
        const float y = label != nullptr
                            ? convertToNodeSpace(label->getWorldBoundingBox().origin).y +
                                  0.5f * label->getContentSize().height
                            : 0.03f * h;
        pager->setPosition(0.5f * w, y);
        addChild(pager, 1);
        pagerLabel = pager.get();
    }

    // Has to be set before chooseDifficulty() below, because updateLevelView() takes it off the
    // height of every page.
    pageBottomSpace = 0.1f * h;
    cw::RefPtr<cw::PageView> view = cw::PageView::create(cw::Size(w, viewHeight));
    if (!view) {
        return false;
    }
    view->setIndicatorEnabled(true);
    // The page dots just above the pager text.
    float dotsY = 0.04f * viewHeight;
    if (pagerLabel != nullptr) {
        // The arrows' labels have its font and a line already.
        const float line = leftLabel != nullptr ? leftLabel->getContentSize().height : 0.f;
        // The higher of two places wins. With h = 2000, a view 1740 high, the pager at 60 and a
        // line of 40, the default is 69.6 but clearing the text needs 60 + 20 + 24 = 104.
        dotsY = std::max(dotsY, pagerLabel->getPositionY() + 0.5f * line + 0.012f * h);
    }
    // The indicator takes a fraction of the view's size, so the height is divided by viewHeight:
    // 104 / 1740 is about 0.06. Layer and view heights agree here because the view sits at y = 0.
    view->setIndicatorPositionAsAnchorPoint(cw::Vec2(0.5f, dotsY / viewHeight));
    view->setIndicatorIndexNodesColor(theme->getBtnDisColor());
    view->setIndicatorSelectedIndexColor(theme->getBtnNorColor());
    view->setIndicatorIndexNodesOpacity(255);
    view->setIndicatorSelectedIndexOpacity(255);
    view->setPosition(0.f, 0.f);
    addChild(view);
    pageView = view.get();

    // Comes last, since it fills the title, labels and page view made above. curDifficulty is
    // still -1, so the call isn't taken for a repeat of the current choice.
    chooseDifficulty(DIFFICULTY_EASY);
    return true;
}

cw::MenuItemToggle* LevelLayer::getTab(int d) const {
    if (tabMenu == nullptr) {
        return nullptr;
    }
    return dynamic_cast<cw::MenuItemToggle*>(tabMenu->getChildByTag(d));
}

int LevelLayer::levelCountNow() const {
    // Before the first choice curDifficulty is -1 and the count is 0, which makes
    // setSectionIndex() refuse every section.
    return curDifficulty < 0 ? 0 : GameData::getLevelCount(mode_, curDifficulty);
}

void LevelLayer::onLayerKeyBack() {
    GameLogic::playButtonSound();  // as the back button
    onBack();
}

void LevelLayer::onBack() { Navigator::openFrom(this, Screen::Menu); }

void LevelLayer::onDifficultyTab(int difficulty) {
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
        // Every value other than the first three lands here; the tags given in init() stay below
        // DIFFICULTY_COUNT.
        default:
            onEvil();
            break;
    }
}

void LevelLayer::onEasy() { chooseDifficulty(DIFFICULTY_EASY); }

void LevelLayer::onMedium() { chooseDifficulty(DIFFICULTY_MEDIUM); }

void LevelLayer::onHard() { chooseDifficulty(DIFFICULTY_HARD); }

void LevelLayer::onEvil() { chooseDifficulty(DIFFICULTY_EVIL); }

// At either end the new index is out of range and setSectionIndex() ignores it, so the arrows need
// no check of their own.
void LevelLayer::onLeft() { setSectionIndex(sectionIndex - 1); }

void LevelLayer::onRight() { setSectionIndex(sectionIndex + 1); }

void LevelLayer::chooseDifficulty(int difficulty) {
    if (tabMenu != nullptr) {
        // The tabs are set before the check for a repeat, so a tap on the tab already chosen still
        // leaves it showing as on.
        for (cw::MenuItem* item : tabMenu->getItems()) {
            if (auto* tab = dynamic_cast<cw::MenuItemToggle*>(item)) {
                tab->setSelectedIndex(tab->getTag() == difficulty ? 1 : 0);
            }
        }
    }
    if (difficulty == curDifficulty) {
        return;
    }
    if (difficulty < 0 || difficulty >= GameData::DIFFICULTY_COUNT ||
        GameData::getLevelCount(mode_, difficulty) < 1) {
        cw::log("LevelLayer: no levels of difficulty %d", difficulty);
        return;
    }
    // Has to change before setSectionIndex(), which counts the levels of curDifficulty.
    curDifficulty = difficulty;
    GameData* data = GameData::getInstance();
    data->setSudokuDifficulty(static_cast<SUDOKU_DIFFICULTY>(difficulty));
    // On the page of the next level to play.
    const int u = data->getLevelIndex(mode_, difficulty);
    // For level index 245 this is section 245 / 200 = 1, and below, page 45 / 40 = 1, the second
    // page of that section.
    setSectionIndex(u / SECTION_SIZE);
    // The page is set after the section because updateLevelView() goes back to page 0. The check
    // for pages also protects the subtraction: the count is unsigned, and 0 - 1 would wrap to a
    // huge index.
    if (pageView != nullptr && pageView->getPageCount() > 0) {
        const size_t page = static_cast<size_t>((u % SECTION_SIZE) / LEVELS_PER_PAGE);
        pageView->setCurrentPageIndex(std::min(page, pageView->getPageCount() - 1));
    }
    updateTitle();
}

void LevelLayer::updateTitle() {
    if (titleLabel == nullptr) {
        return;
    }
    const BoardSize* size = BoardSize::find(mode_);
    std::string value = size != nullptr ? text(size->titleKey) : std::string();
    if (GameData::getDifficultyCount(mode_) > 1 && curDifficulty >= 0 &&
        curDifficulty < GameData::DIFFICULTY_COUNT) {
        value += " · " + text(kDifficultyKeys[curDifficulty]);
    }
    titleLabel->setString(value);
    // The scale left by a longer title is cleared first, so a short one returns to full size. A
    // title 900 wide with room for 720 is then scaled to 0.8.
    titleLabel->setScale(1.f);
    const float width = titleLabel->getContentSize().width;
    if (width > titleMaxWidth && titleMaxWidth > 0.f) {
        titleLabel->setScale(titleMaxWidth / width);
    }
}

void LevelLayer::setSectionIndex(int section) {
    const int n = levelCountNow();
    // Rounds up so that a partly filled section counts: 450 levels give (450 + 199) / 200 = 3. No
    // levels give 0 sections, and every index is refused with the view left as it was.
    const int sections = (n + SECTION_SIZE - 1) / SECTION_SIZE;
    if (section < 0 || section >= sections) {
        return;
    }
    sectionIndex = section;
    if (leftBtn != nullptr) {
        leftBtn->setEnabled(section > 0);
    }
    // Each arrow names the section it leads to; none where there is none.
    if (leftLabel != nullptr) {
        // Shown levels count from 1. In section 2 the left arrow leads to 200 * 2 - 199 = 201 up
        // to 400.
        leftLabel->setString(section == 0 ? ""
                                          : range(SECTION_SIZE * section - (SECTION_SIZE - 1),
                                                  SECTION_SIZE * section));
    }
    const bool more = section + 1 < sections;
    if (rightBtn != nullptr) {
        rightBtn->setEnabled(more);
    }
    if (rightLabel != nullptr) {
        // The upper end is capped by the level count. From section 1 of 450 levels the label reads
        // 401 to 450, not 600.
        rightLabel->setString(more ? range(SECTION_SIZE * (section + 1) + 1,
                                           std::min(n, SECTION_SIZE * (section + 1) + SECTION_SIZE))
                                   : "");
    }
    if (pagerLabel != nullptr) {
        pagerLabel->setString(ZnTools::znFormat(text("str_level_range"), "ddd", 96,
                                                SECTION_SIZE * section + 1,
                                                std::min(n, SECTION_SIZE * (section + 1)), n));
    }
    updateLevelView();
}

// Builds the current section's pages from nothing, so it can be called again at any time. The view
// ends on its first page; a caller that wants another one sets it afterwards.
void LevelLayer::updateLevelView() {
    if (pageView == nullptr) {
        return;
    }
    pageView->removeAllPages();
    pageView->setCurrentPageIndex(0);
    const int n = levelCountNow();
    const int first = SECTION_SIZE * sectionIndex;
    const int left = n - first;
    // A section holds at most 200 / 40 = 5 pages, the last one shorter. With 450 levels section 2
    // starts at 400, has 50 left and gets (50 + 39) / 40 = 2 pages.
    const int pages =
        std::min(SECTION_SIZE / LEVELS_PER_PAGE, (left + LEVELS_PER_PAGE - 1) / LEVELS_PER_PAGE);
    if (pages < 1) {
        return;
    }
    const cw::Size viewSize = pageView->getContentSize();
    const cw::Size pageSize(viewSize.width, viewSize.height - pageBottomSpace);
    const int u = GameData::getInstance()->getLevelIndex(mode_, curDifficulty);
    for (int i = 0; i < pages; ++i) {
        cw::RefPtr<cw::Node> container = cw::Node::create();
        // The container is as large as the view, while the panel is shorter by pageBottomSpace and
        // moved up by the same amount. That leaves a free strip at the bottom of each page for the
        // dots, pager text and arrows.
        container->setContentSize(viewSize);
        cw::RefPtr<LevelPanel> panel = LevelPanel::create();
        if (!panel) {
            continue;
        }
        // Panel i starts 40 levels after the one before it: in section 1 the starts are 200, 240,
        // 280 and so on.
        panel->setPanelData(mode_, static_cast<SUDOKU_DIFFICULTY>(curDifficulty), pageSize,
                            PAGE_ROWS, PAGE_COLUMNS, first + LEVELS_PER_PAGE * i, u, n);
        panel->setPosition((viewSize.width - pageSize.width) / 2.f,
                           viewSize.height - pageSize.height);
        container->addChild(panel);
        pageView->addPage(container);
    }
}
