// libs: cw_screens
// Screens built inside one tap: the main menu, the level list (five pages of 40 tiles, as
// built again on every tab or section change), a section change alone, and the help
// screen (five example boards). Each is built and drawn once, as the tap and the next frame
// do. Headless 540 x 1170 display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/ScreenBench.h"
#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "screens/HelpLayer.h"
#include "screens/LevelLayer.h"
#include "screens/MenuLayer.h"

namespace {

struct Environment {
    ScreenBench bench{"menu"};

    Environment() {
        GameData* data = GameData::getInstance();
        data->setSudokuMode(MODE_9X9);
        while (data->getLevelIndex(MODE_9X9, DIFFICULTY_EASY) < 250) {
            data->unlockLevel(MODE_9X9, DIFFICULTY_EASY);
        }
    }
};

Environment& environment() {
    static Environment env;
    return env;
}

template <typename Build>
void buildAndDraw(benchmark::State& state, Build build) {
    environment().bench.buildAndDraw(state, build);
}

void BM_MenuLayer(benchmark::State& state) {
    buildAndDraw(state, [] { return cw::RefPtr<cw::Node>(MenuLayer::create()); });
}
BENCHMARK(BM_MenuLayer)->Unit(benchmark::kMillisecond);

void BM_LevelLayer(benchmark::State& state) {
    buildAndDraw(state, [] { return cw::RefPtr<cw::Node>(LevelLayer::create()); });
}
BENCHMARK(BM_LevelLayer)->Unit(benchmark::kMillisecond);

// An arrow tap: the section's five pages built again, then drawn.
void BM_LevelSectionChange(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<LevelLayer> layer = LevelLayer::create();
    env.bench.scene()->addChild(layer);
    cw::Director::getInstance()->stepFrame(1.f / 60.f);
    int section = 0;
    for (auto _ : state) {
        section = 1 - section;
        layer->setSectionIndex(section);
        cw::Director::getInstance()->stepFrame(1.f / 60.f);
    }
    env.bench.scene()->removeChild(layer.get());
}
BENCHMARK(BM_LevelSectionChange)->Unit(benchmark::kMillisecond);

// For comparison: a frame of the level list once its labels are drawn.
void BM_LevelSteadyFrame(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<LevelLayer> layer = LevelLayer::create();
    env.bench.scene()->addChild(layer);
    cw::Director::getInstance()->stepFrame(1.f / 60.f);
    for (auto _ : state) {
        cw::Director::getInstance()->stepFrame(1.f / 60.f);
    }
    env.bench.scene()->removeChild(layer.get());
}
BENCHMARK(BM_LevelSteadyFrame)->Unit(benchmark::kMillisecond);

// Building alone, without drawing.
void BM_LevelLayerBuildOnly(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        cw::RefPtr<LevelLayer> layer = LevelLayer::create();
        benchmark::DoNotOptimize(layer.get());
    }
}
BENCHMARK(BM_LevelLayerBuildOnly)->Unit(benchmark::kMillisecond);

void BM_HelpLayer(benchmark::State& state) {
    buildAndDraw(state, [] { return cw::RefPtr<cw::Node>(HelpLayer::create()); });
}
BENCHMARK(BM_HelpLayer)->Unit(benchmark::kMillisecond);

void BM_HelpLayerBuildOnly(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        cw::RefPtr<HelpLayer> layer = HelpLayer::create();
        benchmark::DoNotOptimize(layer.get());
    }
}
BENCHMARK(BM_HelpLayerBuildOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
