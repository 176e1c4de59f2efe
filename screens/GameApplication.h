// The game's application object: launch (drawing context, window, frame rate, design
// resolution, first scene) and the background / foreground switch of the frame loop and
// audio. Destroying it ends the audio engine.
#pragma once

#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"

class GameApplication : public cw::Application {
public:
    static constexpr float DESIGN_WIDTH = 1125.f;
    static constexpr float DESIGN_HEIGHT = 2436.f;
    static constexpr const char* WINDOW_TITLE = "Cellwright";

    GameApplication() = default;
    ~GameApplication() override;

    // Uses the window made before launch if there is one (the desktop host sizes it).
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The scene launch runs first.
    static cw::RefPtr<cw::Scene> createFirstScene();
};
