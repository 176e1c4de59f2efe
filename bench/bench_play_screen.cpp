// libs: cw_game
// The play screen's heavy moments, each inside one frame: building a 9x9 screen and
// loading its level, the rebuild from a snapshot after a theme change, a hint (finder,
// overlay, dark layer and text box) shown and closed, and a steady frame for comparison.
// Headless 540 x 1170 display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "play/GameLayer.h"

namespace fs = std::filesystem;

namespace {

struct Environment {
    fs::path root;
    cw::RefPtr<cw::Scene> scene;

    Environment() {
        cw::setLogQuiet(true);
        cw::Clock::setManual(true);
        root = fs::temp_directory_path() / ("cw_bench_play_" + std::to_string(::getpid()));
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
        GameData* data = GameData::getInstance();
        data->setSudokuMode(MODE_9X9);
        data->setSudokuDifficulty(DIFFICULTY_EASY);
        data->setCurLevel(0);
        data->addHint(1000000);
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

cw::RefPtr<GameLayer> freshGame() {
    cw::RefPtr<GameLayer> layer = GameLayer::create(MODE_9X9);
    layer->initGameData();
    return layer;
}

void frame() { cw::Director::getInstance()->stepFrame(1.f / 60.f); }

void BM_PlayScreenBuildAndLoad(benchmark::State& state) {
    Environment& env = environment();
    for (auto _ : state) {
        cw::RefPtr<GameLayer> layer = freshGame();
        env.scene->addChild(layer);
        frame();
        env.scene->removeChild(layer.get());
    }
}
BENCHMARK(BM_PlayScreenBuildAndLoad)->Unit(benchmark::kMillisecond);

void BM_PlayScreenRebuildFromSnapshot(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<GameLayer> old = freshGame();
    env.scene->addChild(old);
    frame();
    for (int i = 0; i < 20; ++i) {
        old->recordAction(ACTION_TYPE_NOTE, i, 1 + i % 9, 1);
    }
    for (auto _ : state) {
        cw::RefPtr<LevelData> record = old->getLevelData();
        cw::RefPtr<GameLayer> fresh = GameLayer::create(record->getSudokuMode());
        env.scene->addChild(fresh);
        fresh->setLevelData(record);
        frame();
        env.scene->removeChild(fresh.get());
    }
    env.scene->removeChild(old.get());
}
BENCHMARK(BM_PlayScreenRebuildFromSnapshot)->Unit(benchmark::kMillisecond);

void BM_HintShownAndClosed(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<GameLayer> layer = freshGame();
    env.scene->addChild(layer);
    frame();
    for (auto _ : state) {
        layer->showSudokuHints();
        frame();
        layer->hideSudokuHints();
        frame();
        state.PauseTiming();
        layer->restartGame();
        frame();
        state.ResumeTiming();
    }
    env.scene->removeChild(layer.get());
}
BENCHMARK(BM_HintShownAndClosed)->Unit(benchmark::kMillisecond);

void BM_PlayScreenSteadyFrame(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<GameLayer> layer = freshGame();
    env.scene->addChild(layer);
    frame();
    for (auto _ : state) {
        frame();
    }
    env.scene->removeChild(layer.get());
}
BENCHMARK(BM_PlayScreenSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
