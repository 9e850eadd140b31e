/*
 * Path requests are made through SceneNavUtil on a small grid, and the frames are stepped by hand
 * to see when their callbacks run and when their records go away. Each request leaves a record
 * that is counted by registeredCount, while NavSystem counts the platform's own requests, so the
 * tests check both for leaks. Results come on a later frame, so whatever follows NavTo without an
 * Advance sees the request still pending.
 */
#include "services/scene_nav_util.h"

#include <gmock/gmock.h>

#include "platform/nav/nav_grid.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/node.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;

/// A scene with a grid of 8 × 8 nodes of half a unit.
class SceneNavUtilTest : public EngineTest {
protected:
    SceneNavUtilTest() {
        auto* grid = Node::Create("Grid")->AddComponent<NavGrid>();
        grid->width = grid->depth = 8;
        grid->nodeSize = 0.5f;
        Advance();
    }
    // Notes "a:3" for a path of three points and "a:error" for a failure. The delegate holds the
    // fixture's pointer, so it must not run after the test has ended.
    OnPathFindingDelegate Note(std::string name) {
        return [this, name](bool error, std::vector<Vec3>& path) {
            heard.push_back(name + (error ? ":error" : ":" + std::to_string(path.size())));
        };
    }

    std::vector<std::string> heard;
};

TEST_F(SceneNavUtilTest, ACallbackRunsOnceOnALaterFrameAndTheRecordStaysUntilStopped) {
    EXPECT_EQ(SceneNavUtil::GetNodeSize(), 0) << "before any request";
    const int id = SceneNavUtil::NavTo({0, 0, 0}, {1, 0, 0}, Note("a"));
    EXPECT_NE(id, 0);
    EXPECT_FLOAT_EQ(SceneNavUtil::GetNodeSize(), 0.5f);
    EXPECT_TRUE(heard.empty());
    Advance(3);
    // One unit at half a unit per node is two steps, hence three points: 0, 0.5 and 1.
    EXPECT_THAT(heard, ElementsAre("a:3"));
    EXPECT_EQ(SceneNavUtil::registeredCount(), 1u) << "a delivered request stays until it is stopped";
    SceneNavUtil::StopNav(id);
    EXPECT_EQ(SceneNavUtil::registeredCount(), 0u);
    // Stopping the same id again, zero or an unknown id does nothing.
    SceneNavUtil::StopNav(id);
    SceneNavUtil::StopNav(0);
    SceneNavUtil::StopNav(12345);
    EXPECT_EQ(NavSystem::outstandingCount(), 0) << "the platform's request went back to its pool";
}

TEST_F(SceneNavUtilTest, AStoppedPendingRequestNeverCallsBackAndIsFreedWhenItsResultComes) {
    const int stopped = SceneNavUtil::NavTo({0, 0, 0}, {1, 0, 0}, Note("stopped"));
    SceneNavUtil::NavTo({0, 0, 0}, {0, 0, 1}, Note("kept"));
    SceneNavUtil::StopNav(stopped);
    EXPECT_EQ(SceneNavUtil::registeredCount(), 2u) << "pending: only marked";
    Advance();
    EXPECT_THAT(heard, ElementsAre("kept:3"));
    EXPECT_EQ(SceneNavUtil::registeredCount(), 1u);
    // At a scene switch, the delivered one is freed at once and a pending one when its result comes.
    SceneNavUtil::NavTo({0, 0, 0}, {1, 0, 1}, Note("late"));
    // Two records stand here, the delivered "kept" and the pending "late"; the count goes from 2
    // to 1 now and to 0 with the late result.
    SceneNavUtil::StopAllNav();
    EXPECT_EQ(SceneNavUtil::registeredCount(), 1u);
    Advance();
    EXPECT_THAT(heard, ElementsAre("kept:3"));
    EXPECT_EQ(SceneNavUtil::registeredCount(), 0u);
    EXPECT_EQ(NavSystem::outstandingCount(), 0);
}

TEST_F(SceneNavUtilTest, ACallbackMayStopItsOwnRequestAndANullOneIsRefused) {
    // Captured by reference and filled when NavTo returns; this works because the callback runs on
    // a later frame, when the id is already known.
    int id = 0;
    id = SceneNavUtil::NavTo({0, 0, 0}, {1, 0, 0}, [&](bool, std::vector<Vec3>& path) {
        path.push_back({9, 9, 9});  // the requester's to change
        SceneNavUtil::StopNav(id);
    });
    Advance();
    EXPECT_EQ(SceneNavUtil::registeredCount(), 0u);
    // Zero stands for no request, so a refused call can be told from an accepted one.
    EXPECT_EQ(SceneNavUtil::NavTo({}, {}, nullptr), 0);
    ExpectErrors({"Path finding error, path delegate is null!"});
}

TEST_F(SceneNavUtilTest, InASceneWithoutAGridTheCallbackGetsTheError) {
    Destroy(NavSystem::firstGraph()->node());
    Advance();
    SceneNavUtil::NavTo({0, 0, 0}, {1, 0, 0}, Note("lost"));
    Advance();
    EXPECT_THAT(heard, ElementsAre("lost:error"));
}

}  // namespace
}  // namespace stage
