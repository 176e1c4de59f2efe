// The main menu's scene: loads the common sprite sheet, holds one MenuLayer, hides the
// banner and asks the host to have a reward and an interstitial ad ready whenever it is
// shown. Rebuilt in the new colours after a theme change.
#pragma once

#include "screens/MenuLayer.h"
#include "shell/BaseListenerScene.h"

class MenuScene : public BaseListenerScene {
public:
    static cw::RefPtr<MenuScene> create();
    bool init() override;

    void onEnter() override;

    [[nodiscard]] MenuLayer* getMenuLayer() const;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    MenuScene() = default;
    ~MenuScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
};
