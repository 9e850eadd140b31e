/*
 * Checks a camera's conversions between world points, screen points and rays against hand-worked
 * values, for both projections. Make places the camera off the axes at (1, 2, -10), looking along
 * +z, so a forgotten position shows in the numbers. Screen points count from the bottom left and
 * carry the distance from the camera as z. The last test applies the same conversions to
 * rectangles in the scene.
 */
#include "platform/render/camera.h"

#include "platform/engine/device.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"
#include "support/engine_test.h"
#include "support/matchers.h"

namespace stage {
namespace {

class CameraTest : public EngineTest {
protected:
    // A screen twice as wide as high gives width and height different scales to get wrong, and
    // puts its centre at (100, 50).
    CameraTest() { Device::SetScreen({200, 100}, 160); }

    Camera* Make(bool orthographic) {
        Node* node = Node::Create("Camera");
        node->transform()->SetPosition({1, 2, -10});
        auto* camera = node->AddComponent<Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 5;
        camera->fieldOfView = 90;
        return camera;
    }
};

TEST_F(CameraTest, WorldAndScreenPointsGoBothWays) {
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* camera = Make(orthographic);
        // The point in front of the camera is the centre of the screen, z its distance.
        EXPECT_THAT(camera->WorldToScreenPoint({1, 2, 0}), IsNear(Vec3(100, 50, 10)));
        // The z values are distances in front of the camera, so they must be positive for the
        // perspective camera to give the points back.
        for (const Vec3& point : {Vec3(0, 0, 5), Vec3(17, 80, 30), Vec3(200, 100, 1)}) {
            EXPECT_THAT(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(point)), IsWithin(1e-2f, point));
        }
        camera->node()->SetActive(false);
    }
}

TEST_F(CameraTest, ProjectionsPlaceTheScreenEdges) {
    Camera* orthographic = Make(true);
    // Size 5 shows 10 units from bottom to top, and 20 across a screen twice as wide.
    EXPECT_THAT(orthographic->WorldToScreenPoint({11, 7, 0}), IsNear(Vec3(200, 100, 10)));
    Camera* perspective = Make(false);
    // 90 degrees: at distance 10 the top edge is 10 above.
    EXPECT_THAT(perspective->WorldToScreenPoint({1, 12, 0}), IsNear(Vec3(100, 100, 10)));
    // A turned camera looks along its own forward axis: turned 90 degrees about y it looks along +x.
    perspective->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_THAT(perspective->WorldToScreenPoint({11, 2, -10}), IsNear(Vec3(100, 50, 10)));
}

TEST_F(CameraTest, RaysLeaveFromTheNearPlaneThroughThePoint) {
    Camera* perspective = Make(false);
    const Ray centre = perspective->ScreenPointToRay({100, 50});
    EXPECT_THAT(centre.origin, IsNear(Vec3(1, 2, -10 + perspective->nearClipPlane)));
    EXPECT_THAT(centre.direction, IsNear(Vec3(0, 0, 1)));
    const Ray corner = perspective->ScreenPointToRay({200, 100});
    EXPECT_NEAR(glm::length(corner.direction), 1, 1e-5);
    // Points at different distances along one ray must fall on the same pixel, here the top right
    // corner that the ray was made from.
    for (float distance : {0.f, 5.f, 50.f}) {
        EXPECT_THAT(Vec2(perspective->WorldToScreenPoint(corner.GetPoint(distance))), IsWithin(1e-2f, Vec2(200, 100)));
    }
    Camera* orthographic = Make(true);
    // The bottom left corner lies 10 units left of and 5 below the camera's (1, 2), hence (-9,
    // -3). The ray stays parallel to the view instead of spreading from a point.
    const Ray parallel = orthographic->ScreenPointToRay({0, 0});
    EXPECT_THAT(parallel.origin, IsNear(Vec3(-9, -3, -10 + orthographic->nearClipPlane)));
    EXPECT_THAT(parallel.direction, IsNear(Vec3(0, 0, 1)));
}

TEST_F(CameraTest, ViewportsDepthsAndDegenerateSettingsAreHarmless) {
    Camera* first = Make(true);
    Camera* second = Make(true);
    second->depth = -1;
    EXPECT_THAT(Camera::allCameras(), testing::ElementsAre(second, first));
    first->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(first->pixelRect(), (PixelRect{100, 0, 100, 100}));
    EXPECT_THAT(first->WorldToScreenPoint({1, 2, 0}), IsNear(Vec3(150, 50, 10)));
    // An empty viewport, a zero size and a zero scale would each lead to a division by zero in a
    // plain conversion. The results need not be meaningful, but they must be finite.
    first->rect = {0, 0, 0, 0};
    first->orthographicSize = 0;
    first->transform()->SetLocalScale(Vec3(0));
    EXPECT_TRUE(IsFinite(first->WorldToScreenPoint({1, 2, 0})));
    EXPECT_TRUE(IsFinite(first->ScreenToWorldPoint({0, 0, 1})));
    first->node()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_THAT(Camera::allCameras(), testing::ElementsAre(second));
}

TEST_F(CameraTest, ScreenPointsFallOnRectanglesThroughTheirCamera) {
    Node* panel = Node::CreateRect("Panel");
    RectTransform* rect = panel->rectTransform();
    rect->SetSizeDelta({4, 2});
    rect->SetPosition({1, 2, 5});
    Camera* camera = Make(false);
    Vec2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*rect, {100, 50}, camera, &local));
    EXPECT_THAT(local, IsNear(Vec2(0, 0)));
    EXPECT_TRUE(RectangleContainsScreenPoint(*rect, {100, 50}, camera));
    // At 15 units from the camera 50 pixels span 15 units, so the panel's half width of 2 is under
    // 7 pixels, and x = 10 lies 90 pixels from its centre.
    EXPECT_FALSE(RectangleContainsScreenPoint(*rect, {10, 50}, camera));
    // Without a camera the screen is the world.
    rect->SetPosition({100, 50, 0});
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*rect, {101.5f, 50.5f}, nullptr, &local));
    EXPECT_THAT(local, IsNear(Vec2(1.5f, 0.5f)));
    // Seen edge on, or behind the camera, there is no point.
    rect->SetEulerAngles({0, 90, 0});
    // A marker value: a failed conversion must leave the output as it was.
    local = {7, 7};
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*rect, {100, 50}, nullptr, &local));
    EXPECT_EQ(local, Vec2(7, 7));
    rect->SetEulerAngles({0, 0, 0});
    // The camera stands at z = -10 and looks towards +z, so the ray through the pixel would meet
    // this plane only behind its start.
    rect->SetPosition({1, 2, -20});
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*rect, {100, 50}, camera, &local));
}

}  // namespace
}  // namespace stage
