// The level list's scene: one LevelLayer, no banner ad, and a rebuild in the new colours
// after a theme change (the new list reads its state from GameData again).
#pragma once

#include "screens/LevelLayer.h"
#include "shell/BaseListenerScene.h"

class LevelScene : public BaseListenerScene {
public:
    static cw::RefPtr<LevelScene> create();
    bool init() override;

    void onEnter() override;

    [[nodiscard]] LevelLayer* getLevelLayer() const;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    LevelScene() = default;
    ~LevelScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
};
