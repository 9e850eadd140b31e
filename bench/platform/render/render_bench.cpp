#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {
namespace {

// Target: 5,000 moving sprites of one atlas take at most 3 draw calls and 3 ms of our own CPU time a frame. The
// null twin draws, so the time is ours alone: gathering, sorting, joining and handing the batch over.
void MovingSpritesOfOneAtlas(benchmark::State& state) {
    if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true});
    Graphics::Start(GraphicsMode::Null);
    Node* cameraNode = Node::Create("Camera");
    cameraNode->transform()->SetPosition({0, 0, -10});
    cameraNode->AddComponent<Camera>()->orthographic = true;
    auto atlas = std::make_shared<Texture>(Pixels({256, 256}));
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int cell = 0; cell < 16; ++cell) {
        sprites.push_back(std::make_shared<Sprite>(atlas, Rect{float(cell % 4) * 64, float(cell / 4) * 64, 64, 64}));
    }
    Node* world = Node::Create("World");
    std::vector<Transform*> moving;
    for (int index = 0; index < state.range(0); ++index) {
        Node* node = Node::Create("Image", world);
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->sprite = sprites[static_cast<size_t>(index) % sprites.size()];
        renderer->sortingOrder = index % 3;
        moving.push_back(node->transform());
    }
    float phase = 0;
    for (auto _ : state) {
        phase += 0.01f;
        for (size_t index = 0; index < moving.size(); ++index) {
            const float at = phase + static_cast<float>(index) * 0.001f;
            moving[index]->SetLocalPosition({std::sin(at) * 4, std::cos(at * 1.3f) * 4, static_cast<float>(index % 7)});
        }
        if (state.range(1)) Graphics::Render();
    }
    state.counters["draw_calls"] = Graphics::drawCalls();
    state.SetLabel("target: at most 3 draw calls and 3 ms a frame");
    DestroyImmediate(world);
    DestroyImmediate(cameraNode);
}
BENCHMARK(MovingSpritesOfOneAtlas)->Args({5000, 1})->Args({5000, 0})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
