#include "platform/scene/transform.h"

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "support/engine_test.h"
#include "support/matchers.h"

namespace stage {
namespace {

using TransformTest = EngineTest;

TEST_F(TransformTest, WorldPlacementComposesParentAndChild) {
    Node* parent = Node::Create("Parent");
    parent->transform()->SetLocalPosition({1, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    Node* child = Node::Create("Child", parent);
    child->transform()->SetLocalPosition({0, 0, 1});

    // Left-handed: turning 90 degrees about y takes forward (z) to right (x).
    EXPECT_THAT(child->transform()->position(), IsNear(Vec3(2, 0, 0)));
    EXPECT_THAT(child->transform()->forward(), IsNear(Vec3(1, 0, 0)));
    EXPECT_THAT(child->transform()->InverseTransformPoint({2, 0, 0}), IsNear(Vec3(0)));

    // The cached matrix follows a move of the parent.
    parent->transform()->SetLocalPosition({5, 0, 0});
    EXPECT_THAT(child->transform()->position(), IsNear(Vec3(6, 0, 0)));
    parent->transform()->SetLocalScale(Vec3(2));
    EXPECT_THAT(child->transform()->position(), IsNear(Vec3(7, 0, 0)));
    EXPECT_THAT(child->transform()->lossyScale(), IsNear(Vec3(2)));
}

TEST_F(TransformTest, EulerAnglesReadBackBetweenZeroAnd360) {
    Node* node = Node::Create("N");
    node->transform()->SetLocalEulerAngles({-30, 400, 10});
    EXPECT_THAT(node->transform()->localEulerAngles(), IsNear(Vec3(330, 40, 10)));
    node->transform()->SetEulerAngles({0, 0, 90});
    EXPECT_THAT(node->transform()->up(), IsNear(Vec3(-1, 0, 0)));
}

TEST_F(TransformTest, WorldSettersWorkThroughTheParent) {
    Node* parent = Node::Create("Parent");
    parent->transform()->SetPosition({0, 10, 0});
    parent->transform()->SetEulerAngles({0, 180, 0});
    Node* child = Node::Create("Child", parent);
    child->transform()->SetPosition({1, 10, 0});
    EXPECT_THAT(child->transform()->localPosition(), IsNear(Vec3(-1, 0, 0)));
    child->transform()->SetRotation(Quat(1, 0, 0, 0));
    EXPECT_THAT(child->transform()->localEulerAngles(), IsNear(Vec3(0, 180, 0)));
    child->transform()->Translate({0, 0, 1});
    EXPECT_THAT(child->transform()->position(), IsNear(Vec3(1, 10, 1)));
    child->transform()->Rotate(AXIS_UP, 90);
    EXPECT_THAT(child->transform()->forward(), IsNear(Vec3(1, 0, 0)));
    child->transform()->Rotate(AXIS_RIGHT, 90, true);
    EXPECT_THAT(child->transform()->forward(), IsNear(Vec3(1, 0, 0)));
    EXPECT_THAT(child->transform()->up(), IsNear(Vec3(0, 0, 1)));
}

class RectTransformTest : public EngineTest {
protected:
    RectTransformTest() {
        canvas = Node::CreateRect("Canvas")->rectTransform();
        canvas->SetSizeDelta({800, 600});
        canvas->SetPivot({0.5f, 0.5f});
    }
    RectTransform* Child() { return Node::CreateRect("Child", canvas->node())->rectTransform(); }

    RectTransform* canvas;
};

TEST_F(RectTransformTest, AnchorsPlaceTheRectangleInItsParent) {
    RectTransform* rect = Child();
    // Stretched over the parent, 10 in from every side.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({10, 10});
    rect->SetOffsetMax({-10, -10});
    EXPECT_THAT(rect->rect(), IsNear(Rect{-390, -290, 780, 580}));
    EXPECT_THAT(rect->sizeDelta(), IsNear(Vec2(-20, -20)));
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(0)));

    // Pinned to the top right corner, pivot there too.
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({100, 50});
    rect->SetAnchoredPosition({-5, -5});
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(395, 295, 0)));
    EXPECT_THAT(rect->offsetMin(), IsNear(Vec2(-105, -55)));
    EXPECT_THAT(rect->offsetMax(), IsNear(Vec2(-5, -5)));
    const auto corners = rect->GetWorldCorners();
    EXPECT_THAT(corners[0], IsNear(Vec3(295, 245, 0)));
    EXPECT_THAT(corners[2], IsNear(Vec3(395, 295, 0)));
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize) {
    RectTransform* rect = Child();
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({0, 40});
    rect->SetAnchoredPosition3D({0, 0, 7});
    EXPECT_THAT(rect->rect().size(), IsNear(Vec2(400, 40)));
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(-200, 0, 7)));

    canvas->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
    EXPECT_THAT(rect->rect().size(), IsNear(Vec2(500, 40)));
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(-250, 0, 7)));
    EXPECT_THAT(rect->anchoredPosition3D(), IsNear(Vec3(0, 0, 7)));

    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 60);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_THAT(rect->sizeDelta(), IsNear(Vec2(-400, 60)));
}

TEST_F(RectTransformTest, SettingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform* rect = Child();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetLocalPosition({0, 0, 3});
    EXPECT_THAT(rect->anchoredPosition(), IsNear(Vec2(400, 300)));
    rect->SetPosition({10, 20, 3});
    EXPECT_THAT(rect->anchoredPosition(), IsNear(Vec2(410, 320)));
}

TEST_F(RectTransformTest, APlainTransformBecomesARectangleKeepingItsPlace) {
    Node* node = Node::Create("Plain", canvas->node());
    node->transform()->SetLocalPosition({5, 6, 7});
    Ref<Transform> old = node->transform();
    RectTransform* rect = node->AddRectTransform();
    EXPECT_FALSE(old);
    EXPECT_EQ(node->transform(), rect);
    EXPECT_EQ(node->AddRectTransform(), rect);
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(5, 6, 7)));
    EXPECT_THAT(rect->anchoredPosition(), IsNear(Vec2(5, 6)));
}

}  // namespace
}  // namespace stage
