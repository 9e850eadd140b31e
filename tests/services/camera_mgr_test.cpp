/*
 * Checks the one main camera that CameraMgr keeps: its settings and culling mask, how it follows a
 * target along x, and how a drag takes it over. CameraMgr is used through static calls, so the
 * fixture only runs Init and the tests read the camera back with mainCam(). The following tests
 * call Update with a chosen time step, which lets the expected x be worked out by hand. The drag
 * test feeds pointer input and advances whole frames instead.
 */
#include "services/camera_mgr.h"

#include <gmock/gmock.h>

#include "base/event/event_mgr.h"
#include "base/util/layer_mgr.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "services/cam_horizontal_slider.h"
#include "support/engine_test.h"

namespace stage {
namespace {

struct Counter {
    int raised = 0;
    void Raise() { ++raised; }
};

// A target the tests move by hand. CameraMgr is given its address, and the end of its life also
// ends the following.
struct Walker : ICamTarget {
    float x = 0;
    float speed = 5;
    float camTargetXPos() const override { return x; }
    float camTargetSpeed() const override { return speed; }
};

class CameraMgrTest : public EngineTest {
protected:
    CameraMgrTest() { CameraMgr::Init(); }
    float CameraX() const { return CameraMgr::mainCam()->transform()->position().x; }
};

TEST_F(CameraMgrTest, TheMainCameraIsMadeOnceAndSurvives) {
    Camera* camera = CameraMgr::mainCam();
    ASSERT_NE(camera, nullptr);
    // The fixture has already called Init, so this is the second call and must keep the same
    // camera.
    CameraMgr::Init();
    EXPECT_EQ(CameraMgr::mainCam(), camera);
    EXPECT_EQ(camera->node()->name(), "MainCamera");
    EXPECT_EQ(camera->node()->tag(), "MainCamera");
    EXPECT_EQ(camera->fieldOfView, 40);
    EXPECT_EQ(camera->farClipPlane, 100);
    EXPECT_EQ(camera->eventMask, 0u);
}

TEST_F(CameraMgrTest, TheCullingMaskIsTheBattlesOrDefaultAndRaisesItsEvent) {
    Counter counter;
    EventMgr::Register(CameraMgr::EventCullingMaskChanged, EventCallback<>::Of<&Counter::Raise>(&counter));
    CameraMgr::SetCullingMask(false);
    EXPECT_EQ(CameraMgr::mainCam()->cullingMask, LayerMgr::MakeMask({"Default"}));
    CameraMgr::SetCullingMask(true);
    EXPECT_EQ(CameraMgr::mainCam()->cullingMask,
              LayerMgr::MakeMask({"Default", "Avatar", "Player", "Monster", "Obstacle"}));
    // One event for each of the two calls above.
    EXPECT_EQ(counter.raised, 2);
}

TEST_F(CameraMgrTest, TheCameraWaitsThreeAheadAndIsPulledOnlyTowardsPlusX) {
    Walker walker;
    CameraMgr::SetCamFollowTarget(&walker);
    // Setting the target places the camera at once, without an Update: 0 + 3 = 3.
    EXPECT_FLOAT_EQ(CameraX(), 3);
    CameraMgr::Update(0.1f);
    EXPECT_FLOAT_EQ(CameraX(), 3) << "it rests at the distance of 3";

    walker.x = 1;
    CameraMgr::Update(0.05f);  // factor 2 * 5 * 0.05 = 0.5 of the way to 4
    EXPECT_FLOAT_EQ(CameraX(), 3.5f);

    // The goal is now -1 + 3 = 2, which lies behind the camera at 3.5.
    walker.x = -1;
    CameraMgr::Update(0.05f);
    EXPECT_FLOAT_EQ(CameraX(), 3.5f) << "a target moving away towards -x leaves the camera";

    // While a target is followed, the x passed in gives way to the target's own x, here -1 without
    // the 3 ahead; y and z are taken as given.
    CameraMgr::mainCamPos({50, 2, -10});
    EXPECT_EQ(CameraMgr::mainCam()->transform()->position(), Vec3(-1, 2, -10));
}

TEST_F(CameraMgrTest, ATargetSetWhileFollowingIsOffIsOnlyRemembered) {
    Walker first, second;
    second.x = 20;
    CameraMgr::SetCamFollowTarget(&first);
    CameraMgr::SetCamFollowEnable(false);
    CameraMgr::SetCamFollowTarget(&second);
    // With following on, the new target would have put the camera at 23.
    EXPECT_FLOAT_EQ(CameraX(), 3);
    EXPECT_FALSE(CameraMgr::isFollowTarget());
    CameraMgr::RemoveCamFollowTarget(&first);  // not the target any more: nothing
    CameraMgr::SetCamFollowEnable(true);
    // Switching back on does not place the camera either: the goal of 23 is 20 away from 3, and
    // Update leaves it alone.
    CameraMgr::Update(0.01f);
    EXPECT_FLOAT_EQ(CameraX(), 3) << "20 is too far to pull";
}

TEST_F(CameraMgrTest, ATargetThatGoesAwayIsDropped) {
    {
        Walker walker;
        CameraMgr::SetCamFollowTarget(&walker);
    }
    // The walker died at the end of the block without RemoveCamFollowTarget, and the Update below
    // must not reach for it.
    EXPECT_FALSE(CameraMgr::isFollowTarget());
    CameraMgr::Update(0.1f);
    CameraMgr::mainCamPos({7, 0, 0});
    // With no target, the x passed in is used.
    EXPECT_FLOAT_EQ(CameraX(), 7);
}

TEST_F(CameraMgrTest, SwitchingTheCameraToTheSameStateDoesNothing) {
    CameraMgr::SetMainCamEnable(true);
    EXPECT_TRUE(CameraMgr::mainCam()->enabled());
    CameraMgr::SetMainCamEnable(false);
    // Asking again for the same state must not toggle it back.
    CameraMgr::SetMainCamEnable(false);
    EXPECT_FALSE(CameraMgr::mainCam()->enabled());
}

TEST_F(CameraMgrTest, DraggingMovesTheViewAgainstThePointerWithinItsBordersAndStopsFollowing) {
    auto* slider = CameraMgr::mainCam()->node()->AddComponent<CamHorizontalSlider>();
    slider->maxXPos = 5;
    Walker walker;
    CameraMgr::SetCamFollowTarget(&walker);

    Input::PointerDown(0, {100, 50});
    Advance();
    EXPECT_FLOAT_EQ(CameraX(), 3) << "the first frame of a drag only takes the pointer";
    EXPECT_FALSE(CameraMgr::isFollowTarget());

    Input::PointerMove(0, {200, 50});  // 100 pixels right: -0.5 * 100 * 0.02 = -1
    Advance();
    EXPECT_NEAR(CameraX(), 2, 1e-4f);
    // 1000 pixels left would be +10, from 2 to 12; the border at 5 stops it.
    Input::PointerMove(0, {-800, 50});
    Advance();
    EXPECT_FLOAT_EQ(CameraX(), 5);

    Input::PointerUp(0, {-800, 50});
    Advance();
    Input::PointerDown(-1, {0, 50});  // a new drag, by the mouse: its first frame moves nothing
    Advance();
    EXPECT_FLOAT_EQ(CameraX(), 5);
    Input::PointerMove(-1, {-100, 50});
    Advance();
    EXPECT_NEAR(CameraX(), 5, 1e-4f) << "clamped";
    // 200 pixels right give -0.5 * 200 * 0.02 = -2, counted from the clamped 5 and not from the 6
    // the last move asked for.
    Input::PointerMove(-1, {100, 50});
    Advance();
    EXPECT_NEAR(CameraX(), 3, 1e-4f);
}

}  // namespace
}  // namespace stage
