/*
 * Times whole engine frames while 399 looping tweens run, and counts the allocations a frame
 * makes. Eight frames run before the count is read, so first-use allocations stay out of it.
 */
#include <benchmark/benchmark.h>

#include "base/tween/tween_engine.h"
#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "support/allocations.h"

namespace stage {
namespace {

// A frame that steps a full pool: 399 endless tweens of nodes, with eases of every family and an update callback.
void BM_StepAFullPoolOfTweens(benchmark::State& state) {
    if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true});
    Kinetra::init();
    float sum = 0;
    for (int i = 0; i < 399; ++i) {
        Node* node = Node::Create("n");
        Kinetra::moveLocalX(node, 10, 1)
            .setEase(static_cast<KinetraType>(1 + i % 34))
            .setLoopPingPong()
            .setOnUpdate([&sum](float value) { sum += value; });
    }
    for (int warm = 0; warm < 8; ++warm) Engine::RunFrame();
    const int64_t before = AllocationCount();
    for (auto _ : state) Engine::RunFrame();
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    // Shown beside the allocations because a pool whose tweens had ended would also allocate
    // little.
    state.counters["running"] = Kinetra::tweensRunning();
    state.SetLabel("target: 0 allocs/iter, 399 running");
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StepAFullPoolOfTweens);

}  // namespace
}  // namespace stage
