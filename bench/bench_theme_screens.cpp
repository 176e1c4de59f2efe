// libs: cw_game
// The repaint after a theme change builds a whole screen inside one tap: the settings
// layer (11 rows, 10 wrapped explanations) and the theme editor layer (27 rows), each
// built and drawn once, as the rebuild and the next frame do. Headless 540 x 1170 display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "theme/ColorThemeManager.h"
#include "theme/SettingLayer.h"
#include "theme/SimpleThemeDIYLayer.h"

namespace fs = std::filesystem;

namespace {

struct Environment {
    fs::path root;
    cw::RefPtr<cw::Scene> scene;
    int themeId = -1;

    Environment() {
        cw::setLogQuiet(true);
        cw::Clock::setManual(true);
        root = fs::temp_directory_path() / ("cw_bench_theme_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        cw::FileUtils* files = cw::FileUtils::getInstance();
        files->setWritablePath(root.string());
        const char* assets = std::getenv("CELLWRIGHT_ASSETS");
        files->setAssetRoot(assets != nullptr ? assets : CW_SOURCE_DIR "/assets");
        cw::Director* director = cw::Director::getInstance();
        cw::Director::WindowOptions options;
        options.headless = true;
        director->createWindow(options);
        director->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth);
        cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist");
        scene = cw::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        themeId = ColorThemeManager::getInstance()->addATheme();
    }

    ~Environment() {
        cw::Director::getInstance()->end();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Environment& environment() {
    static Environment env;
    return env;
}

template <typename Build>
void buildAndDraw(benchmark::State& state, Build build) {
    Environment& env = environment();
    for (auto _ : state) {
        cw::RefPtr<cw::Node> layer = build();
        env.scene->addChild(layer);
        cw::Director::getInstance()->stepFrame(1.f / 60.f);
        env.scene->removeChild(layer.get());
    }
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
    env.scene->addChild(layer);
    cw::Director::getInstance()->stepFrame(1.f / 60.f);
    for (auto _ : state) {
        cw::Director::getInstance()->stepFrame(1.f / 60.f);
    }
    env.scene->removeChild(layer.get());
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
