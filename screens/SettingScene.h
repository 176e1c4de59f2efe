// The settings screen's scene. It holds one SettingLayer and builds it again, in the new
// colours, whenever the colour theme changes while it is shown or below another screen.
#pragma once

#include "shell/BaseListenerScene.h"
#include "theme/SettingLayer.h"

class SettingScene : public BaseListenerScene {
public:
    static cw::RefPtr<SettingScene> create();
    bool init() override;

    [[nodiscard]] SettingLayer* getSettingLayer() const;

    void onEnter() override;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    SettingScene() = default;
    ~SettingScene() override = default;

    cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) override;
};
