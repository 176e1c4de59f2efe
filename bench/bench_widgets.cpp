// libs: cw_engine
// Widget costs that can exceed a frame's budget: stepping a large particle system.
#include <benchmark/benchmark.h>

#include "engine/scene/ParticleSystem.h"

namespace {

void BM_ParticleStep(benchmark::State& state) {
    cw::ParticleSystem::Definition def;
    def.maxParticles = static_cast<int>(state.range(0));
    // Emission per second equals the maximum and life is 1 s, so about that many particles are
    // alive once the system is full.
    def.emissionRate = static_cast<float>(state.range(0));
    def.life = 1.f;
    def.speed = 100.f;
    def.angleVariance = 180.f;
    def.startSize = 10.f;
    auto ps = cw::ParticleSystem::createWithDefinition(def);
    ps->setSeed(1);
    // 120 steps of 1/60 s make 2 s, twice a particle's life, so timing starts with births and
    // deaths in balance.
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
