// libs: cw_screens
// Cost of the UI kit's pop-ups and of a theme rebuild, headless at 540 x 1170: a toast
// shown and taken down, a two-button confirmation panel built and drawn once, and the
// first screen rebuilt after a theme change (every label of the screen rendered again).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/MessageToast.h"
#include "kit/ToastManager.h"
#include "screens/GameApplication.h"

namespace {

// A constructor cannot return a failure, so `ok` carries it: it stays false unless the window
// opens, the app launches and a scene is running after the first frame. Each benchmark must check
// it before using the scene.
struct Fixture {
    GameApplication app;
    bool ok = false;

    Fixture() {
        cw::setLogQuiet(true);
        const auto dir = std::filesystem::temp_directory_path() /
                         ("cw_bench_panels_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        cw::FileUtils::getInstance()->setWritablePath(dir.string());
        cw::Device::getInstance()->setLanguageOverride("en");
        // Manual mode is set before the window and the app exist; the frames in these benchmarks
        // are then given their 1/60 s step by hand.
        cw::Clock::setManual(true);
        cw::Director::WindowOptions options;
        options.width = 540;
        options.height = 1170;
        options.headless = true;
        cw::Director* d = cw::Director::getInstance();
        // The order matters: if the window fails, `||` stops there and the app is never launched.
        if (!d->createWindow(options) || !app.applicationDidFinishLaunching()) {
            return;
        }
        d->stepFrame(1.f / 60.f);
        ok = d->getRunningScene() != nullptr;
    }
};

// Built on the first call, by whichever benchmark runs first, so a filtered run works too. All
// benchmarks then share one app, one window and one running scene.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ToastShownAndRemoved(benchmark::State& state) {
    // This call also does the set-up when it is the first, which keeps the launch outside the
    // timed loop.
    if (!fixture().ok) {
        state.SkipWithError("no display or no first scene");
        return;
    }
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    int n = 0;
    for (auto _ : state) {
        // The counter makes every message in a run different, so no toast repeats the text of the
        // one before.
        ToastManager::showToast("Nothing to undo. " + std::to_string(n++), 3.f);
        // Takes the toast down at once instead of waiting out its 3 seconds. This relies on the
        // toast being the last child of the running scene; anything added after it would be
        // removed in its place.
        scene->getChildren().back()->removeFromParent();
    }
}
BENCHMARK(BM_ToastShownAndRemoved)->Unit(benchmark::kMicrosecond);

void BM_ConfirmPanelBuiltAndDrawn(benchmark::State& state) {
    if (!fixture().ok) {
        state.SkipWithError("no display or no first scene");
        return;
    }
    cw::Director* d = cw::Director::getInstance();
    for (auto _ : state) {
        auto panel = CommonConfirmPanel::create(cw::Size(900.f, 675.f), "OK", "Cancel", true);
        panel->setMessage("You have an unfinished game of this size. Continue it?");
        panel->showPanel();
        // The frame is inside the timing, so the result covers drawing the panel as well as
        // building it.
        d->stepFrame(1.f / 60.f);
        // Without the removal, panels would pile up on the scene and each iteration would draw
        // more than the last.
        panel->removeFromParent();
    }
}
BENCHMARK(BM_ConfirmPanelBuiltAndDrawn)->Unit(benchmark::kMillisecond);

// For comparison: one frame of the first screen with nothing new on it.
void BM_FirstScreenFrame(benchmark::State& state) {
    if (!fixture().ok) {
        state.SkipWithError("no display or no first scene");
        return;
    }
    cw::Director* d = cw::Director::getInstance();
    for (auto _ : state) {
        d->stepFrame(1.f / 60.f);
    }
}
BENCHMARK(BM_FirstScreenFrame)->Unit(benchmark::kMillisecond);

void BM_FirstScreenThemeRebuild(benchmark::State& state) {
    if (!fixture().ok) {
        state.SkipWithError("no display or no first scene");
        return;
    }
    cw::Director* d = cw::Director::getInstance();
    GameData* data = GameData::getInstance();
    int theme = 0;
    for (auto _ : state) {
        // Alternates between 1 and 0, starting with 1, so within a run each iteration asks for a
        // different theme from the one before.
        theme = 1 - theme;
        data->setThemeId(theme);
        // The frame belongs to the measurement: work put off by the theme change until the next
        // frame is counted too.
        d->stepFrame(1.f / 60.f);
    }
}
BENCHMARK(BM_FirstScreenThemeRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
