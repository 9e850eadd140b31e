#pragma once

#include "platform/math/vector.h"

namespace stage {

/// Single-precision geometry for movement, targeting and projectiles.
class MathUtil {
public:
    /// Degrees, 0 to 180, at p0 between the directions to p1 and to p2; 0 when either direction has no length.
    static float Angle(float p1x, float p1y, float p2x, float p2y, float p0x, float p0y);
    static float Dot(float fx, float fy, float tx, float ty) { return fx * tx + fy * ty; }
    static float Distance(float x0, float y0, float x1, float y1);
    static float Distance(const Vec3& pos0, const Vec3& pos1) { return Magnitude(pos1 - pos0); }
    static float SqrDistance(const Vec3& pos0, const Vec3& pos1);
    static float Magnitude(float x, float y, float z);
    static float Magnitude(const Vec3& v) { return Magnitude(v.x, v.y, v.z); }
    /// To length 1 in place; a vector of length 1e-5 or less becomes zero.
    static void Normalize(float& x, float& y, float& z);
    /// The unit vector from `srcPos` to `dstPos`; zero when they are 1e-5 apart or less.
    static Vec3 Normalize(const Vec3& srcPos, const Vec3& dstPos);
    static void Normalize(const Vec3& srcPos, const Vec3& dstPos, Vec3& normal) { normal = Normalize(srcPos, dstPos); }
};

}  // namespace stage
