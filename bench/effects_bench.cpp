// The largest particle burst of the game's effects ("won", both of its bursts out): one frame's
// update of the particles, and the canvas walk that draws them (into a target that only counts).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/runtime/UiSystems.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/effects/catalog/EffectsCatalog.h"

#include <benchmark/benchmark.h>

namespace {

struct WonBurst {
    WonBurst() {
        engine::Log::SetQuiet(true);
        engine::InstallUiSystems(engine);
        auto* system = Common::Effects::Catalog::EffectsCatalog::CreateSystem()->GetComponent<Common::Effects::EffectsSystem>();
        system->PlayAtPosition("won", {960, 400, 0}, nullptr);
        // 0.4 s in: both bursts are out and none of their particles has died yet.
        for (int i = 0; i < 24; ++i) engine.Step(1.0 / 60);
        particles = engine::GameObject::Find("Effect won")->GetComponentInChildren<engine::ParticleSystem>();
    }
    engine::Engine engine;
    engine::ParticleSystem* particles = nullptr;
};

void BM_WonBurstUpdate(benchmark::State& state) {
    WonBurst burst;
    // A frame's work does not depend on its length; short steps keep every particle alive over
    // the run, so each step moves all of them.
    for (auto _ : state) burst.particles->Simulate(1.0 / 600);
    state.counters["particles"] = burst.particles->ParticleCount();
}
BENCHMARK(BM_WonBurstUpdate)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_WonBurstDrawWalk(benchmark::State& state) {
    WonBurst burst;
    engine::NullRenderTarget target;
    engine::CanvasRenderer renderer;
    for (auto _ : state) renderer.Render(burst.engine.Scenes(), target);
    state.counters["particles"] = burst.particles->ParticleCount();
    state.counters["triangles"] = target.triangles;
}
BENCHMARK(BM_WonBurstDrawWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
