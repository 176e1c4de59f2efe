// The theme editor's screen: the name of one of the player's themes in a text field of up
// to 12 characters, and its 26 principal colours, each with a swatch and a button that
// opens the colour adjust panel. The screen is painted in the current theme; the edited
// theme shows in the swatches and a preview board. Every confirmed colour is stored at once.
#pragma once

#include <map>

#include "engine/scene/Label.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "kit/ColorContrast.h"
#include "kit/ColorThemeData.h"
#include "shell/BaseLayer.h"

class ThemePreviewBoard;

class SimpleThemeDIYLayer : public BaseLayer {
public:
    static constexpr int COLOR_ROW_COUNT = ColorThemeData::SIMPLE_FIELD_COUNT;
    static constexpr size_t NAME_MAX_LENGTH = 12;

    static cw::RefPtr<SimpleThemeDIYLayer> create();
    // White swatches and an empty name until setEditThemeId.
    bool init() override;

    // Fills the view from that theme and remembers it.
    void setEditThemeId(int themeId);
    [[nodiscard]] int getEditThemeId() const { return editThemeId; }
    void updateViewByColorThemeData(const ColorThemeData& theme);

    void onChangeColor(cw::MenuItem* sender);
    void onColorAdjustFinish(int red, int green, int blue);
    // The preview board with the adjusted row in this colour; nothing is stored.
    void onColorAdjustChange(int red, int green, int blue);
    // Tints the swatch of a row; rows outside 0..25 are ignored.
    void updateColorNode(int index, const cw::Color3B& color);
    void onThemeNameEvent(cw::TextField* sender, cw::TextField::EventType event);
    // Stores the theme, announces it when it is the current one, and leaves the screen.
    void onBack();
    // The back key presses the back button.
    void onLayerKeyBack() override;

    // Vertical scroll position in percent (0 without a scroll view).
    [[nodiscard]] float getScrolledPercent() const;
    void setScrolledPercent(float percent);

    // Theme colour index (0..44) of a colour row; -1 outside 0..25.
    [[nodiscard]] static int colorIndexOfRow(int row);
    // The rows whose colours this screen shows: changing one of the current theme
    // repaints the screen at once.
    [[nodiscard]] static bool isShownOnThisScreen(int row);
    // False for the rows of colours that nothing paints any more (screen and panel titles and
    // their outlines: titles take the text colour of what they stand on). Such a row has no
    // line in the editor; its field stays in the theme string as it was.
    [[nodiscard]] static bool isPaintedRow(int row);
    // The rows the editor shows.
    [[nodiscard]] static int paintedRowCount();

    // Set once onBack has run: the screen is on its way out and needs no repaint.
    [[nodiscard]] bool isLeaving() const { return leaving_; }
    [[nodiscard]] cw::TextField* getNameField() const { return nameField; }
    [[nodiscard]] cw::ScrollView* getScrollView() const { return scrollView; }
    [[nodiscard]] cw::Node* getSwatch(int row) const;
    [[nodiscard]] cw::MenuItemSprite* getAdjustButton(int row) const;
    [[nodiscard]] cw::MenuItemSprite* getBackButton() const { return backButton_; }
    [[nodiscard]] int getAdjustedRow() const { return adjustedRow; }
    // The contrast ratio written on a row's swatch ("4.8:1", "!1.9:1" below its minimum).
    [[nodiscard]] const cw::Label* getRatioLabel(int row) const;
    // Shown on a row whose colour is below its minimum; sets the nearest passing colour.
    [[nodiscard]] cw::MenuItemSprite* getFixButton(int row) const;
    void onFixContrast(int row);
    // A corner of a board in the edited theme, above the board's colour rows.
    [[nodiscard]] ThemePreviewBoard* getPreviewBoard() const { return previewBoard_; }
    // A row's colour checked against the colours it is drawn with.
    [[nodiscard]] static ColorContrast::Check contrastOfRow(
        const ColorThemeData::ColorArray& colors, int row);

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    SimpleThemeDIYLayer() = default;
    ~SimpleThemeDIYLayer() override = default;

private:
    int editThemeId = -1;
    cw::ScrollView* scrollView = nullptr;  // child
    cw::TextField* nameField = nullptr;    // descendant
    std::map<int, cw::RefPtr<cw::Node>> swatches;
    int adjustedRow = -1;

    std::map<int, cw::MenuItemSprite*> adjustButtons_;
    cw::MenuItemSprite* backButton_ = nullptr;
    bool leaving_ = false;
    std::map<int, cw::Label*> ratioLabels_;
    std::map<int, cw::MenuItemSprite*> fixButtons_;
    ThemePreviewBoard* previewBoard_ = nullptr;  // descendant

    void updateContrast(const ColorThemeData::ColorArray& colors);
};
