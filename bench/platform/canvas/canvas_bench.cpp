#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/engine/engine.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "support/allocations.h"

namespace stage {
namespace {

/// A screen-space canvas of images cut from one atlas, seen by an orthographic camera; the null twin draws, so the
/// time is ours alone: layout, gathering, sorting, joining and handing the batch over.
struct Scene {
    Node* cameraNode = nullptr;
    Node* canvasNode = nullptr;
    std::vector<Image*> images;

    explicit Scene(int count) {
        if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true});
        Graphics::Start(GraphicsMode::Null);
        cameraNode = Node::Create("Camera");
        cameraNode->transform()->SetPosition({0, 0, -10});
        auto* camera = cameraNode->AddComponent<Camera>();
        camera->orthographic = true;
        canvasNode = Node::CreateRect("Canvas");
        auto* canvas = canvasNode->AddComponent<Canvas>();
        canvas->worldCamera = camera;
        canvas->planeDistance = 5;
        auto* scaler = canvasNode->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->screenMatchMode = ScreenMatchMode::Expand;
        scaler->referenceResolution = {750, 1334};
        auto atlas = std::make_shared<Texture>(Pixels({256, 256}));
        std::vector<std::shared_ptr<Sprite>> sprites;
        for (int cell = 0; cell < 16; ++cell) {
            sprites.push_back(std::make_shared<Sprite>(atlas, Rect{float(cell % 4) * 64, float(cell / 4) * 64, 64, 64},
                                                       Vec2(0.5f), 100.f, Vec4(8)));
        }
        // Panels of 50 widgets, as windows hold them.
        Node* panel = nullptr;
        for (int index = 0; index < count; ++index) {
            if (index % 50 == 0) panel = Node::CreateRect("Panel", canvasNode);
            Node* node = Node::CreateRect("Image", panel);
            node->rectTransform()->SetSizeDelta({40, 40});
            auto* image = node->AddComponent<Image>();
            image->SetSprite(sprites[static_cast<size_t>(index) % sprites.size()]);
            if (index % 4 == 0) image->SetType(ImageType::Sliced);
            images.push_back(image);
        }
        // Two frames, so that every buffer that a frame swaps has its room.
        Frame();
        Frame();
    }
    ~Scene() {
        DestroyImmediate(canvasNode);
        DestroyImmediate(cameraNode);
    }
    static void Frame() {
        Canvas::ForceUpdateCanvases();
        Graphics::Render();
    }
};

void Report(benchmark::State& state, uint64_t rebuilt, int64_t allocations) {
    state.counters["draw_calls"] = Graphics::drawCalls();
    state.counters["meshes_rebuilt"] =
        benchmark::Counter(static_cast<double>(rebuilt), benchmark::Counter::kAvgIterations);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Target: 5,000 moving images of one atlas take at most 3 draw calls and 3 ms of our own CPU time a frame.
void MovingImagesOfOneAtlas(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    float phase = 0;
    const uint64_t built = Graphic::rebuildCount();
    const int64_t allocated = AllocationCount();
    for (auto _ : state) {
        phase += 0.01f;
        for (size_t index = 0; index < scene.images.size(); ++index) {
            const float at = phase + static_cast<float>(index) * 0.001f;
            scene.images[index]->rectTransform()->SetAnchoredPosition({std::sin(at) * 300, std::cos(at * 1.3f) * 600});
        }
        Scene::Frame();
    }
    Report(state, Graphic::rebuildCount() - built, AllocationCount() - allocated);
    state.SetLabel("target: at most 3 draw calls and 3 ms a frame");
}
BENCHMARK(MovingImagesOfOneAtlas)->Arg(5000)->Unit(benchmark::kMillisecond);

// Target: a still canvas of 2,000 widgets rebuilds no mesh and allocates nothing.
void StillCanvas(benchmark::State& state) {
    Scene scene(2000);
    const uint64_t built = Graphic::rebuildCount();
    const int64_t allocated = AllocationCount();
    for (auto _ : state) Scene::Frame();
    Report(state, Graphic::rebuildCount() - built, AllocationCount() - allocated);
    state.SetLabel("target: 0 meshes rebuilt and 0 allocations a frame");
}
BENCHMARK(StillCanvas)->Unit(benchmark::kMillisecond);

// Target: changing one widget rebuilds that widget's mesh alone.
void OneWidgetChanges(benchmark::State& state) {
    Scene scene(2000);
    const uint64_t built = Graphic::rebuildCount();
    const int64_t allocated = AllocationCount();
    float shade = 0;
    for (auto _ : state) {
        shade = shade > 0.9f ? 0 : shade + 0.01f;
        scene.images[1000]->SetColor({shade, 1, 1, 1});
        Scene::Frame();
    }
    Report(state, Graphic::rebuildCount() - built, AllocationCount() - allocated);
    state.SetLabel("target: 1 mesh rebuilt a frame");
}
BENCHMARK(OneWidgetChanges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
