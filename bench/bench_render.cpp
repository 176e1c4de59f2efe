// libs: cw_engine
// Frame cost of the engine: 2,000 tinted sprites from the sprite sheet plus 300 labels
// that do not change, at a 540 x 1170 window. With SDL_VIDEODRIVER=dummy this measures
// the headless software renderer; run under a display (xvfb-run) it measures the
// window's GL renderer. With --save-frame FILE the last frame is saved as a PNG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/BenchSmoke.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kFrames[] = {"round_corner.png", "icon_settings.png", "icon_help.png",
                               "icon_back.png",    "btn_close.png",     "icon_add.png"};

// The scene is built once and reused by both benchmarks. ok turns true only at the end of the
// constructor, so an early return leaves it false and the benchmarks skip with an error. The raw
// pointers in labels rely on texts keeping its children.
struct Fixture {
    cw::RefPtr<cw::Scene> scene;
    cw::RefPtr<cw::Node> sprites;
    cw::RefPtr<cw::Node> texts;
    std::vector<cw::Label*> labels;
    bool ok = false;

    Fixture() {
        cw::Director* d = cw::Director::getInstance();
        cw::Director::WindowOptions options;
        options.title = "Cellwright bench";
        options.width = 540;
        options.height = 1170;
        if (!d->createWindow(options)) {
            return;
        }
        d->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth);
        if (!cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist")) {
            return;
        }
        scene = cw::Scene::create();
        scene->addChild(cw::LayerColor::create(cw::Color4B(30, 34, 40, 255)));
        sprites = cw::Node::create();
        texts = cw::Node::create();
        scene->addChild(sprites);
        scene->addChild(texts);
        for (int i = 0; i < 2000; ++i) {
            auto s = cw::Sprite::createWithSpriteFrameName(kFrames[i % 6]);
            if (!s) {
                return;
            }
            // The multipliers share no factor with the design width or height, so sprites scatter
            // over the whole area: i = 31 lands at x = 1147 % 1125 = 22, y = 1643.
            s->setPosition(static_cast<float>((i * 37) % 1125),
                           static_cast<float>((i * 53) % 2436));
            s->setScale(0.5f + static_cast<float>(i % 5) * 0.1f);
            // Red and green wrap at 256, so i = 37 gives red 259 - 256 = 3. Blue stays within 56
            // to 255, and the opacity below within 128 to 255.
            s->setColor(cw::Color3B(static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13),
                                    static_cast<uint8_t>(255 - i % 200)));
            s->setOpacity(static_cast<uint8_t>(128 + i % 128));
            sprites->addChild(s);
        }
        for (int i = 0; i < 300; ++i) {
            auto l = cw::Label::createWithSystemFont("Level " + std::to_string(i + 1), "", 36.f);
            // Six columns and fifty rows: the last label, i = 299, sits at x = 80 + 5 * 180 = 980,
            // y = 60 + 49 * 47 = 2363, still inside the design size.
            l->setPosition(static_cast<float>(80 + (i % 6) * 180),
                           static_cast<float>(60 + (i / 6) * 47));
            l->enableOutline(cw::Color4B::BLACK, 2.f);
            texts->addChild(l);
            labels.push_back(l.get());
        }
        d->runWithScene(scene);
        // One frame is stepped here so that first-draw work falls outside the timed loops.
        d->stepFrame(1.f / 60.f);
        ok = true;
    }

    // A running total since the labels were made, so callers compare two readings to get the
    // renders of one stretch.
    int labelRenders() const {
        int n = 0;
        for (const cw::Label* l : labels) {
            n += l->getRenderCount();
        }
        return n;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Frame2000SpritesAnd300Labels(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no display or no sprite sheet");
        return;
    }
    cw::Director* d = cw::Director::getInstance();
    // Arguments: draw the sprites (0/1), draw the labels (0/1).
    f.sprites->setVisible(state.range(0) != 0);
    // Both flags are set on every run because the nodes are shared and keep what the previous run
    // left.
    f.texts->setVisible(state.range(1) != 0);
    const int rendersBefore = f.labelRenders();
    for (auto _ : state) {
        d->invalidateFrame();  // a whole frame, not only what changed
        d->stepFrame(1.f / 60.f);
    }
    state.counters["draw_calls"] = d->getRenderer()->getDrawCalls();
    state.counters["quads"] = d->getRenderer()->getQuadCount();
    state.counters["label_rerenders"] = f.labelRenders() - rendersBefore;
    state.SetLabel(d->isHeadless() ? "headless software" : "window");
}
// The four pairs show both groups, each alone, and neither, so the cost of a group can be found by
// subtraction. Registration runs before main, so the smoke check is made before main handles the
// arguments.
BENCHMARK(BM_Frame2000SpritesAnd300Labels)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->ArgNames({"sprites", "labels"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(isBenchSmokeRun() ? 0.001 : 1.0);

// Visiting and batching alone (no SDL drawing): the engine's own share of a frame.
void BM_VisitOnly(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no display or no sprite sheet");
        return;
    }
    // The frame benchmark's last argument pair hides both groups, so they are shown again here.
    f.sprites->setVisible(true);
    f.texts->setVisible(true);
    cw::Renderer renderer;
    for (auto _ : state) {
        // The null argument leaves out SDL drawing. The numbers follow from the window and design
        // width: 540 / 1125 = 0.48, and 1170 / 0.48 = 2437.5.
        renderer.beginFrame(nullptr, 0.48f, 2437.5f);
        f.scene->visit(renderer, cw::AffineTransform::IDENTITY);  // everything shown
        renderer.endFrame();
    }
    state.counters["quads"] = renderer.getQuadCount();
}
BENCHMARK(BM_VisitOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    cw::setLogQuiet(false);
    std::string savePath;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // Removes the option and its value before the benchmark library parses the rest, closing
        // the gap in place. With "--save-frame a.png --benchmark_filter=Visit", the filter moves
        // to argv[1] and kept ends at 2. An option with no value after it is passed on.
        if (std::string(argv[i]) == "--save-frame" && i + 1 < argc) {
            savePath = argv[++i];
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // If a filter ran no benchmark, this call is the one that builds the fixture.
    if (fixture().ok) {
        cw::Director* d = cw::Director::getInstance();
        if (!savePath.empty() && d->saveScreenshot(savePath)) {
            std::printf("frame saved to %s\n", savePath.c_str());
        }
        d->end();
        d->destroyWindow();
    }
    benchmark::Shutdown();
    return 0;
}
