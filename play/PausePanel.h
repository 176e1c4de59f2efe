// The pause panel over the play screen: continue, restart, next level (unlocked by
// progress or by a reward ad; a typed puzzle's game offers a new puzzle instead), home,
// the game's code (and, where the host can print, a PDF of the puzzle), and three hints for
// a reward ad. It dims the screen and takes every touch while shown; the back key continues
// the game.
#pragma once

#include <functional>

#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "kit/ModalPanel.h"
#include "kit/ZnKeyBackListener.h"

class GameLayer;

class PausePanel : public cw::Node, public ZnKeyBackListener {
public:
    static constexpr int PANEL_Z_ORDER = 99;
    static constexpr int REWARD_HINTS = 3;
    // Captions of the panel's buttons (the game-over panel's too) and the ad badge's text.
    static constexpr float BUTTON_FONT_SIZE = 46.f;
    static constexpr float AD_BADGE_FONT_SIZE = 36.f;

    static cw::RefPtr<PausePanel> create();
    bool init() override;

    // The play screen the buttons act on; held weakly. A typed puzzle's game turns the next
    // level button into "New puzzle".
    void setGameLayer(GameLayer* layer);
    [[nodiscard]] GameLayer* getGameLayer() const { return gameLayer.get(); }
    // Adds the panel to the running scene at z-order 99 and asks for a full-screen ad.
    void showPanel();
    // The store's current level lies below its list's unlocked index.
    [[nodiscard]] bool isNextLevelUnlocked() const;
    // A level follows the current one in its list.
    [[nodiscard]] static bool hasNextLevel();
    // For a typed puzzle: puts a "New puzzle" button of `size` where the next-level button
    // `next` stands, in its menu; the new button, or null (and `next` kept) when none is made.
    static cw::MenuItemSprite* putNewPuzzleButton(cw::MenuItemSprite* next, const cw::Size& size,
                                                  std::function<void()> onTap);

    void onContinue();
    // Asks first when the board holds work.
    void onRestart();
    void onNextLevel();
    void onHome();
    void onHint();
    // The game's code to the clipboard, with a toast.
    void onCopyCode();
    // Where the host can print, the share button asks: copy the code, or print.
    void onShare();
    // The puzzle and its answer as a PDF in the documents folder; a toast says where.
    void onPrint();
    void nextLevelCallback(bool success);
    void getHintsCallback(bool success);
    void onKeyBackHandle() override;

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] cw::Scale9Sprite* getBody() const { return body_; }
    [[nodiscard]] cw::MenuItemSprite* getContinueButton() const { return continue_; }
    [[nodiscard]] cw::MenuItemSprite* getRestartButton() const { return restart_; }
    [[nodiscard]] cw::MenuItemSprite* getNextLevelButton() const { return nextLevel_; }
    [[nodiscard]] cw::MenuItemSprite* getHomeButton() const { return home_; }
    [[nodiscard]] cw::MenuItemSprite* getHintButton() const { return hint_; }
    // "Copy code", or "Share" where the host can print.
    [[nodiscard]] cw::MenuItemSprite* getCopyCodeButton() const { return copyCode_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    PausePanel() = default;
    ~PausePanel() override = default;

private:
    // Restarts the game and closes the panel.
    void restart();
    // Keeps the panel alive while it leaves the scene.
    void closePanel();
    void goHome();

    cw::WeakRef<GameLayer> gameLayer;
    cw::Scale9Sprite* body_ = nullptr;
    cw::MenuItemSprite* continue_ = nullptr;
    cw::MenuItemSprite* restart_ = nullptr;
    cw::MenuItemSprite* nextLevel_ = nullptr;
    cw::MenuItemSprite* home_ = nullptr;
    cw::MenuItemSprite* hint_ = nullptr;
    cw::MenuItemSprite* copyCode_ = nullptr;
    bool isNewPuzzleButton_ = false;
    ModalPanel modal_;
};
