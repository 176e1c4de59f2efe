/*
 * Builds the theme picker and turns taps into a change of the catalogue or the settings, then
 * closes. init() reads the catalogue once, sizes the box to the number of themes and tags the row
 * widgets with their theme id, which the shared handlers read back from the sender. The handlers
 * hold a reference to the panel while they work, because they run from callbacks of buttons it
 * owns and then take it off the scene. Nothing is refreshed in place: a delete builds and shows a
 * new panel.
 */
#include "theme/ChooseThemePanel.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"
#include "shell/Navigator.h"

namespace {

// Built-in themes hold the lowest ids: with a count of 3, say, ids 0 to 2 are built in and 3 is
// the player's own.
bool isBuiltinTheme(int themeId) { return themeId <= ColorThemeData::BUILTIN_THEME_COUNT - 1; }

}  // namespace

// Null when init() could not build a part it needs; the half-built panel goes with its last
// reference.
cw::RefPtr<ChooseThemePanel> ChooseThemePanel::create() {
    auto panel = cw::makeRef<ChooseThemePanel>();
    if (!panel->init()) {
        return nullptr;
    }
    return panel;
}

cw::RefPtr<cw::MenuItemSprite> ChooseThemePanel::createRadioBtn(const cw::Color3B& bgColor,
                                                                const cw::Color3B& dotColor) {
    return GameLogic::createRadioBtn(bgColor, dotColor);
}

cw::RefPtr<cw::MenuItemToggle> ChooseThemePanel::createRadioToggle() {
    return GameLogic::createRadioToggle();
}

// Works from the outside in: sizes, box, title, list, one row per theme, create band. A missing
// box or row button ends the build with false, while a missing title, name, close button, radio or
// create button is just left out.
bool ChooseThemePanel::init() {
    const cw::Size win = ScreenLayout::columnSize();
    ColorThemeManager* catalogue = ColorThemeManager::getInstance();
    cw::RefPtr<ColorThemeData> theme = catalogue->getCurThemeData();
    const int count = catalogue->getThemeDataCount();
    const bool canCreate = count < ColorThemeManager::MAX_THEME_COUNT;
    const float h = 0.12f * win.width;
    bandHeight_ = h;
    ModalPanel::shade(this);

    const float bw = 0.8f * win.width;
    // Without the create button a margin keeps the list's cut edge off the rounded corners.
    const float footer = canCreate ? h : 0.25f * h;
    cw::RefPtr<cw::MenuItemSprite> close = GameLogic::createIconBtn("btn_close.png", "");
    // The close button sits on the box's top corner: the box leaves room for its upper half
    // and a margin. A longer list scrolls, cut through a row so that it shows there is more.
    const float closeHeight = close ? close->getContentSize().height : 0.f;
    const float maxBox = win.height - closeHeight - 0.04f * win.height;
    const float contentHeight = static_cast<float>(count) * h;
    float listHeight = contentHeight;
    if (h + listHeight + footer > maxBox) {
        // The header and footer keep their height, so only the list gives way, and it ends in half
        // a row: room for 14.4 rows gives floor(13.9) + 0.5 = 13.5, room for 14.6 gives 14.5.
        const float rows = std::floor((maxBox - h - footer) / h - 0.5f) + 0.5f;
        // Half a row stays even when the window leaves less room, so the list's height cannot
        // reach zero or go below it.
        listHeight = std::max(rows, 0.5f) * h;
    }
    const float bh = h + listHeight + footer;
    cw::RefPtr<cw::Scale9Sprite> box = GameLogic::createScale9Spite(
        GameLogic::BUTTON_PICTURE, cw::Size(bw, bh), theme->getPanelBgColor());
    if (!box) {
        cw::logWarning("ChooseThemePanel: panel picture missing");
        return false;
    }
    box->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(box);
    box_ = box.get();

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    if (close) {
        close->setPosition(bw, bh);
        GameLogic::setTapCallback(close.get(), [this](cw::MenuItem*) { onClose(); });
        menu->addItem(close);
        closeButton_ = close.get();
    }

    // Plain text in the panel's text colour: a thin outline looks hollow at this size.
    if (cw::RefPtr<cw::Label> title = ZnLabelUtils::createLabelWithFontSizeAndColor(
            ZnTextManager::getInstance()->getStringByName("title_choose_theme"), 62.f,
            theme->getPanelInfoFontColor())) {
        title->setHorizontalAlignment(cw::TextHAlignment::Center);
        title->setMaxLineWidth(0.8f * bw);
        title->setPosition(0.5f * bw, bh - h / 2.f);
        box->addChild(title);
    }

    cw::RefPtr<cw::ScrollView> list = cw::ScrollView::create(cw::Size(bw, listHeight));
    list->setInnerContainerSize(cw::Size(bw, contentHeight));
    list->setPosition(0.f, footer);
    box->addChild(list);
    list_ = list.get();
    cw::RefPtr<cw::Menu> rowMenu = cw::Menu::create();
    rowMenu->setPosition(cw::Vec2::ZERO);
    list->addContentChild(rowMenu);

    const int current = GameData::getInstance()->getThemeId();
    float currentRowY = contentHeight;
    const std::vector<cw::RefPtr<ColorThemeData>> themes = catalogue->getAllThemeData();
    for (size_t k = 0; k < themes.size(); ++k) {
        const ColorThemeData& rowTheme = *themes[k];
        const int id = rowTheme.getThemeId();
        // The centre of row k, with y growing upward: three rows of 60 make the content 180 high,
        // with centres at 150, 90 and 30.
        const float y = contentHeight - (static_cast<float>(k) + 0.5f) * h;
        Row row;

        cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createScale9BtnWithLabel(
            GameLogic::BUTTON_PICTURE, cw::Size(0.5f * bw, 0.1f * win.width),
            theme->getPanelBgColor(), ZnButtonUtils::ENGINE_GREY, "", 0, cw::Color4B::WHITE);
        if (!button) {
            return false;
        }
        button->setTag(id);
        button->setPosition(0.32f * bw, y);
        GameLogic::setTapCallback(button.get(), [this](cw::MenuItem* sender) { onToggle(sender); });
        rowMenu->addItem(button);
        row.button = button.get();
        const cw::Size rowSize = button->getContentSize();

        if (cw::RefPtr<cw::MenuItemToggle> radio = createRadioToggle()) {
            // The radio is only a mark inside the row button and gets no callback of its own; a
            // tap on the button does the choosing. The tag is how the radio is matched to the
            // current theme.
            radio->setTag(id);
            radio->setPosition(0.1f * rowSize.width, 0.5f * rowSize.height);
            button->addChild(radio);
            radioToggles.push_back(radio);
            row.radio = radio.get();
        }
        if (cw::RefPtr<cw::Label> name = ZnLabelUtils::createLabelWithFontSizeAndColor(
                rowTheme.getThemeName(), 44.f, theme->getPanelInfoFontColor())) {
            name->setHorizontalAlignment(cw::TextHAlignment::Left);
            name->setMaxLineWidth(0.4f * bw);
            name->setAnchorPoint(cw::Vec2(0.f, 0.5f));
            name->setPosition(0.25f * rowSize.width, 0.5f * rowSize.height);
            button->addChild(name);
        }

        cw::RefPtr<cw::MenuItemSprite> edit = GameLogic::createIconBtn("icon_edit.png", "");
        cw::RefPtr<cw::MenuItemSprite> remove = GameLogic::createIconBtn("icon_del.png", "");
        if (!edit || !remove) {
            return false;
        }
        edit->setTag(id);
        edit->setPosition(0.75f * bw, y);
        GameLogic::setTapCallback(edit.get(), [this](cw::MenuItem* sender) { onEdit(sender); });
        remove->setTag(id);
        remove->setPosition(0.88f * bw, y);
        GameLogic::setTapCallback(remove.get(), [this](cw::MenuItem* sender) { onDelete(sender); });
        if (isBuiltinTheme(id)) {
            edit->setEnabled(false);
            remove->setEnabled(false);
        }
        rowMenu->addItem(edit);
        rowMenu->addItem(remove);
        row.edit = edit.get();
        row.remove = remove.get();

        // Row holds plain pointers to widgets the node tree owns, so a copy from getRow() must not
        // be used after the panel is gone. rowIds_ keeps the display order, which the map, sorted
        // by id, does not.
        rows_[id] = row;
        rowIds_.push_back(id);
        if (id == current) {
            currentRowY = y;
        }
    }

    if (canCreate) {
        cw::RefPtr<cw::MenuItemSprite> create = GameLogic::createNormalBtn(
            ZnTextManager::getInstance()->getStringByName("create_theme"),
            cw::Size(0.5f * bw, 0.08f * win.width), 44.f);
        if (create) {
            create->setPosition(0.5f * bw, h / 2.f);
            GameLogic::setTapCallback(create.get(), [this](cw::MenuItem*) { onAddTheme(); });
            menu->addItem(create);
            createButton_ = create.get();
        }
    }
    box->addChild(menu);

    // The current theme's row in view.
    if (contentHeight > listHeight) {
        // Aims to put the current row in the middle of the list, within what can be scrolled.
        // Content of 1000, a list of 400 and a row centre at 300 give 1000 - 300 - 200 = 500 out
        // of 600, about 83 percent. With no row for the current id the list stays at the top.
        const float fromTop = std::clamp(contentHeight - currentRowY - 0.5f * listHeight, 0.f,
                                         contentHeight - listHeight);
        list->jumpToPercentVertical(100.f * fromTop / (contentHeight - listHeight));
    }
    for (const auto& radio : radioToggles) {
        radio->setSelectedIndex(radio->getTag() == current ? 1 : 0);
    }
    setTag(KEY_BACK_PANEL_TAG);
    return true;
}

void ChooseThemePanel::showPanel() { ModalPanel::show(this, PANEL_Z_ORDER, "ChooseThemePanel"); }

void ChooseThemePanel::onEnter() {
    cw::Node::onEnter();
    modal_.onEnter(this);
}

ChooseThemePanel::Row ChooseThemePanel::getRow(int themeId) const {
    auto it = rows_.find(themeId);
    return it != rows_.end() ? it->second : Row{};
}

void ChooseThemePanel::close() {
    // The parent may hold the last reference; self puts off destruction until the function
    // returns.
    cw::RefPtr<cw::Node> self(this);
    removeFromParent();
}

void ChooseThemePanel::onClose() { close(); }

void ChooseThemePanel::onKeyBackHandle() { close(); }

void ChooseThemePanel::onToggle(cw::MenuItem* sender) {
    cw::RefPtr<cw::Node> self(this);
    // The id is read before anything is removed, and the panel is off the scene before
    // setThemeId(), so it is not among the open screens when the change is announced.
    const int id = sender->getTag();
    for (const auto& radio : radioToggles) {
        radio->setSelectedIndex(radio->getTag() == id ? 1 : 0);
    }
    removeFromParent();
    // Announces a theme change when the id is new; every open screen then rebuilds.
    GameData::getInstance()->setThemeId(id);
}

void ChooseThemePanel::onEdit(cw::MenuItem* sender) {
    cw::RefPtr<cw::Node> self(this);
    openEditor(sender->getTag());
    removeFromParent();
}

void ChooseThemePanel::openEditor(int themeId) const {
    ScreenArgs args;
    args.themeId = themeId;
    Navigator::openFrom(this, Screen::ThemeEditor, args);
}

void ChooseThemePanel::onDelete(cw::MenuItem* sender) {
    cw::RefPtr<cw::Node> self(this);
    // Deleting the current theme makes theme 0 current and announces it.
    ColorThemeManager::getInstance()->removeThemeById(sender->getTag());
    // Created only after the removal, so that the rows, the box height and the create band match
    // the changed catalogue. If it cannot be built, the old panel still closes.
    if (cw::RefPtr<ChooseThemePanel> fresh = create()) {
        fresh->showPanel();
    }
    removeFromParent();
}

void ChooseThemePanel::onAddTheme() {
    cw::RefPtr<cw::Node> self(this);
    const int id = ColorThemeManager::getInstance()->addATheme();
    // A negative id means no theme was added, so there is nothing to edit; the panel closes either
    // way.
    if (id < 0) {
        cw::log("ChooseThemePanel: no room for another theme");
    } else {
        openEditor(id);
    }
    removeFromParent();
}
