#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/nav/nav_grid.h"
#include "platform/render/layers.h"
#include "platform/scene/box_collider.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {
namespace {

/// A long way across a grid of 256 × 256 nodes: from one corner to the opposite one, round eight walls that each
/// leave a gap at alternate ends, so that the way zigzags through the whole grid.
void BM_LongPathOnA256Grid(benchmark::State& state) {
    if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true, .screenSize = {64, 64}});
    RenderLayers::Configure({"Default", "Obstacle"});
    Node* root = Node::Create("Scene");
    auto* grid = Node::Create("Grid", root)->AddComponent<NavGrid>();
    grid->width = grid->depth = 256;
    grid->center = {127.5f, 0, 127.5f};
    for (int wall = 0; wall < 8; ++wall) {
        Node* node = Node::Create("Wall", root);
        node->SetLayer(RenderLayers::NameToLayer("Obstacle"));
        const float x = 28.f + 28.f * static_cast<float>(wall);
        node->transform()->SetPosition({x, 0, wall % 2 ? 132.f : 124.f});
        node->AddComponent<BoxCollider>()->size = {1.5f, 1, 248};
    }
    grid->Scan();
    std::vector<Vec3> path;
    for (auto _ : state) {
        grid->FindPath({0, 0, 0}, {255, 0, 255}, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["nodes"] = static_cast<double>(path.size());
    if (path.empty()) state.SkipWithError("no way was found");
    DestroyImmediate(root);
}
BENCHMARK(BM_LongPathOnA256Grid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
