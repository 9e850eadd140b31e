/*
 * Checks that singletons are made once, that a behaviour singleton outlives scene loads but not
 * its node, and that routines run on a shared host. The counters are statics that no test resets,
 * so the exact counts need a fresh process for each test.
 */
#include "core/util/singleton.h"

#include <gmock/gmock.h>

#include <vector>

#include "core/util/routine_utility.h"
#include "platform/engine/clock.h"
#include "platform/scene/scene.h"
#include "platform/scene/template_asset.h"
#include "support/engine_test.h"

namespace stage {
namespace {

struct Counted : Singleton<Counted> {
    static inline int made = 0;
    Counted() { ++made; }
};

struct Host : SingletonBehaviour<Host> {
    static inline int awakes = 0;
    static inline Host* seenInAwake = nullptr;
    void Awake() override {
        ++awakes;
        // Runs while Instance() is still making the component, so the instance must already be
        // registered or this call would make another.
        seenInAwake = Instance();
    }
};

using SingletonTest = EngineTest;

TEST_F(SingletonTest, PlainInstanceIsMadeOnce) {
    Counted& first = Counted::Instance();
    EXPECT_EQ(&first, &Counted::Instance());
    EXPECT_EQ(Counted::made, 1);
}

TEST_F(SingletonTest, BehaviourLivesOnOneNodeNamedAfterItsTypeThatSurvivesSceneLoads) {
    Host* host = Host::Instance();
    EXPECT_EQ(host, Host::Instance());
    EXPECT_EQ(Host::awakes, 1);
    EXPECT_EQ(Host::seenInAwake, host) << "Awake asking for the instance made a second one";
    EXPECT_EQ(host->node()->name(), "Host");
    EXPECT_EQ(host->node()->scene(), Scenes::persistent());

    Scenes::Load(SceneAsset({}));
    Advance();
    EXPECT_EQ(Host::Instance(), host);

    // This second Host runs Awake as well, but Instance() keeps returning the one it made itself.
    Node* other = Node::Create("Other");
    other->AddComponent<Host>();
    EXPECT_EQ(Host::Instance(), host) << "a component added by other means is not the instance";
}

TEST_F(SingletonTest, BehaviourIsMadeAgainAfterItsNodeIsDestroyed) {
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    Ref<Host> first = Host::Instance();
    DestroyImmediate(first->node());
    Host* second = Host::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(Ref<Host>(second), Ref<Host>(Host::Instance()));
    EXPECT_EQ(Host::awakes, 2);
}

// Records three times: at the start and after each wait. The coroutine holds a reference to the
// wait and a pointer to the vector, so both must outlive it.
Routine TwoWaits(std::vector<double>* resumedAt, const WaitSeconds& wait) {
    resumedAt->push_back(Clock::time());
    co_await wait;
    resumedAt->push_back(Clock::time());
    co_await wait;
    resumedAt->push_back(Clock::time());
}

TEST_F(SingletonTest, SharedHostRunsRoutinesThatShareItsWaits) {
    std::vector<double> first, second;
    RoutineUtility::RunRoutine(TwoWaits(&first, RoutineUtility::oneSecondWait));
    RoutineUtility::RunRoutine(TwoWaits(&second, RoutineUtility::oneSecondWait));
    EXPECT_EQ(first.size(), 1u) << "the first step runs inside RunRoutine";
    // Two waits of one second take about 2 seconds, which leaves half a second for rounding to
    // frames.
    Advance(std::chrono::milliseconds(2500));
    ASSERT_EQ(first.size(), 3u);
    // A wait ends on a frame, so it may last up to one STEP too long; 1e-9 allows for
    // floating-point error.
    EXPECT_NEAR(first[2] - first[1], 1.0, STEP + 1e-9);
    // Equal times show that one wait object can serve two routines at once.
    EXPECT_EQ(first, second);
}

TEST_F(SingletonTest, KilledRoutineNeverResumes) {
    std::vector<double> resumedAt;
    const RoutineHandle routine = RoutineUtility::RunRoutine(TwoWaits(&resumedAt, RoutineUtility::halfSecondWait));
    RoutineUtility::KillRoutine(routine);
    // Long enough for both half-second waits, so a routine that was still alive would have
    // recorded three times.
    Advance(std::chrono::seconds(2));
    EXPECT_EQ(resumedAt.size(), 1u);
    RoutineUtility::KillRoutine(routine);  // ended: nothing happens
    RoutineUtility::KillRoutine({});
}

}  // namespace
}  // namespace stage
