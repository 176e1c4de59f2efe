// The pop-up in which the player picks the current colour theme, opens one of their own
// themes in the editor, deletes one, or makes a new one. One row per theme in sort order,
// the current one marked; the create band only while another theme may be made. Rows that
// do not fit the window scroll, the current one in view. It closes itself after every
// action and takes every touch while shown.
#pragma once

#include <map>
#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/ScrollView.h"
#include "kit/ModalPanel.h"
#include "kit/ZnKeyBackListener.h"

class ChooseThemePanel : public cw::Node, public ZnKeyBackListener {
public:
    static constexpr int PANEL_Z_ORDER = 99;

    // Built from the catalogue as it is now; not refreshed while open.
    static cw::RefPtr<ChooseThemePanel> create();
    bool init() override;

    // Adds the panel to the running scene at z-order 99 (dropped, logged, without one).
    void showPanel();

    // Item 0: unselected dot, item 1: selected dot.
    static cw::RefPtr<cw::MenuItemToggle> createRadioToggle();
    static cw::RefPtr<cw::MenuItemSprite> createRadioBtn(const cw::Color3B& bgColor,
                                                         const cw::Color3B& dotColor);

    void onClose();
    void onToggle(cw::MenuItem* sender);
    void onEdit(cw::MenuItem* sender);
    void onDelete(cw::MenuItem* sender);
    void onAddTheme();
    void onKeyBackHandle() override;
    void onEnter() override;

    struct Row {
        cw::MenuItemSprite* button = nullptr;
        cw::MenuItemToggle* radio = nullptr;
        cw::MenuItemSprite* edit = nullptr;
        cw::MenuItemSprite* remove = nullptr;
    };
    // By theme id; an unknown id gives an empty row.
    [[nodiscard]] Row getRow(int themeId) const;
    // Theme ids in row order.
    [[nodiscard]] const std::vector<int>& getRowThemeIds() const { return rowIds_; }
    [[nodiscard]] const std::vector<cw::RefPtr<cw::MenuItemToggle>>& getRadioToggles() const {
        return radioToggles;
    }
    [[nodiscard]] cw::Scale9Sprite* getBox() const { return box_; }
    // The rows; it scrolls when they do not fit the window.
    [[nodiscard]] cw::ScrollView* getListView() const { return list_; }
    // Null when the catalogue is full.
    [[nodiscard]] cw::MenuItemSprite* getCreateButton() const { return createButton_; }
    [[nodiscard]] cw::MenuItemSprite* getCloseButton() const { return closeButton_; }
    // Band height: 0.12 of the window width.
    [[nodiscard]] float getBandHeight() const { return bandHeight_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ChooseThemePanel() = default;
    ~ChooseThemePanel() override = default;

private:
    // Keeps the panel alive while it leaves the scene.
    void close();
    // Opens the theme editor on the theme; call while the panel is still on the scene.
    void openEditor(int themeId) const;

    std::vector<cw::RefPtr<cw::MenuItemToggle>> radioToggles;

    std::map<int, Row> rows_;
    std::vector<int> rowIds_;
    cw::Scale9Sprite* box_ = nullptr;
    cw::ScrollView* list_ = nullptr;
    cw::MenuItemSprite* createButton_ = nullptr;
    cw::MenuItemSprite* closeButton_ = nullptr;
    float bandHeight_ = 0.f;
    ModalPanel modal_;
};
