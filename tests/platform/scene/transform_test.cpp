/*
 * Checks how a placement set on one node comes back through world getters, and how anchors,
 * offsets and pivot turn into a rectangle's size and place. The plain tests build a parent and a
 * child, then read the child after each change to either. The rectangle tests hang their nodes
 * under a shared 800 by 600 canvas whose pivot is its centre, so expected positions are measured
 * from the canvas's middle. Within a test the steps build on each other, so an expected value
 * depends on the setters that ran before it.
 */
#include "platform/scene/transform.h"

#include <functional>

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "support/engine_test.h"
#include "support/matchers.h"

namespace stage {
namespace {

using TransformTest = EngineTest;

// The parent's turn carries the child's local (0, 0, 1) to (1, 0, 0); added to the parent's (1, 0,
// 0) this gives (2, 0, 0).
TEST_F(TransformTest, WorldPlacementComposesParentAndChild) {
    Node* parent = Node::Create("Parent");
    parent->transform()->SetLocalPosition({1, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    Node* child = Node::Create("Child", parent);
    child->transform()->SetLocalPosition({0, 0, 1});

    // Left-handed: turning 90 degrees about y takes forward (z) to right (x).
    EXPECT_THAT(child->transform()->position(), IsNear(Vec3(2, 0, 0)));
    EXPECT_THAT(child->transform()->forward(), IsNear(Vec3(1, 0, 0)));
    // The child's own world position must map back to its local origin.
    EXPECT_THAT(child->transform()->InverseTransformPoint({2, 0, 0}), IsNear(Vec3(0)));

    // The cached matrix follows a move of the parent.
    parent->transform()->SetLocalPosition({5, 0, 0});
    // The child was read before this move, so a stale matrix would still answer 2 here instead of
    // 5 + 1 = 6.
    EXPECT_THAT(child->transform()->position(), IsNear(Vec3(6, 0, 0)));
    // Scale stretches the child's offset but not the parent's own position: 5 + 2 * 1 = 7.
    parent->transform()->SetLocalScale(Vec3(2));
    EXPECT_THAT(child->transform()->position(), IsNear(Vec3(7, 0, 0)));
    EXPECT_THAT(child->transform()->lossyScale(), IsNear(Vec3(2)));
}

// Angles are read back wrapped into one turn: -30 becomes 330 and 400 becomes 40, while 10 stays.
TEST_F(TransformTest, EulerAnglesReadBackBetweenZeroAnd360) {
    Node* node = Node::Create("N");
    node->transform()->SetLocalEulerAngles({-30, 400, 10});
    EXPECT_THAT(node->transform()->localEulerAngles(), IsNear(Vec3(330, 40, 10)));
    node->transform()->SetEulerAngles({0, 0, 90});
    // A quarter turn about z takes up (y) to negative x.
    EXPECT_THAT(node->transform()->up(), IsNear(Vec3(-1, 0, 0)));
}

// World values are converted into the parent's space before they are stored. The child is 1 to the
// right of the parent in the world, and the parent's half turn makes that -1 locally.
TEST_F(TransformTest, WorldSettersWorkThroughTheParent) {
    Node* parent = Node::Create("Parent");
    parent->transform()->SetPosition({0, 10, 0});
    parent->transform()->SetEulerAngles({0, 180, 0});
    Node* child = Node::Create("Child", parent);
    child->transform()->SetPosition({1, 10, 0});
    EXPECT_THAT(child->transform()->localPosition(), IsNear(Vec3(-1, 0, 0)));
    // Quat takes w first, so this is the identity. To face straight ahead in the world, the child
    // must undo the parent's half turn, hence 180 locally.
    child->transform()->SetRotation(Quat(1, 0, 0, 0));
    EXPECT_THAT(child->transform()->localEulerAngles(), IsNear(Vec3(0, 180, 0)));
    // The child's world rotation is the identity here, so the step goes to z + 1; counted in the
    // parent's axes it would go to z - 1.
    child->transform()->Translate({0, 0, 1});
    EXPECT_THAT(child->transform()->position(), IsNear(Vec3(1, 10, 1)));
    child->transform()->Rotate(AXIS_UP, 90);
    EXPECT_THAT(child->transform()->forward(), IsNear(Vec3(1, 0, 0)));
    // With true the turn is about the world's x axis. The child already faces along x, so forward
    // stays and up swings from y to z. About the child's own right axis, forward would have tipped
    // away from x.
    child->transform()->Rotate(AXIS_RIGHT, 90, true);
    EXPECT_THAT(child->transform()->forward(), IsNear(Vec3(1, 0, 0)));
    EXPECT_THAT(child->transform()->up(), IsNear(Vec3(0, 0, 1)));
}

// Gives each test a root canvas that spans -400 to 400 across and -300 to 300 up in its own space.
// The numbers expected below follow from that span.
class RectTransformTest : public EngineTest {
protected:
    RectTransformTest() {
        canvas = Node::CreateRect("Canvas")->rectTransform();
        canvas->SetSizeDelta({800, 600});
        canvas->SetPivot({0.5f, 0.5f});
    }
    // Adds a new rectangle under the canvas on each call. A fresh one has its anchors and pivot in
    // the middle, which some tests rely on without setting them.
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
    // The width is 800 - 10 - 10 = 780 and the height 600 - 20 = 580. The rectangle is given
    // relative to its pivot, so a centred pivot puts its lower left corner at minus half of each.
    EXPECT_THAT(rect->rect(), IsNear(Rect{-390, -290, 780, 580}));
    // The size delta is the size beyond the anchors' span, so a rectangle smaller than that span
    // has a negative one: 780 - 800 = -20.
    EXPECT_THAT(rect->sizeDelta(), IsNear(Vec2(-20, -20)));
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(0)));

    // Pinned to the top right corner, pivot there too.
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({100, 50});
    rect->SetAnchoredPosition({-5, -5});
    // The corner is at (400, 300) from the canvas's middle, and the anchored position takes 5 off
    // each.
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(395, 295, 0)));
    // The offsets run from the anchors to the rectangle's corners. With the pivot at the top
    // right, the lower left is a full size further back: -5 - 100 = -105 and -5 - 50 = -55.
    EXPECT_THAT(rect->offsetMin(), IsNear(Vec2(-105, -55)));
    EXPECT_THAT(rect->offsetMax(), IsNear(Vec2(-5, -5)));
    // Index 0 is the lower left corner and index 2 the upper right.
    const auto corners = rect->GetWorldCorners();
    EXPECT_THAT(corners[0], IsNear(Vec3(295, 245, 0)));
    EXPECT_THAT(corners[2], IsNear(Vec3(395, 295, 0)));
}

// Anchors at 0 and 0.5 span the left half of the canvas, so the width follows the canvas while the
// height is fixed by the size delta.
TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize) {
    RectTransform* rect = Child();
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({0, 40});
    rect->SetAnchoredPosition3D({0, 0, 7});
    EXPECT_THAT(rect->rect().size(), IsNear(Vec2(400, 40)));
    // The anchors span x from -400 to 0, whose middle is -200. The depth of 7 passes through
    // unchanged.
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(-200, 0, 7)));

    // At a width of 1000 the left half is 500 wide with its middle at -250; the anchored position
    // itself must not change.
    canvas->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
    EXPECT_THAT(rect->rect().size(), IsNear(Vec2(500, 40)));
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(-250, 0, 7)));
    EXPECT_THAT(rect->anchoredPosition3D(), IsNear(Vec3(0, 0, 7)));

    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 60);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    // The wanted size is reached through the size delta alone: 100 - 500 = -400 across. The
    // vertical anchors coincide, so there the delta is the size itself.
    EXPECT_THAT(rect->sizeDelta(), IsNear(Vec2(-400, 60)));
}

TEST_F(RectTransformTest, AKeptRectangleFollowsEveryChangeAboveIt) {
    // A grandchild stretched over a child stretched over the canvas: its size is the canvas's, and a move counts from
    // its parent's lower left corner.
    RectTransform* middle = Child();
    middle->SetAnchorMin({0, 0});
    middle->SetAnchorMax({1, 1});
    middle->SetSizeDelta({0, 0});
    RectTransform* rect = Node::CreateRect("Grandchild", middle->node())->rectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    RectTransform* other = Node::CreateRect("Other")->rectTransform();
    other->SetSizeDelta({10, 20});
    struct Case {
        const char* change;
        std::function<void()> make;
        Vec2 size;
    };
    // The cases run in order and each starts from the state the one before left, so they can't be
    // reordered. For example, the fourth leaves the middle with size delta (-100, -250); under the
    // 10 by 20 parent that gives 10 * 0.5 - 100 = -95 and 20 - 250 = -230. Negative sizes are
    // passed on, not clamped.
    const Case cases[] = {
        {"the canvas's size",
         [&] {
             canvas->SetSizeDelta({400, 300});
         },
         {400, 300}},
        {"the middle's anchors",
         [&] {
             middle->SetAnchorMax({0.5f, 1});
         },
         {200, 300}},
        {"the middle's offsets",
         [&] {
             middle->SetOffsetMax({-100, -100});
         },
         {100, 200}},
        {"the middle's size along an axis",
         [&] { middle->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50); },
         {100, 50}},
        {"the middle's parent", [&] { middle->node()->SetParent(other->node(), false); }, {-95, -230}},
        {"its own parent", [&] { rect->node()->SetParent(other->node(), false); }, {10, 20}},
        {"its own size",
         [&] {
             // Stretched anchors add the delta to the parent's 10 by 20, which gives 15 by 25.
             rect->SetSizeDelta({5, 5});
         },
         {15, 25}},
    };
    for (const Case& test : cases) {
        test.make();
        EXPECT_THAT(rect->rect().size(), IsNear(test.size)) << test.change;
        // The anchored position counts from the parent's rectangle as it is now.
        rect->SetAnchoredPosition({1, 2});
        // The parent is looked up anew each round because two of the cases reparent a node. With
        // stretched anchors and a centred pivot, the point counted from is the middle of the
        // parent's rectangle.
        const Rect above = rect->node()->parent()->rectTransform()->rect();
        EXPECT_THAT(Vec2(rect->localPosition()), IsNear(above.min() + above.size() * 0.5f + Vec2(1, 2))) << test.change;
    }
}

// The point that a move counts from is kept, and follows its own anchors and pivot and its parent's size.
TEST_F(RectTransformTest, AMoveCountsFromTheAnchorsAsTheyAreAtTheMove) {
    RectTransform* rect = Child();
    rect->SetAnchoredPosition({1, 2});
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(1, 2, 0)));
    // With both anchors in the lower left corner, the count starts at (-400, -300), so (1, 2)
    // lands on (-399, -298).
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetAnchoredPosition({1, 2});
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(-399, -298, 0)));
    rect->SetAnchorMax({1, 1});  // stretched: the pivot picks the point
    // Pivot (1, 0) picks the lower right of the stretched span, which is (400, -300).
    rect->SetPivot({1, 0});
    rect->SetAnchoredPosition({1, 2});
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(401, -298, 0)));
    // The same pivot point is now at (100, -50), so the same anchored position gives (101, -48).
    canvas->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition({1, 2});
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(101, -48, 0)));
}

TEST_F(RectTransformTest, SettingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform* rect = Child();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    // The canvas's middle is (400, 300) away from its lower left corner, where the anchors are.
    rect->SetLocalPosition({0, 0, 3});
    EXPECT_THAT(rect->anchoredPosition(), IsNear(Vec2(400, 300)));
    rect->SetPosition({10, 20, 3});
    EXPECT_THAT(rect->anchoredPosition(), IsNear(Vec2(410, 320)));
}

TEST_F(RectTransformTest, APlainTransformBecomesARectangleKeepingItsPlace) {
    Node* node = Node::Create("Plain", canvas->node());
    node->transform()->SetLocalPosition({5, 6, 7});
    // The reference is taken before the change so that it can show the old transform is gone: it
    // must turn false by itself.
    Ref<Transform> old = node->transform();
    RectTransform* rect = node->AddRectTransform();
    EXPECT_FALSE(old);
    EXPECT_EQ(node->transform(), rect);
    // A second call hands back the existing rectangle and makes no new one.
    EXPECT_EQ(node->AddRectTransform(), rect);
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(5, 6, 7)));
    // The default anchors sit in the canvas's middle, so the anchored position equals the local x
    // and y.
    EXPECT_THAT(rect->anchoredPosition(), IsNear(Vec2(5, 6)));
}

}  // namespace
}  // namespace stage
