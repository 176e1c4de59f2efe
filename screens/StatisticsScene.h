// The statistics screen's scene: one StatisticsLayer and no banner ad. Pushed over the
// menu or a finished game and popped by back.
#pragma once

#include "screens/StatisticsLayer.h"
#include "shell/BaseScene.h"

class StatisticsScene : public BaseScene {
public:
    static cw::RefPtr<StatisticsScene> create();
    bool init() override;

    void onEnter() override;

    [[nodiscard]] StatisticsLayer* getStatisticsLayer() const { return layer_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    StatisticsScene() = default;
    ~StatisticsScene() override = default;

private:
    StatisticsLayer* layer_ = nullptr;  // child
};
