// The theme editor's scene. It holds one SimpleThemeDIYLayer and, when the colour theme
// changes while it is shown (the edited theme is the current one), builds the layer again
// in the new colours with the same edited theme and scroll position.
#pragma once

#include "shell/BaseListenerScene.h"
#include "theme/SimpleThemeDIYLayer.h"

class SimpleThemeDIYScene : public BaseListenerScene {
public:
    static cw::RefPtr<SimpleThemeDIYScene> create();
    bool init() override;

    // Passed straight to the layer.
    void setEditThemeId(int themeId);
    [[nodiscard]] SimpleThemeDIYLayer* getDIYLayer() const;

    void dataChangedHandle(int code) override;
    void onEnter() override;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    SimpleThemeDIYScene() = default;
    ~SimpleThemeDIYScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
    LayerState takeLayerState(BaseLayer* old) override;
};
