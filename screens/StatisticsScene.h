// The statistics screen's scene: one StatisticsLayer and no banner ad. Pushed over the
// menu or a finished game and popped by back. A new window size builds the layer again on
// the board size and difficulty it showed.
#pragma once

#include "screens/StatisticsLayer.h"
#include "shell/BaseListenerScene.h"

class StatisticsScene : public BaseListenerScene {
public:
    static cw::RefPtr<StatisticsScene> create();
    bool init() override;

    void onEnter() override;

    [[nodiscard]] StatisticsLayer* getStatisticsLayer() const {
        return dynamic_cast<StatisticsLayer*>(layer);
    }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    StatisticsScene() = default;
    ~StatisticsScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
    LayerState takeLayerState(BaseLayer* old) override;
};
