// libs: cw_theme
// The repaint after a theme change builds a whole screen inside one tap: the settings
// layer (11 rows, 10 wrapped explanations) and the theme editor layer (27 rows), each
// built and drawn once, as the rebuild and the next frame do. Headless 540 x 1170 display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/ScreenBench.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "kit/ColorThemeManager.h"
#include "theme/SettingLayer.h"
#include "theme/SimpleThemeDIYLayer.h"

namespace {

struct Environment {
    ScreenBench bench{"theme"};
    int themeId = -1;

    Environment() { themeId = ColorThemeManager::getInstance()->addATheme(); }
};

Environment& environment() {
    static Environment env;
    return env;
}

template <typename Build>
void buildAndDraw(benchmark::State& state, Build build) {
    environment().bench.buildAndDraw(state, build);
}

void BM_SettingLayerRebuild(benchmark::State& state) {
    buildAndDraw(state, [] { return cw::RefPtr<cw::Node>(SettingLayer::create()); });
}
BENCHMARK(BM_SettingLayerRebuild)->Unit(benchmark::kMillisecond);

void BM_ThemeEditorLayerRebuild(benchmark::State& state) {
    buildAndDraw(state, [] {
        cw::RefPtr<SimpleThemeDIYLayer> layer = SimpleThemeDIYLayer::create();
        layer->setEditThemeId(environment().themeId);
        layer->setScrolledPercent(60.f);
        return cw::RefPtr<cw::Node>(layer);
    });
}
BENCHMARK(BM_ThemeEditorLayerRebuild)->Unit(benchmark::kMillisecond);

// For comparison: a frame of the settings screen once its labels are drawn.
void BM_SettingLayerSteadyFrame(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<SettingLayer> layer = SettingLayer::create();
    env.bench.scene()->addChild(layer);
    cw::Director::getInstance()->stepFrame(1.f / 60.f);
    for (auto _ : state) {
        cw::Director::getInstance()->stepFrame(1.f / 60.f);
    }
    env.bench.scene()->removeChild(layer.get());
}
BENCHMARK(BM_SettingLayerSteadyFrame)->Unit(benchmark::kMillisecond);

// Building alone, without drawing.
void BM_ThemeEditorLayerBuildOnly(benchmark::State& state) {
    for (auto _ : state) {
        cw::RefPtr<SimpleThemeDIYLayer> layer = SimpleThemeDIYLayer::create();
        layer->setEditThemeId(environment().themeId);
        benchmark::DoNotOptimize(layer.get());
    }
}
BENCHMARK(BM_ThemeEditorLayerBuildOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
