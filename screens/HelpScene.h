// The help screen's scene: one HelpLayer and no banner ad. Pushed over the menu or a game
// and popped by back. A new window size builds the layer again on the page it showed.
#pragma once

#include "screens/HelpLayer.h"
#include "shell/BaseListenerScene.h"

class HelpScene : public BaseListenerScene {
public:
    static cw::RefPtr<HelpScene> create();
    bool init() override;

    void onEnter() override;

    [[nodiscard]] HelpLayer* getHelpLayer() const { return dynamic_cast<HelpLayer*>(layer); }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    HelpScene() = default;
    ~HelpScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
    LayerState takeLayerState(BaseLayer* old) override;
};
