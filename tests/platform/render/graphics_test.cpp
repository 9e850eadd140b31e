#include "platform/render/graphics.h"

#include "platform/engine/engine.h"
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

}  // namespace
}  // namespace stage
