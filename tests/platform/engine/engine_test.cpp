#include "platform/engine/engine.h"

#include "platform/engine/clock.h"
#include "platform/engine/completions.h"
#include "platform/engine/device.h"
#include "platform/math/random.h"
#include "platform/scene/node.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;

std::vector<std::string> order;

struct Recorder : Component {
    void Start() override { order.push_back("start"); }
    void FixedUpdate() override { order.push_back("fixed step"); }
    void Update() override { order.push_back("frame"); }
    void LateUpdate() override { order.push_back("after frame"); }
    void OnDestroy() override { order.push_back("destruction"); }
};

struct RoutineHost : Component {};

class FrameLoopTest : public EngineTest {
protected:
    FrameLoopTest() { order.clear(); }
};

TEST_F(FrameLoopTest, AFrameRunsItsStagesInOrder) {
    const auto note = [](const char* stage) { return [stage] { order.push_back(stage); }; };
    Engine::AddStep(FrameStage::Input, note("input"));
    Engine::AddStep(FrameStage::Animation, note("animation"));
    Engine::AddStep(FrameStage::CanvasLayout, note("layout"));
    Engine::AddStep(FrameStage::Drawing, note("drawing"));
    auto* recorder = Node::Create("N")->AddComponent<Recorder>();
    Completions::Post(note("completion"));
    Node::Create("Host")->AddComponent<RoutineHost>()->StartRoutine([]() -> Routine {
        co_await FixedStep{};
        order.push_back("fixed-step routine");
        co_await nullptr;
        order.push_back("routine");
        co_await EndOfFrame{};
        order.push_back("end of frame");
    }());
    Advance();
    order.clear();
    Destroy(recorder);
    Advance();
    EXPECT_THAT(order, ElementsAre("input", "fixed step", "frame", "routine", "animation", "after frame", "destruction",
                                   "layout", "drawing", "end of frame"));
}

TEST_F(FrameLoopTest, TheFirstFrameStartsAndTakesItsFixedStep) {
    Node::Create("N")->AddComponent<Recorder>();
    Completions::Post([] { order.push_back("completion"); });
    Advance();
    EXPECT_THAT(order, ElementsAre("completion", "start", "fixed step", "frame", "after frame"));
}

TEST_F(FrameLoopTest, TimeScaleSlowsScaledTimeAndFixedSteps) {
    Node::Create("N")->AddComponent<Recorder>();
    Clock::SetTimeScale(0.5f);
    Advance(4);
    EXPECT_DOUBLE_EQ(Clock::time(), 0.04);
    EXPECT_DOUBLE_EQ(Clock::unscaledTime(), 0.08);
    EXPECT_EQ(std::ranges::count(order, "fixed step"), 2);
    Clock::SetTimeScale(0);
    Advance(3);
    EXPECT_EQ(std::ranges::count(order, "fixed step"), 2);
    EXPECT_EQ(std::ranges::count(order, "frame"), 7);
}

TEST_F(FrameLoopTest, AnAddedStepThatThrowsIsLoggedAndTheFrameGoesOn) {
    Engine::AddStep(FrameStage::Animation, [] { throw Error("animator broke"); });
    Node::Create("N")->AddComponent<Recorder>();
    Advance();
    ExpectErrors({"animator broke"});
    EXPECT_THAT(order, testing::Contains("after frame"));
}

TEST_F(FrameLoopTest, RunEndsAfterItsFramesOrAQuit) {
    struct Quitter : Component {
        void Update() override {
            if (Clock::frameCount() == 3) Engine::Quit();
        }
        void OnApplicationQuit() override { order.push_back("quit at " + std::to_string(Clock::frameCount())); }
    };
    Node::Create("N")->AddComponent<Quitter>();
    Engine::Run(2);
    EXPECT_EQ(Clock::frameCount(), 2);
    EXPECT_THAT(order, ElementsAre("quit at 2"));
}

TEST_F(FrameLoopTest, ADirectRunStopsAtAQuit) {
    struct Quitter : Component {
        void Update() override {
            if (Clock::frameCount() == 3) Engine::Quit();
        }
    };
    Node::Create("N")->AddComponent<Quitter>();
    Engine::Run();
    EXPECT_EQ(Clock::frameCount(), 3);
    EXPECT_TRUE(Engine::isQuitting());
}

TEST_F(FrameLoopTest, TheEngineIsSeededAndReportsItsDevice) {
    EXPECT_EQ(Random::Shared().Next(), Random(1).Next());
    EXPECT_EQ(Device::platform(), "Android");
    EXPECT_EQ(Device::screenSize(), Vec2i(1280, 720));
    EXPECT_TRUE(Device::isHeadless());
    EXPECT_FALSE(Device::model().empty());
    EXPECT_GT(Device::memoryMegabytes(), 0);
}

}  // namespace
}  // namespace stage
