// The help screen's scene: one HelpLayer and no banner ad. Pushed over the menu or a game
// and popped by back.
#pragma once

#include "screens/HelpLayer.h"
#include "shell/BaseScene.h"

class HelpScene : public BaseScene {
public:
    static cw::RefPtr<HelpScene> create();
    bool init() override;

    void onEnter() override;

    [[nodiscard]] HelpLayer* getHelpLayer() const { return layer_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    HelpScene() = default;
    ~HelpScene() override = default;

private:
    HelpLayer* layer_ = nullptr;  // child
};
