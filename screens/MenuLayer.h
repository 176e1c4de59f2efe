// The main menu: the title, the web address when the host wants it, the start button, one
// button per board size, the solver button and a row of icons (settings, sound, rate, help,
// statistics) spread evenly across the width. It keeps nothing between visits.
#pragma once

#include <vector>

#include "core/SudokuDefines.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "shell/BaseLayer.h"

class MenuLayer : public BaseLayer {
public:
    static cw::RefPtr<MenuLayer> create();
    bool init() override;

    void onStartGame();
    void onSolver();
    void onSettings();
    void onSound();
    void onRate();
    void onHelp();
    void onPerson();
    void onMore();
    void onLayerKeyBack() override;
    // The sound toggle reads the setting again (the settings screen may have changed it).
    void onEnter() override;
    // A game code (Ctrl+V pastes the clipboard's) opens on the solver screen of its size,
    // which plays it; false for a text that is no code.
    bool pasteCode(const std::string& text);

    void continumUnfinishedGame();
    void gotoLevelScene();
    void cleanUnfinishedGame();
    void startSudokuGame(SUDOKU_MODE mode);

    [[nodiscard]] cw::Label* getTitleLabel() const { return title_; }
    // Null unless the host shows the web address.
    [[nodiscard]] cw::Label* getWebLabel() const { return web_; }
    [[nodiscard]] cw::MenuItemSprite* getStartBtn() const { return start_; }
    // The board-size button of `mode`, or null.
    [[nodiscard]] cw::MenuItemSprite* getModeBtn(SUDOKU_MODE mode) const;
    [[nodiscard]] cw::MenuItemSprite* getSolverBtn() const { return solver_; }
    [[nodiscard]] cw::Menu* getIconMenu() const { return iconMenu_; }
    [[nodiscard]] cw::MenuItemToggle* getSoundBtn() const { return sound_; }
    [[nodiscard]] cw::MenuItemSprite* getSettingsBtn() const { return settings_; }
    [[nodiscard]] cw::MenuItemSprite* getHelpBtn() const { return help_; }
    [[nodiscard]] cw::MenuItemSprite* getStatisticsBtn() const { return statistics_; }
    // Null unless the host offers rating.
    [[nodiscard]] cw::MenuItemSprite* getRateBtn() const { return rate_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    MenuLayer() = default;
    ~MenuLayer() override = default;

private:
    cw::Label* title_ = nullptr;  // children
    cw::Label* web_ = nullptr;
    cw::MenuItemSprite* start_ = nullptr;
    cw::MenuItemSprite* modes_[SUDOKU_MODE_COUNT] = {};
    cw::MenuItemSprite* solver_ = nullptr;
    cw::Menu* iconMenu_ = nullptr;
    cw::MenuItemToggle* sound_ = nullptr;
    cw::MenuItemSprite* settings_ = nullptr;
    cw::MenuItemSprite* rate_ = nullptr;
    cw::MenuItemSprite* help_ = nullptr;
    cw::MenuItemSprite* statistics_ = nullptr;
};
