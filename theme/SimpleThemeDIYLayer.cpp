/*
 * Edits one theme, its name and its colours row by row, with a preview board between the rows. The
 * row number ties the parts together: it is the tag of the buttons, the key of the swatch, label
 * and button maps and, through colorIndexOfRow, the way to the colour's place in the theme.
 * Opening the colour panel stores the row in adjustedRow; changes made in the panel reach just the
 * preview, while a confirmed colour is stored, saved and shown. After init, setEditThemeId has to
 * name the theme before an edit can be stored.
 */
#include "theme/SimpleThemeDIYLayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "shell/Navigator.h"
#include "theme/ColorAdjustPanel.h"
#include "theme/ThemePreviewBoard.h"
#include "theme/TopBar.h"

namespace {

constexpr float kRowFontSize = 44.f;

// Row label keys, in the order of the simple theme string.
const char* rowKey(int row) {
    // Entry i belongs to the same row as indexes[i] in colorIndexOfRow, so a new row has to be
    // inserted at the same place in both, and the row numbers used in this code have to be shifted
    // to match. There is no range check: the caller passes 0 to COLOR_ROW_COUNT - 1.
    static const char* const keys[SimpleThemeDIYLayer::COLOR_ROW_COUNT] = {
        "layer_bg_color",
        "layer_title_color",
        "layer_title_outline_color",
        "layer_info_color",
        "panel_bg_color",
        "panel_title_color",
        "panel_title_outline_color",
        "panel_info_color",
        "btn_nor_color",
        "btn_dow_color",
        "btn_dis_color",
        "btn_str_color",
        "btn_str_outline_color",
        "level_node_unlock_color",
        "setting_item_bg_color",
        "setting_item_info_color",
        "grid_panel_bg_color",
        "grid_normal_color",
        "grid_select_color",
        "grid_same_num_color",
        "grid_same_area_color",
        "grid_conflict_color",
        "grid_error_color",
        "grid_num_font_color",
        "grid_num_outline_color",
        "grid_note_num_color",
    };
    return keys[row];
}

// Theme colour indexes (table order, from 0) that rows 8 and 10 also set.
constexpr int kToggleSelectIndex = 14;
constexpr int kToggleNorIndex = 13;
constexpr int kBtnNorRow = 8;
constexpr int kBtnDisRow = 10;
// The preview board sits above the board's colour rows.
constexpr int kFirstBoardRow = 16;

}  // namespace

// Turns a row into an index of the theme's colour array, or -1 outside the rows. Rows 0 to 12 are
// their own index, then the table jumps: row 13 is colour 21 and row 16 is colour 32. Colours 13
// and 14 have no row of their own, since rows 10 and 8 set them as well.
int SimpleThemeDIYLayer::colorIndexOfRow(int row) {
    static const int indexes[COLOR_ROW_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,  8,
                                                 9,  10, 11, 12, 21, 25, 26, 32, 34,
                                                 35, 36, 37, 38, 39, 40, 41, 42};
    return row >= 0 && row < COLOR_ROW_COUNT ? indexes[row] : -1;
}

// Tells onColorAdjustFinish whether a change to the theme in use has to be announced at once
// because this screen itself is drawn with that colour. Changes to other rows are announced in
// onBack.
bool SimpleThemeDIYLayer::isShownOnThisScreen(int row) {
    switch (row) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 14:
        case 15:
            return true;
        default:
            return false;
    }
}

// Rows 1, 2, 5 and 6 have a colour index but get no line on the screen. They keep their numbers,
// so the key and index tables stay aligned.
bool SimpleThemeDIYLayer::isPaintedRow(int row) {
    return row >= 0 && row < COLOR_ROW_COUNT && row != 1 && row != 2 && row != 5 && row != 6;
}

// Gives 22, the 26 rows less the 4 that are not painted. init needs the number before it builds
// the rows, because the content height fixes where they go.
int SimpleThemeDIYLayer::paintedRowCount() {
    int n = 0;
    for (int row = 0; row < COLOR_ROW_COUNT; ++row) {
        n += isPaintedRow(row) ? 1 : 0;
    }
    return n;
}

cw::RefPtr<SimpleThemeDIYLayer> SimpleThemeDIYLayer::create() {
    auto layer = cw::makeRef<SimpleThemeDIYLayer>();
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool SimpleThemeDIYLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    isKeyBackEnabled = true;
    const cw::Size win = ScreenLayout::columnSize();
    const float W = win.width;
    // The theme in use colours this screen; it need not be the one being edited, which is not
    // known until setEditThemeId.
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    const TopBar::Parts bar = TopBar::build(this, text("theme_diy_title"), [this] { onBack(); });
    if (bar.back == nullptr) {
        return false;
    }
    backButton_ = bar.back;
    scrollView = bar.scrollView;
    cw::ScrollView* view = bar.scrollView;
    const cw::Size viewSize = view->getContentSize();

    const cw::Size rowSize(0.9f * W, 0.15f * W);
    const float g = 0.04f * rowSize.width;
    const float rowLeft = 0.5f * (viewSize.width - rowSize.width);
    // Built before the rows because its height is part of the content height.
    cw::RefPtr<ThemePreviewBoard> board = ThemePreviewBoard::create(0.75f * rowSize.width);
    if (!board) {
        return false;
    }
    const float boardBlock = board->getContentSize().height + g;
    // One line for the name and one per painted row, plus the board. With W = 1000 a line takes 36
    // + 150 = 186, so 23 lines take 4278; a board block of 700 makes 4978, and one more g below
    // gives a content height of 5014, or the view's height if that is larger.
    const float laidOut =
        static_cast<float>(paintedRowCount() + 1) * (g + rowSize.height) + boardBlock;
    const float contentHeight = std::max(viewSize.height, laidOut + g);
    view->setInnerContainerSize(cw::Size(viewSize.width, contentHeight));

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    // Line k (0: the name row) has its top at g + k * (g + row height) from the content's top.
    // The board's colour rows lie one board lower, below the preview.
    auto rowTop = [&](int k, bool belowBoard) {
        return g + static_cast<float>(k) * (g + rowSize.height) + (belowBoard ? boardBlock : 0.f);
    };
    auto rowAt = [&](int k, bool belowBoard = false) -> cw::RefPtr<cw::Scale9Sprite> {
        const float top = rowTop(k, belowBoard);
        cw::RefPtr<cw::Scale9Sprite> row = GameLogic::createScale9Spite(
            GameLogic::BUTTON_PICTURE, rowSize, theme->getSettingItemBgColor());
        if (row) {
            row->setAnchorPoint(cw::Vec2(0.f, 1.f));
            // Content coordinates run upwards, so a distance from the top is taken from
            // contentHeight. The row's anchor is its top left corner.
            row->setPosition(rowLeft, contentHeight - top);
            view->addContentChild(row);
        }
        return row;
    };
    auto rowLabel = [&](cw::Node* row, const std::string& s, float wrap) {
        if (cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
                s, kRowFontSize, theme->getSettingItemFontColor())) {
            // A wrap of 0 leaves the text on one line.
            if (wrap > 0.f) {
                label->setMaxLineWidth(wrap);
            }
            label->setAnchorPoint(cw::Vec2(0.f, 0.5f));
            label->setPosition(0.03f * rowSize.width, 0.5f * rowSize.height);
            row->addChild(label);
        }
    };

    cw::RefPtr<cw::Scale9Sprite> nameRow = rowAt(0);
    if (!nameRow) {
        return false;
    }
    rowLabel(nameRow.get(), text("str_theme_name"), 0.f);
    const cw::Size boxSize(0.6f * rowSize.width, 0.65f * rowSize.height);
    cw::RefPtr<cw::Scale9Sprite> box =
        GameLogic::createScale9Spite("square.png", boxSize, cw::Color3B::WHITE);
    const cw::Vec2 boxCentre(0.97f * rowSize.width - 0.5f * boxSize.width, 0.5f * rowSize.height);
    // The box is just a background: without its picture the name field is still placed at the same
    // spot.
    if (box) {
        box->setPosition(boxCentre);
        nameRow->addChild(box);
    }
    ZnTextManager* texts = ZnTextManager::getInstance();
    cw::RefPtr<cw::TextField> field = cw::TextField::create(
        "theme name", texts->getFontFile(), kRowFontSize * texts->getFontScaleRate());
    field->setTextColor(cw::Color4B::BLACK);
    field->setPlaceHolderColor(cw::Color4B::BLACK);
    field->setCursorEnabled(true);
    field->setMaxLengthEnabled(true);
    field->setMaxLength(NAME_MAX_LENGTH);
    field->setContentSize(boxSize);
    field->setPosition(boxCentre);
    field->addEventListener([this](cw::TextField* sender, cw::TextField::EventType type) {
        onThemeNameEvent(sender, type);
    });
    nameRow->addChild(field);
    nameField = field.get();

    int line = 0;
    int boardLine = 0;  // the line the preview board sits below
    for (int i = 0; i < COLOR_ROW_COUNT; ++i) {
        if (!isPaintedRow(i)) {
            continue;
        }
        ++line;
        if (i == kFirstBoardRow) {
            boardLine = line;
        }
        // Rows from 16 on are moved down by the board's block, in step with boardLine.
        cw::RefPtr<cw::Scale9Sprite> row = rowAt(line, i >= kFirstBoardRow);
        if (!row) {
            return false;
        }
        rowLabel(row.get(), text(rowKey(i)), 0.34f * rowSize.width);
        const cw::Vec2 centre(0.58f * rowSize.width, 0.5f * rowSize.height);
        const float side = rowSize.height;
        // The black square shows as a thin rim around the swatch: at a side of 150 they measure
        // 126 and 120, leaving 3 on each edge. The frame has to be added first or it would cover
        // the swatch.
        cw::RefPtr<cw::Scale9Sprite> frame = GameLogic::createScale9Spite(
            GameLogic::BUTTON_PICTURE, cw::Size(0.84f * side, 0.84f * side), cw::Color3B::BLACK);
        cw::RefPtr<cw::Scale9Sprite> swatch = GameLogic::createScale9Spite(
            GameLogic::BUTTON_PICTURE, cw::Size(0.8f * side, 0.8f * side), cw::Color3B::WHITE);
        if (!frame || !swatch) {
            return false;
        }
        frame->setPosition(centre);
        swatch->setPosition(centre);
        row->addChild(frame);
        row->addChild(swatch);
        // Rows that are not painted get no entry in this map or the ones below, and the lookups
        // treat that as "nothing to show".
        swatches[i] = swatch;

        // The ratio against the colour it is drawn with, written in that colour on the swatch.
        if (cw::RefPtr<cw::Label> ratio =
                ZnLabelUtils::createLabelWithFontSizeAndColor("", 30.f, cw::Color4B::BLACK)) {
            ratio->setPosition(centre);
            row->addChild(ratio);
            ratioLabels_[i] = ratio.get();
        }
        // Offered when the colour is too close to its partner: the nearest one that passes.
        cw::RefPtr<cw::MenuItemSprite> fix = GameLogic::createNormalBtn(
            text("btn_fix_contrast"), cw::Size(0.13f * rowSize.width, 0.6f * rowSize.height), 30.f);
        if (fix) {
            fix->setTag(i);
            fix->setPosition(rowLeft + 0.44f * rowSize.width,
                             row->getPositionY() - 0.5f * rowSize.height);
            GameLogic::setTapCallback(
                fix.get(), [this](cw::MenuItem* sender) { onFixContrast(sender->getTag()); });
            // Hidden and disabled together, so that an unseen button takes no tap. updateContrast
            // switches both on when the row needs it.
            fix->setVisible(false);
            fix->setEnabled(false);
            menu->addItem(fix);
            fixButtons_[i] = fix.get();
        }

        cw::RefPtr<cw::MenuItemSprite> adjust = GameLogic::createNormalBtn(
            text("btn_adjust_color"), cw::Size(0.25f * rowSize.width, 0.7f * rowSize.height), 40.f);
        if (!adjust) {
            return false;
        }
        // onChangeColor finds the row again by this tag.
        adjust->setTag(i);
        // The menu lies in the content's space, the row's origin at its bottom left.
        adjust->setPosition(rowLeft + 0.85f * rowSize.width,
                            row->getPositionY() - 0.5f * rowSize.height);
        GameLogic::setTapCallback(adjust.get(),
                                  [this](cw::MenuItem* sender) { onChangeColor(sender); });
        menu->addItem(adjust);
        adjustButtons_[i] = adjust.get();
    }
    board->setPosition(0.5f * viewSize.width,
                       contentHeight - rowTop(boardLine, true) + 0.5f * (boardBlock + g));
    // A first picture in the theme in use, until setEditThemeId shows the edited one.
    board->showTheme(*theme);
    view->addContentChild(board);
    previewBoard_ = board.get();
    view->addContentChild(menu, 1);
    return true;
}

void SimpleThemeDIYLayer::setEditThemeId(int themeId) {
    cw::RefPtr<ColorThemeData> theme =
        ColorThemeManager::getInstance()->getColorThemeDataById(themeId);
    if (theme) {
        updateViewByColorThemeData(*theme);
    } else {
        cw::log("SimpleThemeDIYLayer: no theme %d to edit", themeId);
    }
    // Stored even when no such theme was found; the handlers look the theme up again by this id
    // and stop if it is missing.
    editThemeId = themeId;
}

// Loads the name, the swatches, the contrast marks and the preview from one theme. It changes the
// view and not the theme, and it does not touch editThemeId.
void SimpleThemeDIYLayer::updateViewByColorThemeData(const ColorThemeData& theme) {
    if (nameField != nullptr) {
        nameField->setString(theme.getThemeName());
    }
    const ColorThemeData::ColorArray colors = theme.getColorArray();
    for (int i = 0; i < COLOR_ROW_COUNT; ++i) {
        // The loop stays within the rows, so the index cannot be -1 here. Rows without a swatch
        // are passed over by updateColorNode.
        updateColorNode(i, colors[static_cast<size_t>(colorIndexOfRow(i))]);
    }
    updateContrast(colors);
    if (previewBoard_ != nullptr) {
        previewBoard_->showTheme(theme);
    }
}

// Checks a row's colour in every place that editing the row would write it to, so the result
// covers the toggle colours too. Row 8 checks colours 8 and 14, row 10 checks 10 and 13, and row
// 13 just 21. A row outside the table gives a default Check.
ColorContrast::Check SimpleThemeDIYLayer::contrastOfRow(const ColorThemeData::ColorArray& colors,
                                                        int row) {
    const int index = colorIndexOfRow(row);
    if (index < 0) {
        return {};
    }
    std::vector<int> holders{index};
    if (row == kBtnNorRow) {
        holders.push_back(kToggleSelectIndex);
    } else if (row == kBtnDisRow) {
        holders.push_back(kToggleNorIndex);
    }
    return ColorContrast::check(colors, holders);
}

// Goes through all rows after any change, because one colour can be the partner that another row
// is measured against.
void SimpleThemeDIYLayer::updateContrast(const ColorThemeData::ColorArray& colors) {
    for (int i = 0; i < COLOR_ROW_COUNT; ++i) {
        const ColorContrast::Check c = contrastOfRow(colors, i);
        if (auto it = ratioLabels_.find(i); it != ratioLabels_.end()) {
            char buf[24] = "";
            if (c.checked) {
                // A ratio of 2.84 is written as "2.8:1" if it passes and as "!2.8:1" if it does
                // not. A colour that was not checked leaves the label empty.
                std::snprintf(buf, sizeof buf, c.passes() ? "%.1f:1" : "!%.1f:1", c.ratio);
            }
            it->second->setString(buf);
            it->second->setTextColor(cw::Color4B(c.partner, 255));
        }
        if (auto it = fixButtons_.find(i); it != fixButtons_.end()) {
            it->second->setVisible(!c.passes());
            it->second->setEnabled(!c.passes());
        }
    }
}

const cw::Label* SimpleThemeDIYLayer::getRatioLabel(int row) const {
    auto it = ratioLabels_.find(row);
    return it != ratioLabels_.end() ? it->second : nullptr;
}

cw::MenuItemSprite* SimpleThemeDIYLayer::getFixButton(int row) const {
    auto it = fixButtons_.find(row);
    return it != fixButtons_.end() ? it->second : nullptr;
}

// Computes the check afresh from the stored theme instead of relying on what the labels showed,
// and does nothing if the colour passes by now.
void SimpleThemeDIYLayer::onFixContrast(int row) {
    cw::RefPtr<ColorThemeData> theme =
        ColorThemeManager::getInstance()->getColorThemeDataById(editThemeId);
    if (!theme || colorIndexOfRow(row) < 0) {
        return;
    }
    const ColorContrast::Check c = contrastOfRow(theme->getColorArray(), row);
    if (c.passes()) {
        return;
    }
    // onColorAdjustFinish takes the row from adjustedRow, so it has to be set first. The suggested
    // colour then takes the same path as one confirmed in the panel: stored, saved, and marks and
    // preview redrawn.
    adjustedRow = row;
    onColorAdjustFinish(c.fix.r, c.fix.g, c.fix.b);
}

void SimpleThemeDIYLayer::updateColorNode(int index, const cw::Color3B& color) {
    auto it = swatches.find(index);
    if (it != swatches.end()) {
        it->second->setColor(color);
    }
}

void SimpleThemeDIYLayer::onChangeColor(cw::MenuItem* sender) {
    const int row = sender->getTag();
    cw::Node* swatch = getSwatch(row);
    if (swatch == nullptr) {
        return;
    }
    // The panel's callbacks bring back a colour but no row, so the row is remembered here for both
    // of them.
    adjustedRow = row;
    cw::RefPtr<ColorAdjustPanel> panel = ColorAdjustPanel::create();
    if (!panel) {
        cw::logWarning("SimpleThemeDIYLayer: the colour panel could not be built");
        return;
    }
    // The panel lies on the scene and may outlive this layer.
    cw::WeakRef<SimpleThemeDIYLayer> weak(this);
    panel->setConfirmCallback([weak](int r, int g, int b) {
        if (cw::RefPtr<SimpleThemeDIYLayer> layer = weak.lock()) {
            layer->onColorAdjustFinish(r, g, b);
        }
    });
    panel->setChangeCallback([weak](int r, int g, int b) {
        if (cw::RefPtr<SimpleThemeDIYLayer> layer = weak.lock()) {
            layer->onColorAdjustChange(r, g, b);
        }
    });
    // The swatch holds the row's current colour. It is also what the panel reports through the
    // change callback when it is closed without OK, which returns the preview to the stored look.
    const cw::Color3B start = swatch->getColor();
    panel->setColorData(start.r, start.g, start.b);
    panel->showPanel();
}

// Shows a colour still being chosen on the preview board, leaving the stored theme, the swatch and
// the contrast marks as they are.
void SimpleThemeDIYLayer::onColorAdjustChange(int red, int green, int blue) {
    const int index = colorIndexOfRow(adjustedRow);
    cw::RefPtr<ColorThemeData> theme =
        ColorThemeManager::getInstance()->getColorThemeDataById(editThemeId);
    if (index < 0 || !theme || previewBoard_ == nullptr) {
        return;
    }
    // A separate record filled from the theme's stored string, so the trial colour does not reach
    // the theme being edited.
    cw::RefPtr<ColorThemeData> trial = ColorThemeData::create(editThemeId);
    trial->setThemeDataStr(theme->getThemeDataStr());
    ColorThemeData::ColorArray colors = trial->getColorArray();
    colors[static_cast<size_t>(index)] = cw::Color3B(
        static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
    std::bitset<ColorThemeData::COLOR_COUNT> which;
    which.set(static_cast<size_t>(index));
    trial->setColorArray(colors, which);
    previewBoard_->showTheme(*trial);
}

// Takes a confirmed or suggested colour for adjustedRow through the whole chain: swatch, theme,
// saved data, contrast marks, preview and, where needed, the screen itself.
void SimpleThemeDIYLayer::onColorAdjustFinish(int red, int green, int blue) {
    const int row = adjustedRow;
    const int index = colorIndexOfRow(row);
    if (index < 0) {
        return;
    }
    const cw::Color3B color(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                            static_cast<uint8_t>(blue));
    updateColorNode(row, color);

    ColorThemeManager* catalogue = ColorThemeManager::getInstance();
    cw::RefPtr<ColorThemeData> theme = catalogue->getColorThemeDataById(editThemeId);
    if (!theme) {
        cw::log("SimpleThemeDIYLayer: theme %d is gone; colour not stored", editThemeId);
        return;
    }
    ColorThemeData::ColorArray colors = theme->getColorArray();
    std::bitset<ColorThemeData::COLOR_COUNT> which;
    colors[static_cast<size_t>(index)] = color;
    which.set(static_cast<size_t>(index));
    // Two rows write a second colour: row 8 sets colours 8 and 14, and row 10 sets 10 and 13. Each
    // index is marked in `which` as well, since that tells setColorArray which entries were
    // changed. contrastOfRow checks the same pairs, so the two have to be kept in step.
    if (row == kBtnNorRow) {
        colors[kToggleSelectIndex] = color;
        which.set(kToggleSelectIndex);
    } else if (row == kBtnDisRow) {
        colors[kToggleNorIndex] = color;
        which.set(kToggleNorIndex);
    }
    theme->setColorArray(colors, which);
    catalogue->saveColorThemeData(editThemeId);
    // Read back from the theme after storing, so the marks describe what it now holds.
    updateContrast(theme->getColorArray());
    if (previewBoard_ != nullptr) {
        previewBoard_->showTheme(*theme);
    }

    GameData* data = GameData::getInstance();
    // Rebuilding is needed just when the edited theme is the one in use and this screen paints
    // with the changed colour. This comes last because the layer may already have been replaced
    // when the call returns.
    if (editThemeId == data->getThemeId() && isShownOnThisScreen(row)) {
        // The scene replaces this layer while it is told.
        cw::RefPtr<cw::Node> self(this);
        data->themeDataChanged();
    }
}

// Copies the name into the theme at each insertion or deletion, without saving it; onBack saves
// the theme.
void SimpleThemeDIYLayer::onThemeNameEvent(cw::TextField* sender, cw::TextField::EventType event) {
    if (sender == nullptr || (event != cw::TextField::EventType::INSERT_TEXT &&
                              event != cw::TextField::EventType::DELETE_BACKWARD)) {
        return;
    }
    cw::RefPtr<ColorThemeData> theme =
        ColorThemeManager::getInstance()->getColorThemeDataById(editThemeId);
    if (!theme) {
        return;
    }
    theme->setThemeName(sender->getString());
    // The record refuses "#" (it would split the stored string); show what it keeps.
    const std::string kept = theme->getThemeName();
    // The text is put back just when the theme kept something else, which leaves ordinary typing
    // undisturbed.
    if (kept != sender->getString()) {
        sender->setString(kept);
    }
}

void SimpleThemeDIYLayer::onBack() {
    // The pop takes effect next frame; a second back before then would pop the screen below.
    if (leaving_) {
        return;
    }
    // Telling of the theme change can replace this layer, so it is kept alive until the last line
    // has run.
    cw::RefPtr<cw::Node> self(this);
    leaving_ = true;
    if (backButton_ != nullptr) {
        backButton_->setEnabled(false);  // nor a click for a second tap
    }
    if (nameField != nullptr) {
        // Ends text input, so the keyboard does not stay open over the screen below.
        nameField->detachWithIME();
    }
    ColorThemeManager* catalogue = ColorThemeManager::getInstance();
    // Saves name edits, which have so far been kept in memory. The theme is looked up first
    // because it may no longer exist.
    if (catalogue->getColorThemeDataById(editThemeId)) {
        catalogue->saveColorThemeData(editThemeId);
    }
    GameData* data = GameData::getInstance();
    // Announces the changes to the theme in use that onColorAdjustFinish left for later, such as
    // the name or a grid colour, before the screen below is shown again.
    if (editThemeId == data->getThemeId()) {
        data->themeDataChanged();
    }
    Navigator::backFrom(this);
}

void SimpleThemeDIYLayer::onLayerKeyBack() {
    if (backButton_ != nullptr) {
        backButton_->activate();
    }
}

// Together with setScrolledPercent this lets a layer that replaces this one open at the same
// scroll position. Without a scroll view it gives 0.
float SimpleThemeDIYLayer::getScrolledPercent() const {
    return scrollView != nullptr ? scrollView->getScrolledPercentVertical() : 0.f;
}

void SimpleThemeDIYLayer::setScrolledPercent(float percent) {
    if (scrollView != nullptr) {
        scrollView->jumpToPercentVertical(percent);
    }
}

// Null for a row outside the table and for rows 1, 2, 5 and 6, which have no swatch; onChangeColor
// relies on this to ignore such a tag.
cw::Node* SimpleThemeDIYLayer::getSwatch(int row) const {
    auto it = swatches.find(row);
    return it != swatches.end() ? it->second.get() : nullptr;
}

cw::MenuItemSprite* SimpleThemeDIYLayer::getAdjustButton(int row) const {
    auto it = adjustButtons_.find(row);
    return it != adjustButtons_.end() ? it->second : nullptr;
}
