// The start screen's layer: title, hint count, and buttons for the common panels, a
// toast, the sound switch and the next colour theme. The back key asks the host for its
// exit view, as the main menu does.
#pragma once

#include "engine/scene/Label.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "shell/BaseLayer.h"

class StartLayer : public BaseLayer {
public:
    static cw::RefPtr<StartLayer> create();
    bool init() override;

    void onLayerKeyBack() override;
    // Shows the hint count of GameData.
    void refreshHints();

    [[nodiscard]] cw::Label* getTitleLabel() const { return title_; }
    [[nodiscard]] cw::Label* getHintLabel() const { return hints_; }
    [[nodiscard]] cw::MenuItemSprite* getPlayButton() const { return play_; }
    [[nodiscard]] cw::MenuItemSprite* getHintButton() const { return hint_; }
    [[nodiscard]] cw::MenuItemSprite* getUndoButton() const { return undo_; }
    [[nodiscard]] cw::MenuItemSprite* getThemeButton() const { return theme_; }
    [[nodiscard]] cw::MenuItemToggle* getSoundButton() const { return sound_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    StartLayer() = default;
    ~StartLayer() override = default;

private:
    void onPlay();
    void onHint();
    void onUndo();
    void onTheme();
    void onSound();
    void rewardCallback(bool success);

    cw::Label* title_ = nullptr;
    cw::Label* hints_ = nullptr;
    cw::MenuItemSprite* play_ = nullptr;
    cw::MenuItemSprite* hint_ = nullptr;
    cw::MenuItemSprite* undo_ = nullptr;
    cw::MenuItemSprite* theme_ = nullptr;
    cw::MenuItemToggle* sound_ = nullptr;
};
