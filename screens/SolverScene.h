// The solver screen's scene: one SolverLayer for the board size it is made for, and the
// banner ad shown. Replaces the menu and is replaced by a new menu on back. A new window
// size builds the layer again with the board as it was.
#pragma once

#include "screens/SolverLayer.h"
#include "shell/BaseListenerScene.h"

class SolverScene : public BaseListenerScene {
public:
    static cw::RefPtr<SolverScene> create(SUDOKU_MODE mode);
    bool initScene(SUDOKU_MODE mode);

    void onEnter() override;

    [[nodiscard]] SolverLayer* getSolverLayer() const { return dynamic_cast<SolverLayer*>(layer); }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    SolverScene() = default;
    ~SolverScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
    LayerState takeLayerState(BaseLayer* old) override;

private:
    SUDOKU_MODE mode_ = MODE_9X9;
};
