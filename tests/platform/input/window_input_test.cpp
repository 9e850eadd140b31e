/*
 * Sends a real mouse click from an outside program to an open window and waits for the node under
 * it to hear the click. It covers the path from the window system through Input and the raycaster
 * to a handler, so it needs a display. Graphics must start before Input listens to the window, and
 * frames must advance for the click to arrive.
 */
#include <chrono>
#include <cstdlib>

#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/engine/device.h"
#include "platform/input/input_test.h"
#include "platform/render/window.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {
namespace {

using testing::Contains;

class WindowInputTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "a real window needs a display: scripts/test gives one";
    }
    // Runs even when an assertion has ended the test early, so the window does not stay open for
    // later tests.
    ~WindowInputTest() override { Graphics::Stop(); }
};

TEST_F(WindowInputTest, ARealClickOnTheWindowReachesTheNodeUnderIt) {
    Graphics::Start(GraphicsMode::Window, Vec2i(90, 160));
    ASSERT_TRUE(Window::isOpen());
    Input::ListenToWindow();
    Node* cameraNode = Node::Create("Camera");
    cameraNode->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->orthographic = true;
    Node* canvasNode = Node::CreateRect("Canvas");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    canvas->worldCamera = camera;
    canvas->planeDistance = 5;
    canvasNode->AddComponent<GraphicRaycaster>();
    Node* target = Node::CreateRect("Target", canvasNode);
    target->rectTransform()->SetSizeDelta({20, 20});
    target->rectTransform()->SetAnchoredPosition({0, 10});  // above the centre: up is up on the screen
    target->AddComponent<Image>();
    target->AddComponent<Pressable>();
    Advance(3);

    // The window's own points: from its upper left corner, half its size on each side.
    const Vec2i screen = Device::screenSize();
    ASSERT_GT(screen.x, 0);
    // Window points count downwards, hence the minus, and 160 / screen.y turns screen pixels into
    // points: a 320 pixel high screen gives 80 - 1600 / 320 = 75.
    const std::string command = "xdotool search --sync --name '^Stage$' mousemove --window %1 " + std::to_string(45) +
                                " " + std::to_string(80 - 10 * 160 / screen.y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The click comes from another process at no fixed frame, so frames run until it is logged,
    // for ten seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::count(HeardLog().begin(), HeardLog().end(), "Target:click1") &&
           std::chrono::steady_clock::now() < deadline) {
        Advance(1);
    }
    EXPECT_THAT(HeardLog(), Contains("Target:down"));
    EXPECT_THAT(HeardLog(), Contains("Target:click1"));
}

}  // namespace
}  // namespace stage
