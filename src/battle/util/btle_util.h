#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/math/vector.h"

namespace stage {

class Actor;
class Transform;

enum class ShapeType : int { Circle = 0, Square = 1, Sector = 2 };

/// The battle's 2D conventions and range tests, seen from the side: the ground is the x-z plane; a node's 2D forward
/// is its right axis and its 2D right its forward axis negated; a 2D offset (x, y, z) is (forward, up, right). The
/// tests ask whether a target circle of `dstRadius` around `dstPos` meets a shape placed at a source, on x and z only.
class BtleUtil {
public:
    static Vec3 Get2DForward(const Transform& trans);
    static Vec3 Get2DRight(const Transform& trans);
    static Vec3 Get2DPosOffset(const Transform& trans, const Vec3& offset);
    /// The same from a position and 2D axes taken earlier.
    static Vec3 Get2DPosOffset(const Vec3& pos, const Vec3& forward2D, const Vec3& right2D, const Vec3& offset);

    /// `Circle`: size1 is the radius; `Square`: size1 the width, size2 the length ahead; `Sector`: size1 the radius,
    /// size2 the full opening in degrees, tested on the target's centre only. Another type is an error line and false.
    static bool IsIn2DShapeRange(Actor& src, ShapeType type, float shapeSize1, float shapeSize2, const Vec3& dstPos,
                                 float dstRadius);
    /// The shape placed at the 2D offset from the actor's transform.
    static bool IsIn2DShapeRange(Actor& src, ShapeType type, float shapeSize1, float shapeSize2, const Vec3& offset,
                                 const Vec3& dstPos, float dstRadius);
    static bool IsIn2DShapeRange(const Transform& src, ShapeType type, float shapeSize1, float shapeSize2,
                                 const Vec3& dstPos, float dstRadius);
    /// How far from the source, on x and z, a target's centre can be and still meet the shape, its radius aside:
    /// not a number for an unknown type.
    static float ShapeReach(ShapeType type, float shapeSize1, float shapeSize2);

    static bool _IsInCircleRange(const Vec3& srcPos, float radius, const Vec3& dstPos, float dstSize);
    /// The exact overlap of the target circle with the rectangle from the source, `height` ahead and `width` / 2 to
    /// each side; the border counts as inside.
    static bool _IsInSquareRange(const Vec3& srcPos, const Vec3& right, const Vec3& forward, float width, float height,
                                 const Vec3& dstPos, float dstSize);
    static bool _IsInSectorRange(const Vec3& srcPos, const Vec3& forward, float radius, float angle, const Vec3& dstPos,
                                 float dstSize);
    static bool IsInRange(float x0, float y0, float x1, float y1, float range);
    /// To the int range: sums and products of table values and attributes saturate instead of overflowing.
    static int Saturate(int64_t value) {
        return static_cast<int>(
            std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    /// (p1 - p0) x (p2 - p0).
    static float _Multiply(float p1x, float p1y, float p2x, float p2y, float p0x, float p0y);

private:
    static bool _InShape(const Vec3& srcPos, const Vec3& right2D, const Vec3& forward2D, ShapeType type,
                         float shapeSize1, float shapeSize2, const Vec3& dstPos, float dstRadius);
};

}  // namespace stage
