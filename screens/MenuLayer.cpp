/*
 * Builds the main menu and turns its buttons into navigation. init creates the nodes and adds them
 * as children, and the raw pointers kept in members are for later access. Starting a game goes
 * through GameData: the chosen board size is stored with setSudokuMode first, because the game and
 * level screens are opened without arguments. From there an unfinished game is continued, or
 * removed on the way to the level list.
 */
#include "screens/MenuLayer.h"

#include <algorithm>

#include "core/BoardSize.h"
#include "data/GameCode.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Director.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/GameLogic.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "screens/ChooseModePanel.h"
#include "shell/Navigator.h"

namespace {

// Least room under the lowest row, as a fraction of the window height.
constexpr float kBottomMargin = 0.008f;
}  // namespace

cw::RefPtr<MenuLayer> MenuLayer::create() {
    auto layer = cw::makeRef<MenuLayer>();
    return layer->init() ? layer : nullptr;
}

// Positions are fractions of the window, with y counted from the bottom. A text button that cannot
// be made fails the whole layer, while a missing label or icon is simply left out.
bool MenuLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    isKeyBackEnabled = true;
    const cw::Size win = getContentSize();
    const float w = win.width;
    const float h = win.height;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    if (auto label = ZnLabelUtils::createLabelWithFontSizeAndColor(
            text("title_game"), 108.f, theme->getLayerInfoFontColor())) {
        label->setPosition(0.5f * w, 0.88f * h);
        addChild(label);
        title_ = label.get();
    }
    // The address line only when the tables hold an address ("game_web").
    if (PlatformHandler::isShowWebSite() && !text("game_web").empty()) {
        // Without a title the height counts as 0, and the address then hangs from 0.879 of the
        // window height.
        const float titleHeight = title_ != nullptr ? title_->getContentSize().height : 0.f;
        if (auto label = ZnLabelUtils::createLabelWithFontSizeAndColor(
                text("game_web"), 60.f, theme->getLayerInfoFontColor())) {
            label->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE_TOP);
            // The title is centred at 0.88 of the height, so its lower edge is half its height
            // below that. The address, anchored at its top, starts 0.001 of the window height
            // under that edge.
            label->setPosition(0.5f * w, 0.879f * h - titleHeight / 2.f);
            addChild(label);
            web_ = label.get();
        }
    }

    // One row of the button table: slot is the member that receives the finished button, handler
    // the method a tap calls.
    struct Entry {
        const char* key;
        float x;
        float y;
        cw::MenuItemSprite** slot;
        void (MenuLayer::*handler)();
    };
    const Entry entries[] = {
        {"btn_start", 0.5f, 0.70f, &start_, &MenuLayer::onStartGame},
        {"btn_solver", 0.5f, 0.25f, &solver_, &MenuLayer::onSolver},
    };
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    for (const Entry& entry : entries) {
        cw::RefPtr<cw::MenuItemSprite> button =
            GameLogic::createNormalBtn(text(entry.key), cw::Size(0.4f * w, 0.08f * h), 56.f);
        if (!button) {
            return false;
        }
        button->setPosition(entry.x * w, entry.y * h);
        // The callback outlives this function's table, so it captures a copy of the method pointer
        // rather than a reference to the entry.
        auto handler = entry.handler;
        GameLogic::setTapCallback(button.get(),
                                  [this, handler](cw::MenuItem*) { (this->*handler)(); });
        menu->addItem(button);
        *entry.slot = button.get();
    }
    // The board sizes in display order, two a row, from 0.55 of the height down to 0.40.
    const int sizeRows = (SUDOKU_MODE_COUNT + 1) / 2;
    // The first and last rows stay at 0.55 and 0.40 whatever the count: 3 rows give a step of
    // 0.075 and heights of 0.55, 0.475 and 0.40. A single row has no step, which also avoids
    // dividing by zero.
    const float rowStep = sizeRows > 1 ? 0.15f / static_cast<float>(sizeRows - 1) : 0.f;
    // From three rows on, a button may take at most nine tenths of the step so that rows do not
    // touch: a step of 0.075 gives 0.0675 instead of 0.08.
    const float buttonHeight = sizeRows > 2 ? std::min(0.08f, 0.9f * rowStep) : 0.08f;
    int place = 0;
    for (const BoardSize* size : BoardSize::shown()) {
        cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createNormalBtn(
            text(size->titleKey), cw::Size(0.4f * w, buttonHeight * h), 56.f);
        if (!button) {
            return false;
        }
        const int row = place / 2;
        // The last button of an odd count has no partner and is centred: of 5, the one at place 4.
        // This relies on shown() listing SUDOKU_MODE_COUNT sizes.
        const bool alone = place % 2 == 0 && place + 1 == SUDOKU_MODE_COUNT;
        const float x = alone ? 0.5f : (place % 2 == 0 ? 0.25f : 0.75f);
        button->setPosition(x * w, (0.55f - static_cast<float>(row) * rowStep) * h);
        const SUDOKU_MODE mode = size->mode;
        GameLogic::setTapCallback(button.get(),
                                  [this, mode](cw::MenuItem*) { startSudokuGame(mode); });
        menu->addItem(button);
        // Filed under the mode and not the place, so getModeBtn works whatever the display order
        // is.
        modes_[mode] = button.get();
        ++place;
    }
    addChild(menu);

    // The icon row, in order, each only when its condition holds.
    struct Icon {
        const char* picture;
        const char* key;
        bool shown;
        cw::MenuItemSprite** slot;
        void (MenuLayer::*handler)();
    };
    // Just gives the table a slot to write to; nothing reads this button later, so it has no
    // member.
    cw::MenuItemSprite* more = nullptr;
    const Icon icons[] = {
        {"icon_settings.png", "str_settings", true, &settings_, &MenuLayer::onSettings},
        {"icon_rate.png", "str_rate", PlatformHandler::isShowRateGame(), &rate_,
         &MenuLayer::onRate},
        {"icon_help.png", "str_help", true, &help_, &MenuLayer::onHelp},
        {"icon_statistics.png", "str_statistics", true, &statistics_, &MenuLayer::onPerson},
        {"icon_more.png", "str_more", PlatformHandler::isShowMoreGames(), &more,
         &MenuLayer::onMore},
    };
    std::vector<cw::RefPtr<cw::MenuItem>> row;
    for (const Icon& icon : icons) {
        if (!icon.shown) {
            continue;
        }
        cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createIconBtn(icon.picture, icon.key);
        if (!button) {
            continue;
        }
        auto handler = icon.handler;
        GameLogic::setTapCallback(button.get(),
                                  [this, handler](cw::MenuItem*) { (this->*handler)(); });
        row.push_back(button);
        *icon.slot = button.get();
    }
    // Index 0 of the toggle is the sound-on picture and 1 the sound-off one; init, onEnter and
    // onSound all use this mapping.
    cw::RefPtr<cw::MenuItemToggle> sound = GameLogic::createSoundBtn(
        text("str_sound_on"), text("str_sound_off"), "sound_on.png", "sound_off.png");
    float soundWidth = 0.f;
    if (sound) {
        sound->setSelectedIndex(ZnSoundEngine::getInstance()->isSoundEnable() ? 0 : 1);
        GameLogic::setTapCallback(sound.get(), [this](cw::MenuItem*) { onSound(); });
        soundWidth = sound->getContentSize().width;
        // The toggle goes second, right after the first icon. The minimum keeps the insert
        // position valid when the row is empty.
        row.insert(row.begin() + std::min<size_t>(1, row.size()), sound);
        sound_ = sound.get();
    }
    cw::RefPtr<cw::Menu> iconMenu = cw::Menu::create();
    for (const auto& item : row) {
        iconMenu->addItem(item);
    }
    const float n = static_cast<float>(row.size());
    iconMenu->setPosition(0.5f * w, 0.054f * h);
    // The toggle's width stands for every item. What the n items leave of the window is split into
    // n + 1 gaps, the two outer edges included: 1000 wide with 5 items of 120 gives 400 / 6, about
    // 67 each.
    iconMenu->alignItemsHorizontallyWithPadding((w - n * soundWidth) / (n + 1.f));
    addChild(iconMenu);
    // On short (tablet) screens the labels under the icons would leave the window.
    GameLogic::keepAbove(iconMenu.get(), kBottomMargin * h, false);
    iconMenu_ = iconMenu.get();
    return true;
}

cw::MenuItemSprite* MenuLayer::getModeBtn(SUDOKU_MODE mode) const {
    // The lookup also guards the array: a mode without a board size yields null before it can be
    // used as an index.
    return BoardSize::find(mode) != nullptr ? modes_[mode] : nullptr;
}

void MenuLayer::onStartGame() {
    GameData* data = GameData::getInstance();
    // The default size's unfinished game first, then the others' in display order.
    std::vector<SUDOKU_MODE> order = {BoardSize::DEFAULT_MODE};
    for (const BoardSize* size : BoardSize::shown()) {
        if (size->mode != BoardSize::DEFAULT_MODE) {
            order.push_back(size->mode);
        }
    }
    // The first size with a saved game wins, and its mode is stored before the game screen opens.
    for (SUDOKU_MODE mode : order) {
        if (!data->getUnfinishedGame(mode).empty()) {
            data->setSudokuMode(mode);
            continumUnfinishedGame();
            return;
        }
    }
    data->setSudokuMode(BoardSize::DEFAULT_MODE);
    gotoLevelScene();
}

// The mode is stored before the question is asked, since both answers depend on it: the cancel
// path removes the game of whatever mode GameData holds by then.
void MenuLayer::startSudokuGame(SUDOKU_MODE mode) {
    GameData* data = GameData::getInstance();
    data->setSudokuMode(mode);
    if (data->getUnfinishedGame(mode).empty()) {
        gotoLevelScene();
        return;
    }
    const float w = getContentSize().width;
    CommonConfirmPanel::ask(this, {.size = cw::Size(0.8f * w, 0.6f * w),
                                   .message = text("str_confirm_unfinished_game"),
                                   .confirmText = text("btn_continue"),
                                   .cancelText = text("btn_new_game"),
                                   .onConfirm = [this] { continumUnfinishedGame(); },
                                   .onCancel = [this] { cleanUnfinishedGame(); }});
}

void MenuLayer::continumUnfinishedGame() { Navigator::openFrom(this, Screen::Game); }

void MenuLayer::gotoLevelScene() { Navigator::openFrom(this, Screen::Level); }

void MenuLayer::cleanUnfinishedGame() {
    GameData* data = GameData::getInstance();
    // Removed before the list opens, because the level tiles are marked from the unfinished game
    // while they are being built.
    data->removeUnfinishedGame(data->getSudokuMode());
    gotoLevelScene();
}

void MenuLayer::onSolver() {
    if (cw::RefPtr<ChooseModePanel> panel = ChooseModePanel::create()) {
        panel->showPanel();
    }
}

void MenuLayer::onSettings() { Navigator::openFrom(this, Screen::Settings); }

bool MenuLayer::pasteCode(const std::string& text) {
    const std::optional<GameCode> code = GameCode::findIn(text);
    if (!code) {
        return false;
    }
    ScreenArgs args;
    args.mode = code->mode;
    // The whole text is handed over, not just the code found in it; the solver screen searches it
    // again when it enters. The result is false as well when that screen does not open.
    args.puzzle = text;
    return Navigator::openFrom(this, Screen::Solver, args);
}

void MenuLayer::onEnter() {
    BaseLayer::onEnter();
    cw::RefPtr<cw::EventListenerKeyboard> keys = cw::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](cw::KeyCode key, cw::Event* event) {
        const cw::KeyModifiers mods = cw::EventKeyboard::modifiersOf(event);
        // The key value is counted on from A, which relies on the letter keys having consecutive
        // values.
        if (mods.ctrl &&
            key == static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + ('V' - 'A'))) {
            pasteCode(cw::Clipboard::getText());
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // The pointer is null when the toggle could not be made in init.
    if (sound_ != nullptr) {
        sound_->setSelectedIndex(ZnSoundEngine::getInstance()->isSoundEnable() ? 0 : 1);
    }
}

void MenuLayer::onSound() {
    if (sound_ != nullptr) {
        ZnSoundEngine::getInstance()->setSoundEnable(sound_->getSelectedIndex() != 1);
    }
}

void MenuLayer::onRate() { PlatformHandler::rateGame(); }

void MenuLayer::onHelp() { Navigator::openFrom(this, Screen::Help); }

void MenuLayer::onPerson() { Navigator::openFrom(this, Screen::Statistics); }

void MenuLayer::onMore() { PlatformHandler::showMoreGames(); }

void MenuLayer::onLayerKeyBack() {
    cw::log("=========>>>>>>>> on layer key back");
    PlatformHandler::showExitView();
}
