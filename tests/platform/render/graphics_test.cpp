#include "platform/render/graphics.h"

#include <functional>

#include "platform/engine/device.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "render_test.h"

namespace stage {
namespace {

class GraphicsTest : public RenderTest {};

// A run of known length draws only its last frame; one that the game ends early draws the frame it quits in, so
// that its screenshot shows where it stopped.
TEST_F(GraphicsTest, ARunThatQuitsBeforeItsLengthDrawsTheFrameItQuitsIn) {
    Camera* camera = AddCamera();
    camera->backgroundColor = {0, 0, 255, 255};
    Graphics::SkipFrames(100);
    Advance(3);
    EXPECT_TRUE(Graphics::Screenshot().rgba.empty());
    camera->backgroundColor = {255, 0, 0, 255};
    Engine::Quit();
    Advance(1);
    const Pixels frame = Graphics::Screenshot();
    ASSERT_FALSE(frame.rgba.empty());
    EXPECT_EQ(frame.At(32, 32), (Rgba8{255, 0, 0, 255}));
}

// A frame that asks for exactly what the picture holds is not drawn again; anything that changes what is drawn is.
TEST_F(GraphicsTest, AFrameLikeTheLastIsNotDrawnAgainButAnyChangeToWhatItDrawsIs) {
    Camera* camera = AddCamera();
    auto* renderer = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
    auto texture = Solid({255, 255, 255, 255});
    renderer->sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 4, 4}, Vec2(0.5f), 4);
    // A second camera draws into a texture that a second sprite, on the left, shows; it looks where nothing is.
    auto target = std::make_shared<RenderTexture>(Vec2i(8, 8));
    Camera* eye = AddCamera(true, -1);
    eye->transform()->SetPosition({10, 0, -10});
    eye->targetTexture = target;
    eye->backgroundColor = {0, 0, 1, 1};
    auto* screen = Node::Create("Screen")->AddComponent<SpriteRenderer>();
    screen->sprite = std::make_shared<Sprite>(target, Rect{0, 0, 8, 8}, Vec2(0.5f), 16);
    screen->transform()->SetPosition({-0.75f, 0, 0});
    const auto drawn = [] {
        Graphics::Render();
        return Graphics::framesDrawn();
    };
    const auto pixel = [](int x, int y) { return Graphics::Screenshot().At(x, SIZE.y - 1 - y); };

    const int64_t first = drawn();
    EXPECT_EQ(pixel(32, 32), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(pixel(8, 32), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(drawn(), first) << "nothing changed";
    EXPECT_EQ(pixel(32, 32), (Rgba8{255, 255, 255, 255})) << "the picture still holds the frame";

    struct Change {
        const char* what;
        std::function<void()> make;
        int x, y;
        Rgba8 expected;
    };
    const Change changes[] = {
        {"a renderer moves",
         [&] {
             renderer->transform()->SetPosition({0.25f, 0, 0});
         },
         52,
         32,
         {255, 255, 255, 255}},
        {"its colour",
         [&] {
             renderer->color = {0, 1, 0, 1};
         },
         52,
         32,
         {0, 255, 0, 255}},
        {"its material's colour",
         [&] {
             renderer->material()->SetColor({1, 1, 1, 0.5f});
         },
         52,
         32,
         {0, 128, 0, 255}},
        {"the texture's pixels",
         [&] {
             texture->SetPixels({0, 0}, Pixels({4, 4}, {255, 0, 0, 255}));
         },
         52,
         32,
         {0, 0, 0, 255}},
        {"another texture",
         [&] {
             renderer->sprite = std::make_shared<Sprite>(Solid({0, 255, 0, 255}), Rect{0, 0, 4, 4}, Vec2(0.5f), 4);
         },
         52,
         32,
         {0, 128, 0, 255}},
        {"the camera's background",
         [&] {
             camera->backgroundColor = {1, 1, 0, 1};
         },
         2,
         2,
         {255, 255, 0, 255}},
        {"the target's camera",
         [&] {
             eye->backgroundColor = {1, 0, 1, 1};
         },
         8,
         32,
         {255, 0, 255, 255}},
        {"the camera's size", [&] { camera->orthographicSize = 2; }, 52, 32, {255, 255, 0, 255}},
    };
    for (const Change& change : changes) {
        const int64_t before = drawn();
        change.make();
        EXPECT_EQ(drawn(), before + 1) << change.what;
        EXPECT_EQ(pixel(change.x, change.y), change.expected) << change.what;
        EXPECT_EQ(drawn(), before + 1) << change.what << ", then nothing";
    }
    EXPECT_EQ(Graphics::drawCalls(), 4) << "a frame not drawn again still counts its draw calls";

    // The picture follows the screen: a new size draws again, at that size.
    Graphics::Stop();
    Graphics::Start(GraphicsMode::Offscreen);
    const int64_t before = drawn();
    EXPECT_EQ(drawn(), before);
    Device::SetScreen({32, 16}, 160);
    EXPECT_EQ(drawn(), before + 1);
    EXPECT_EQ(Graphics::Screenshot().size, Vec2i(32, 16));
}

// A camera that clears nothing of its texture draws over what it drew before: such a frame is drawn every time.
TEST_F(GraphicsTest, AFrameThatDrawsOverWhatWasThereIsAlwaysDrawn) {
    Camera* eye = AddCamera();
    eye->clearFlags = CameraClearFlags::Nothing;
    eye->targetTexture = std::make_shared<RenderTexture>(Vec2i(8, 8));
    auto* renderer = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
    renderer->sprite = std::make_shared<Sprite>(Solid({255, 255, 255, 255}), Rect{0, 0, 4, 4}, Vec2(0.5f), 4);
    renderer->color = {1, 1, 1, 0.25f};
    Graphics::Render();
    const int64_t first = Graphics::framesDrawn();
    Graphics::Render();
    EXPECT_EQ(Graphics::framesDrawn(), first + 1);
}

}  // namespace
}  // namespace stage
