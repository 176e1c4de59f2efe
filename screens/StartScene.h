// The first screen until the main menu exists: the game's title and a few themed buttons
// that open the common panels, show a toast, ask for a reward ad, switch the sound and
// move to the next colour theme (which rebuilds the screen in the new colours).
#pragma once

#include "shell/BaseListenerScene.h"

class StartScene : public BaseListenerScene {
public:
    static cw::RefPtr<StartScene> create();
    bool init() override;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    StartScene() = default;
    ~StartScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
    void onDataChanged(int code) override;
};
