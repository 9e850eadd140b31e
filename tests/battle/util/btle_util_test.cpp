#include "battle/util/btle_util.h"

#include <gmock/gmock.h>

#include "platform/scene/node.h"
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

}  // namespace
}  // namespace stage
