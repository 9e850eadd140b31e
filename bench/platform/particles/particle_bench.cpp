/*
 * Measures a frame of twenty particle systems: each is advanced by 0.02 s and appends its quads
 * for one camera to a shared vector. The systems are configured and run forward before timing
 * starts, so the loop sees a steady population rather than a build-up. Nodes are destroyed at the
 * end because the engine, once started, outlives the benchmark.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {
namespace {

// Target: 20 systems of 500 live particles each (10,000 in all), with size, colour and velocity curves and a texture
// sheet, step and hand over their quads in at most 2 ms a frame.
void TenThousandParticles(benchmark::State& state) {
    if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true});
    Node* cameraNode = Node::Create("Camera");
    cameraNode->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraNode->AddComponent<Camera>();
    std::vector<ParticleSystem*> systems;
    for (int index = 0; index < 20; ++index) {
        auto* system = Node::Create("Fx")->AddComponent<ParticleSystem>();
        system->startLifetime = MinMax(0.9f, 1.1f);
        // 500 births a second times a mean lifetime of about 1 s gives the 500 live particles per
        // system.
        system->emission.rateOverTime = 500;
        system->sizeOverLifetime = {true, Curve::Linear({{0, 1}, {1, 0}})};
        system->colorOverLifetime = {true, Gradient({{0, COLOR_WHITE}, {1, COLOR_CLEAR}})};
        system->velocityOverLifetime = {true, Curve::Linear({{0, 0}, {1, 1}}), Curve(), Curve()};
        system->textureSheetAnimation.enabled = true;
        system->textureSheetAnimation.tilesX = 4;
        system->textureSheetAnimation.tilesY = 4;
        // Two seconds exceed the longest lifetime of 1.1 s, so deaths already balance births.
        system->Simulate(2);
        system->Play();
        systems.push_back(system);
    }
    std::vector<Quad> quads;
    for (auto _ : state) {
        // clear keeps the capacity, so later frames seldom reallocate.
        quads.clear();
        for (ParticleSystem* system : systems) {
            system->Simulate(0.02f, false, false);
            system->AppendQuads(*camera, quads);
        }
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["particles"] = static_cast<double>(quads.size());
    state.SetLabel("target: at most 2 ms a frame");
    for (ParticleSystem* system : systems) DestroyImmediate(system->node());
    DestroyImmediate(cameraNode);
}
BENCHMARK(TenThousandParticles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
