/*
 * Opens a real window, draws a red sprite on blue, and checks the reported size and the pixels. A
 * frame can be read back only if Graphics::KeepFrames was on when it was drawn.
 */
#include "platform/render/window.h"

#include <cstdlib>

#include "platform/engine/device.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "support/engine_test.h"

namespace stage {
namespace {

class WindowTest : public EngineTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no window is opened
        // without a display.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "a real window needs a display: scripts/test gives one";
    }
    // Runs even when an ASSERT leaves the test early, so the window does not stay open for later
    // tests.
    ~WindowTest() override { Graphics::Stop(); }
};

TEST_F(WindowTest, AWindowShowsWhatItDrawsAndReportsItsSize) {
    Graphics::Start(GraphicsMode::Window, Vec2i(90, 160));
    ASSERT_EQ(Graphics::mode(), GraphicsMode::Window);
    ASSERT_TRUE(Window::isOpen());
    EXPECT_EQ(Device::screenSize(), Window::drawableSize());
    Node* cameraNode = Node::Create("Camera");
    cameraNode->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 1, 1};
    auto* sprite = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Whole(std::make_shared<Texture>(Pixels({4, 4}, {255, 0, 0, 255})));
    // Whole gives 4 pixels / 100 = 0.04 units; scaled by 100 that is 4 units, which covers the
    // centre but leaves the corner blue.
    sprite->transform()->SetLocalScale(Vec3(100));
    Advance(2);
    EXPECT_TRUE(Graphics::Screenshot().rgba.empty()) << "a frame drawn straight into the window is not kept";

    Graphics::KeepFrames(true);
    Advance(1);
    const Pixels frame = Graphics::Screenshot();
    Graphics::KeepFrames(false);
    ASSERT_EQ(frame.size, Device::screenSize());
    EXPECT_EQ(frame.At(frame.size.x / 2, frame.size.y / 2), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(1, 1), (Rgba8{0, 0, 255, 255}));
}

}  // namespace
}  // namespace stage
