// The game's scene: one play screen for the board size GameData holds, the banner ad
// while shown, and a rebuild in the new colours after a theme change that carries the
// game in progress over as it is (the board's state and its undo lists).
#pragma once

#include <optional>

#include "play/GameLayer.h"
#include "shell/BaseListenerScene.h"

class GameScene : public BaseListenerScene {
public:
    static cw::RefPtr<GameScene> create();
    // A puzzle of the player's own ("0#grid#answer") on a board of `mode`.
    static cw::RefPtr<GameScene> create(SUDOKU_MODE mode, const std::string& puzzle,
                                        const std::string& moves = "");
    bool init() override;

    void onEnter() override;

    [[nodiscard]] GameLayer* getGameLayer() const;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    GameScene() = default;
    ~GameScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
    LayerState takeLayerState(BaseLayer* old) override;

private:
    // The game taken from the old layer, alive until the new layer has it.
    std::optional<GameLayer::Carried> carried_;
    SUDOKU_MODE ownMode_ = MODE_9X9;
    std::string ownPuzzle_;
    std::string ownMoves_;
};
