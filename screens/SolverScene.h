// The solver screen's scene: one SolverLayer for the board size it is made for, and the
// banner ad shown. Replaces the menu and is replaced by a new menu on back.
#pragma once

#include "screens/SolverLayer.h"
#include "shell/BaseScene.h"

class SolverScene : public BaseScene {
public:
    static cw::RefPtr<SolverScene> create(SUDOKU_MODE mode);
    bool initScene(SUDOKU_MODE mode);

    void onEnter() override;

    [[nodiscard]] SolverLayer* getSolverLayer() const { return layer_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    SolverScene() = default;
    ~SolverScene() override = default;

private:
    SolverLayer* layer_ = nullptr;  // child
};
