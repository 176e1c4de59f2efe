// Base of every screen's scene. It remembers the colour theme it was built in (id and
// change time, read at construction) and tells the sound engine about its music: played
// when the scene is shown, stopped when it is removed. An empty music name plays nothing.
// It also carries the navigator its screens open other screens with.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Scene.h"
#include "kit/ZnSoundEngine.h"

class Navigator;

class BaseScene : public cw::Scene, public ZnSoundEngine::BgmSource {
public:
    [[nodiscard]] std::string getBgm() const override { return bgm; }
    [[nodiscard]] bool isBgmLoop() const override { return bgmLoop; }
    [[nodiscard]] int32_t getSceneThemeId() const { return themeId; }
    [[nodiscard]] int64_t getSceneThemeChangeTime() const { return themeChangeTime; }
    // Not owned: must outlive the scene (the router is a program-long object).
    [[nodiscard]] Navigator* getNavigator() const { return navigator_; }
    void setNavigator(Navigator* navigator) { navigator_ = navigator; }

    void onEnter() override;
    void onExit() override;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    BaseScene();
    ~BaseScene() override = default;

    std::string bgm;
    int32_t themeId = 0;
    int64_t themeChangeTime = 0;
    bool bgmLoop = true;

private:
    Navigator* navigator_ = nullptr;
};
