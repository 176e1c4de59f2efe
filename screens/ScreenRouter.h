// The one place that builds screens and decides how each is shown. Settings, help,
// statistics and the theme editor are opened over the screen they were reached from and
// left with back(); the others (start, menu, levels, game, solver) replace the current
// screen. Every screen scene is made with this router as its navigator.
#pragma once

#include "engine/base/RefPtr.h"
#include "shell/BaseScene.h"
#include "shell/Navigator.h"

class ScreenRouter final : public Navigator {
public:
    // Program-long and stateless.
    static ScreenRouter& shared();

    bool open(Screen screen, const ScreenArgs& args = {}) override;
    bool back() override;

    // The screen's scene, not yet shown; empty (logged) when it could not be built.
    [[nodiscard]] cw::RefPtr<BaseScene> build(Screen screen, const ScreenArgs& args = {});
    // Whether the screen is shown over the current one rather than instead of it.
    [[nodiscard]] static bool opensOver(Screen screen);

private:
    ScreenRouter() = default;
};
