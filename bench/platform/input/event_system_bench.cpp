/*
 * Times a press and release at one point of a canvas crowded with images, from the input call to
 * the click handler. The scene is built and one frame is run before the timing starts. Taps are
 * aimed at the last image, whose click count then shows whether they arrived.
 */
#include <benchmark/benchmark.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/engine/device.h"
#include "platform/engine/engine.h"
#include "platform/input/graphic_raycaster.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {
namespace {

/// Hears the taps, as a button would.
struct Tapped : Component, IPointerDownHandler, IPointerClickHandler {
    int clicks = 0;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

/// A tap through the real raycast on a screen of 400 overlapping images, each 40 pixels square, in a 20 by 20 grid.
void BM_TapThroughFourHundredGraphics(benchmark::State& state) {
    if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true, .screenSize = {800, 800}});
    Graphics::Start(GraphicsMode::Null, Vec2i(800, 800));
    Device::SetScreen({800, 800}, 160);
    Node* eye = Node::Create("Camera");
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    Node* root = Node::CreateRect("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->worldCamera = camera;
    canvas->planeDistance = 5;
    root->AddComponent<GraphicRaycaster>();
    Tapped* last = nullptr;
    for (int i = 0; i < 400; ++i) {
        Node* node = Node::CreateRect("Image", root);
        // Images 60 wide on a spacing of 40 overlap their neighbours by 20.
        node->rectTransform()->SetSizeDelta({60, 60});
        // Positions run from -380 to 380 about the centre: i = 399 is column 19 of row 19, so 19 *
        // 40 - 380 = 380 on both axes.
        node->rectTransform()->SetAnchoredPosition(
            {static_cast<float>(i % 20 * 40 - 380), static_cast<float>(i / 20 * 40 - 380)});
        node->AddComponent<Image>();
        last = node->AddComponent<Tapped>();
    }
    Engine::RunFrame();
    // The centre of the last image, 400 + 380 on both axes. Its neighbours end at 770, so a tap
    // here can click no other image.
    const Vec2 point{780, 780};
    for (auto _ : state) {
        Input::PointerDown(0, point);
        Input::PointerUp(0, point);
    }
    // Must come before the root is destroyed, since `last` is a component of a node below it.
    if (last->clicks == 0) state.SkipWithError("the taps reached nothing");
    DestroyImmediate(root);
    DestroyImmediate(eye);
    Graphics::Stop();
}
BENCHMARK(BM_TapThroughFourHundredGraphics)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stage
