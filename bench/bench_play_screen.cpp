// libs: cw_play
// The play screen's heavy moments, each inside one frame: building a 9x9 screen and
// loading its level, the rebuild from a snapshot after a theme change, a hint (finder,
// overlay, dark layer and text box) shown and closed, and a steady frame for comparison.
// Headless 540 x 1170 display.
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
#include "play/GameLayer.h"

namespace {

// Set-up shared by the benchmarks below. The bench member is constructed before the constructor
// body runs, so the mode, difficulty and level are chosen after it exists.
struct Environment {
    ScreenBench bench{"play"};

    Environment() {
        GameData* data = GameData::getInstance();
        data->setSudokuMode(MODE_9X9);
        data->setSudokuDifficulty(DIFFICULTY_EASY);
        data->setCurLevel(0);
        // BM_HintShownAndClosed asks for a hint on each iteration, and the library picks the
        // number of iterations, so the stock is made large.
        data->addHint(1000000);
    }
};

// Built on the first call and kept until exit, so the game data is set up once however often the
// library reruns a benchmark.
Environment& environment() {
    static Environment env;
    return env;
}

// Creating the layer and loading its level are separate steps. The snapshot benchmark replaces the
// second with carryOn.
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
        env.bench.scene()->addChild(layer);
        frame();
        env.bench.scene()->removeChild(layer.get());
    }
}
BENCHMARK(BM_PlayScreenBuildAndLoad)->Unit(benchmark::kMillisecond);

void BM_PlayScreenRebuildFromSnapshot(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<GameLayer> old = freshGame();
    env.bench.scene()->addChild(old);
    frame();
    // Puts notes on the board for the snapshot to carry. The digits cycle through 1 to 9: i = 8
    // gives 9, i = 9 gives 1 again.
    for (int i = 0; i < 20; ++i) {
        BoardController& board = old->getController();
        board.play(board.getState().noteMove(i, 1 + i % 9, true));
    }
    for (auto _ : state) {
        // Each pass takes its snapshot from the old layer, which stays in the scene, so the timed
        // frame has both layers as children.
        const GameLayer::Carried carried = old->carry();
        cw::RefPtr<GameLayer> fresh = GameLayer::create(carried.mode);
        env.bench.scene()->addChild(fresh);
        fresh->carryOn(carried);
        frame();
        env.bench.scene()->removeChild(fresh.get());
    }
    env.bench.scene()->removeChild(old.get());
}
BENCHMARK(BM_PlayScreenRebuildFromSnapshot)->Unit(benchmark::kMillisecond);

void BM_HintShownAndClosed(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<GameLayer> layer = freshGame();
    env.bench.scene()->addChild(layer);
    frame();
    for (auto _ : state) {
        layer->showSudokuHints();
        frame();
        layer->hideSudokuHints();
        frame();
        // Restarting and its frame are kept out of the timing. The timed part covers two frames,
        // one after showing the hint and one after hiding it.
        state.PauseTiming();
        layer->restartGame();
        frame();
        state.ResumeTiming();
    }
    env.bench.scene()->removeChild(layer.get());
}
BENCHMARK(BM_HintShownAndClosed)->Unit(benchmark::kMillisecond);

void BM_PlayScreenSteadyFrame(benchmark::State& state) {
    Environment& env = environment();
    cw::RefPtr<GameLayer> layer = freshGame();
    env.bench.scene()->addChild(layer);
    // The first frame is stepped before the loop, so its one-time work is not counted as steady
    // cost.
    frame();
    for (auto _ : state) {
        frame();
    }
    env.bench.scene()->removeChild(layer.get());
}
BENCHMARK(BM_PlayScreenSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
