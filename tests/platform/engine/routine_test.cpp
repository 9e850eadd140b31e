#include "platform/engine/routine.h"

#include "platform/engine/async_operation.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace std::chrono_literals;

std::vector<std::string> steps;

class RoutineTest : public EngineTest {
protected:
    RoutineTest() {
        steps.clear();
        host = Node::Create("Host")->AddComponent<Quiet>();
    }

    std::vector<std::string> TakeSteps() { return std::exchange(steps, {}); }

    struct Quiet : Component {};
    Component* host;
};

Routine Counting(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        steps.push_back("frame " + std::to_string(Clock::frameCount()));
        co_await nullptr;
    }
    steps.push_back("done " + std::to_string(Clock::frameCount()));
}

TEST_F(RoutineTest, TheFirstStepRunsAtOnceAndEachWaitLastsAFrame) {
    const RoutineHandle routine = host->StartRoutine(Counting(2));
    EXPECT_THAT(TakeSteps(), ElementsAre("frame 0"));
    EXPECT_TRUE(Routines::IsRunning(routine));
    Advance(2);
    EXPECT_THAT(TakeSteps(), ElementsAre("frame 1", "done 2"));
    EXPECT_FALSE(Routines::IsRunning(routine));
    host->StopRoutine(routine);  // harmless once ended
}

Routine Waits(AsyncOperation& operation) {
    co_await WaitSeconds{0.1};
    steps.push_back("seconds at " + std::to_string(Clock::frameCount()));
    co_await FixedStep{};
    steps.push_back("fixed step at " + std::to_string(Clock::frameCount()));
    co_await EndOfFrame{};
    steps.push_back("end of frame " + std::to_string(Clock::frameCount()));
    co_await operation;
    steps.push_back("operation at " + std::to_string(Clock::frameCount()));
    co_await NextFrame{};
    steps.push_back("next frame " + std::to_string(Clock::frameCount()));
}

TEST_F(RoutineTest, EachWaitResumesAtItsStage) {
    AsyncOperation operation;
    host->StartRoutine(Waits(operation));
    Engine::AddStep(FrameStage::Drawing, [] { steps.push_back("drawing"); });
    Advance(100ms);  // 5 frames of 20 ms
    EXPECT_THAT(TakeSteps(), ElementsAre("drawing", "drawing", "drawing", "drawing", "seconds at 5", "drawing"));
    Advance();
    EXPECT_THAT(TakeSteps(), ElementsAre("fixed step at 6", "drawing", "end of frame 6"));
    Advance();
    EXPECT_THAT(TakeSteps(), ElementsAre("drawing"));
    operation.Finish();
    Advance(2);
    EXPECT_THAT(TakeSteps(), ElementsAre("operation at 8", "drawing", "next frame 9", "drawing"));
}

TEST_F(RoutineTest, ARoutineKeepsAnOperationThatItWasGivenToShare) {
    auto operation = std::make_shared<AsyncOperation>();
    host->StartRoutine([](std::shared_ptr<AsyncOperation> shared) -> Routine {
        co_await shared;
        steps.push_back("done at " + std::to_string(Clock::frameCount()));
    }(operation));
    std::weak_ptr<AsyncOperation> watched = operation;
    operation->Finish();
    operation.reset();
    EXPECT_FALSE(watched.expired());
    Advance();
    EXPECT_THAT(TakeSteps(), ElementsAre("done at 1"));
    EXPECT_TRUE(watched.expired());
}

TEST_F(RoutineTest, ScaledSecondsFollowTheTimeScaleAndOneWaitServesMany) {
    static const WaitSeconds tenthOfASecond{0.1};
    Clock::SetTimeScale(0.5f);
    const auto twice = [](std::string name) -> Routine {
        for (int time = 0; time < 2; ++time) {
            co_await tenthOfASecond;
            steps.push_back(name + " at " + std::to_string(Clock::frameCount()));
        }
    };
    host->StartRoutine(twice("a"));
    Advance(5);
    host->StartRoutine(twice("b"));
    Advance(15);
    EXPECT_THAT(TakeSteps(), ElementsAre("a at 10", "b at 15", "a at 20"));
}

Routine Inner(bool fail) {
    steps.push_back("inner begins");
    co_await nullptr;
    if (fail) throw Error("inner failed");
    steps.push_back("inner ends");
}

Routine Outer(bool fail) {
    steps.push_back("outer begins");
    try {
        co_await Inner(fail);
    } catch (const Error& error) {
        steps.push_back(std::string("caught: ") + error.what());
    }
    steps.push_back("outer ends " + std::to_string(Clock::frameCount()));
}

TEST_F(RoutineTest, ANestedRoutineRunsAtOnceAndItsCallerGoesOnWhenItEnds) {
    host->StartRoutine(Outer(false));
    EXPECT_THAT(TakeSteps(), ElementsAre("outer begins", "inner begins"));
    Advance();
    EXPECT_THAT(TakeSteps(), ElementsAre("inner ends", "outer ends 1"));
}

TEST_F(RoutineTest, ANestedRoutinesExceptionReachesItsCaller) {
    host->StartRoutine(Outer(true));
    Advance();
    EXPECT_THAT(TakeSteps(), ElementsAre("outer begins", "inner begins", "caught: inner failed", "outer ends 1"));
}

TEST_F(RoutineTest, AnUncaughtExceptionIsLoggedAndEndsOnlyThatRoutine) {
    host->StartRoutine([]() -> Routine {
        co_await nullptr;
        throw Error("routine broke");
    }());
    host->StartRoutine(Counting(3));
    Advance(3);
    ExpectErrors({"routine broke"});
    EXPECT_THAT(TakeSteps(), ElementsAre("frame 0", "frame 1", "frame 2", "done 3"));
}

TEST_F(RoutineTest, StopsFromOutsideAndFromInsideItself) {
    const RoutineHandle outside = host->StartRoutine(Counting(10));
    RoutineHandle self;
    self = host->StartRoutine([](RoutineHandle& me) -> Routine {
        co_await nullptr;
        Routines::Stop(me);
        steps.push_back("goes on to its wait");
        co_await nullptr;
        steps.push_back("never");
    }(self));
    Advance();
    host->StopRoutine(outside);
    Advance(3);
    EXPECT_THAT(TakeSteps(), ElementsAre("frame 0", "frame 1", "goes on to its wait"));
    EXPECT_EQ(Routines::count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirHostButNotWhenItIsOnlyDisabled) {
    host->StartRoutine(Counting(10));
    host->SetEnabled(false);
    Advance();
    EXPECT_THAT(TakeSteps(), ElementsAre("frame 0", "frame 1"));

    host->node()->SetActive(false);
    Advance();
    EXPECT_THAT(TakeSteps(), IsEmpty());

    host->node()->SetActive(true);
    host->StartRoutine(Counting(10));
    Destroy(host->node());
    Advance(2);  // the routine's stage comes before the destruction stage
    EXPECT_THAT(TakeSteps(), ElementsAre("frame 2", "frame 3"));
    EXPECT_EQ(Routines::count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnHost) {
    host->StartRoutine([](Component* me) -> Routine {
        co_await nullptr;
        DestroyImmediate(me->node());
        steps.push_back("still here");
        co_await nullptr;
        steps.push_back("never");
    }(host));
    Advance(3);
    EXPECT_THAT(TakeSteps(), ElementsAre("still here"));
}

TEST_F(RoutineTest, AnInactiveNodeStartsNothing) {
    host->node()->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Counting(1)));
    ExpectErrors({"inactive node \"Host\""});
    EXPECT_THAT(TakeSteps(), IsEmpty());
}

}  // namespace
}  // namespace stage
