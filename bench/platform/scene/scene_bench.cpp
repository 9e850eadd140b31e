/*
 * Measures two things about scenes: the cost of an engine frame as idle nodes multiply, and the
 * cost of cloning a template against loading it from JSON. The benchmarks share one engine, which
 * StartEngine starts on first use. TemplateText generates the JSON, TemplateSource wraps it as an
 * in-memory asset, and both template benchmarks use it at 40 nodes so that their times compare
 * directly.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/template_asset.h"
#include "platform/scene/transform.h"

namespace stage {
namespace {

// Overrides no callback, which makes it the idle component of the frame benchmark as well as the
// one named in the template text.
struct Still : Component {
    int value = 0;
};

struct Ticking : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void StartEngine() {
    if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true});
}

// Target: the frame costs the same with 100,000 nodes as with 1,000 when none of them has a per-frame callback.
void FrameTimeOfNodesWithoutFrameCallbacks(benchmark::State& state) {
    StartEngine();
    Node* world = Node::Create("World");
    for (int index = 0; index < state.range(0); ++index) {
        Node* node = Node::Create("Still", world);
        node->AddComponent<Still>();
        node->transform()->SetLocalPosition({static_cast<float>(index), 0, 0});
    }
    // Ten ticking nodes give each run some callback work that does not depend on the node count.
    for (int index = 0; index < 10; ++index) Node::Create("Ticking")->AddComponent<Ticking>();
    // One untimed frame absorbs the work that follows from creating the nodes.
    Engine::RunFrame();
    for (auto _ : state) Engine::RunFrame();
    state.SetLabel("target: the same time at 1000 and 100000 nodes");
    DestroyImmediate(world);
    Engine::RunFrame();
}
BENCHMARK(FrameTimeOfNodesWithoutFrameCallbacks)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

std::string TemplateText(int nodes) {
    std::string text = R"({"nodes": [{"name": "Root", "components": {"Still": {}}})";
    for (int index = 1; index < nodes; ++index) {
        // Parent (index - 1) / 3 builds a tree with up to three children per node: nodes 1 to 3
        // hang under 0, nodes 4 to 6 under 1, and node 39 under 12. A parent is therefore listed
        // before its children.
        text += R"(, {"name": "N)" + std::to_string(index) + R"(", "parent": )" + std::to_string((index - 1) / 3) +
                R"(, "position": [1, 2, 3], "components": {"Still": {}}})";
    }
    return text + "]}";
}

AssetSource TemplateSource(int nodes) {
    AssetSource source{"Bench", "template", "bench/Bench.template.json", {}, {}};
    const std::string text = TemplateText(nodes);
    source.bytes.assign(text.begin(), text.end());
    return source;
}

STAGE_COMPONENT(Still);

// For comparison with cloning: what parsing the same template costs.
void LoadTemplateOf40Nodes(benchmark::State& state) {
    StartEngine();
    const AssetSource source = TemplateSource(40);
    for (auto _ : state) benchmark::DoNotOptimize(AssetKinds::Load(source));
    Engine::RunFrame();
}
BENCHMARK(LoadTemplateOf40Nodes)->Unit(benchmark::kMicrosecond);

// Target: cloning parses no JSON, so it costs well under loading the same file.
void InstantiateTemplateOf40Nodes(benchmark::State& state) {
    StartEngine();
    const auto asset = AssetCast<TemplateAsset>(AssetKinds::Load(TemplateSource(40)));
    Node* parent = Node::Create("Parent");
    int count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Instantiate(*asset, parent));
        // Clones are cleared every 256 rounds with the clock stopped, so the parent holds at most
        // 256 × 40 = 10,240 cloned nodes however many iterations run.
        if (++count % 256 == 0) {
            state.PauseTiming();
            // Walks a copy of the child list, so that destroying children cannot disturb the
            // iteration.
            for (Node* child : std::vector(parent->children())) DestroyImmediate(child);
            Objects::RunDestruction();
            state.ResumeTiming();
        }
    }
    state.SetLabel("target: no JSON parsed, below LoadTemplateOf40Nodes");
    DestroyImmediate(parent);
    Objects::RunDestruction();
}
BENCHMARK(InstantiateTemplateOf40Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stage
