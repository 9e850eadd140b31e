#include "battle/util/btle_util.h"

#include <gmock/gmock.h>

#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "support/engine_test.h"

namespace stage {
namespace {

class BtleUtilTest : public EngineTest {};

// A source at the origin facing +x (its 2D forward), a target of radius 0.25 on the ground plane. Rectangles run
// `size2` ahead and `size1` wide; a negative length runs behind, a negative width is as wide as its size.
TEST_F(BtleUtilTest, RectanglesOfEitherSignMeetTheTargetsTheyCover) {
    Node* node = Node::Create("Source");
    const Transform& source = *node->transform();
    struct Case {
        float width, length, x, z;
        bool inside;
    };
    const Case cases[] = {
        {2, 4, 3.9f, 0, true},  {2, 4, 4.3f, 0, false},   {2, 4, 2, 1.2f, true},   {2, 4, 2, 1.3f, false},
        {2, 4, -0.2f, 0, true}, {2, 4, -0.3f, 0, false},  {2, -4, -3.9f, 0, true}, {2, -4, 1, 0, false},
        {-2, 4, 2, 1.2f, true}, {-2, 4, 2, -1.3f, false}, {-2, -4, -2, 1, true},   {0, 0, 0.2f, 0, true},
        {0, 0, 3, 0, false},    {0, 4, 2, 0.3f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BtleUtil::IsIn2DShapeRange(source, ShapeType::Square, c.width, c.length, Vec3(c.x, 0, c.z), 0.25f),
                  c.inside)
            << c.width << " x " << c.length << " at (" << c.x << ", " << c.z << ")";
        if (c.inside) {
            EXPECT_LE(std::hypot(c.x, c.z), BtleUtil::ShapeReach(ShapeType::Square, c.width, c.length) + 0.25f);
        }
    }
}

// The centre's own test comes first: a point target inside a turned rectangle is inside whatever the rounding of the
// turned axes, and one on the border of an unturned one is inside too.
TEST_F(BtleUtilTest, PointTargetsInsideATurnedRectangleOrOnItsBorderAreInside) {
    Node* node = Node::Create("Source");
    Transform& source = *node->transform();
    for (float yaw : {0.0f, 17.0f, 33.3f, 45.0f, 90.0f, 123.4f, 200.0f, 271.0f}) {
        source.SetLocalEulerAngles(Vec3(0, yaw, 0));
        const Vec3 forward = BtleUtil::Get2DForward(source);
        const Vec3 right = BtleUtil::Get2DRight(source);
        for (float along : {0.01f, 0.5f, 1.7f, 2.99f}) {
            for (float side : {-0.99f, -0.3f, 0.0f, 0.6f, 0.99f}) {
                const Vec3 inside = forward * along + right * side;
                EXPECT_TRUE(BtleUtil::IsIn2DShapeRange(source, ShapeType::Square, 2, 3, inside, 0))
                    << "yaw " << yaw << ", " << along << " ahead, " << side << " aside";
            }
        }
        EXPECT_FALSE(BtleUtil::IsIn2DShapeRange(source, ShapeType::Square, 2, 3, forward * 3.1f, 0)) << yaw;
        EXPECT_FALSE(BtleUtil::IsIn2DShapeRange(source, ShapeType::Square, 2, 3, right * 1.1f, 0)) << yaw;
    }
    source.SetLocalEulerAngles(Vec3(0));
    for (const Vec3& border : {Vec3(0, 0, 0), Vec3(3, 0, 1), Vec3(3, 0, -1), Vec3(1.5f, 0, 1), Vec3(0, 0, -0.5f)}) {
        EXPECT_TRUE(BtleUtil::IsIn2DShapeRange(source, ShapeType::Square, 2, 3, border, 0))
            << border.x << ", " << border.z;
    }
}

}  // namespace
}  // namespace stage
