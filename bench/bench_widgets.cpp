// libs: cw_engine
// Widget costs that can exceed a frame's budget: laying out a long rich text (a privacy
// notice of about 3,000 characters, wrapped at 900 units, in the game's font) and stepping
// a large particle system. Headless 540 x 1170 display.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/RichText.h"

namespace {

bool openDisplay() {
    static const bool ok = [] {
        cw::setLogQuiet(true);
        cw::Clock::setManual(true);
        cw::Director::WindowOptions options;
        options.headless = true;
        cw::Director* d = cw::Director::getInstance();
        if (!d->createWindow(options)) {
            return false;
        }
        d->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth);
        return true;
    }();
    return ok;
}

std::string notice() {
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += "<size=40><color=#202020>Section " + std::to_string(i + 1) +
                "</color></size><br>We keep your game progress on this device only. "
                "Nothing you type leaves it, and settings stay where you put them until "
                "you remove the game. 我们不会收集个人信息。<br>";
    }
    return text;
}

void BM_RichTextLayout(benchmark::State& state) {
    if (!openDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string markup = notice();
    cw::RichText::Style style;
    style.fontFile = "fonts/font_fzcyt.otf";
    style.fontSize = 36.f;
    for (auto _ : state) {
        auto text = cw::RichText::createWithMarkup("", style);
        text->ignoreContentAdaptWithSize(false);
        text->setContentSize({900.f, 1500.f});
        text->setMarkup(markup);
        benchmark::DoNotOptimize(text->getLineCount());
    }
    state.counters["chars"] = static_cast<double>(markup.size());
}
BENCHMARK(BM_RichTextLayout)->Unit(benchmark::kMillisecond);

void BM_ParticleStep(benchmark::State& state) {
    cw::ParticleSystem::Definition def;
    def.maxParticles = static_cast<int>(state.range(0));
    def.emissionRate = static_cast<float>(state.range(0));
    def.life = 1.f;
    def.speed = 100.f;
    def.angleVariance = 180.f;
    def.startSize = 10.f;
    auto ps = cw::ParticleSystem::createWithDefinition(def);
    ps->setSeed(1);
    for (int i = 0; i < 120; ++i) {
        ps->update(1.f / 60.f);
    }
    for (auto _ : state) {
        ps->update(1.f / 60.f);
        benchmark::DoNotOptimize(ps->getParticleCount());
    }
}
BENCHMARK(BM_ParticleStep)->Arg(28)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
