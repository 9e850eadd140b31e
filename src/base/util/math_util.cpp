/*
 * Computes angles, distances and unit vectors in single precision, with cut-offs that return zero
 * where a direction has no usable length.
 */
#include "base/util/math_util.h"

#include <algorithm>
#include <cmath>

namespace stage {

float MathUtil::Angle(float p1x, float p1y, float p2x, float p2y, float p0x, float p0y) {
    const float ax = p1x - p0x, ay = p1y - p0y;
    const float bx = p2x - p0x, by = p2y - p0y;
    // The squared lengths are multiplied as doubles, since their product could overflow or vanish
    // in a float.
    const double d = std::sqrt(double(ax * ax + ay * ay) * double(bx * bx + by * by));
    if (d < 1e-15) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN. For directions (1, 0) and
    // (0, 1) it is 0, hence 90 degrees.
    const double cosine = std::clamp(double(Dot(ax, ay, bx, by)) / d, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine)) * 57.29578f;
}

float MathUtil::Distance(float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    return std::sqrt(dx * dx + dy * dy);
}

float MathUtil::SqrDistance(const Vec3& pos0, const Vec3& pos1) {
    const Vec3 d = pos1 - pos0;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

float MathUtil::Magnitude(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

void MathUtil::Normalize(float& x, float& y, float& z) {
    const float length = Magnitude(x, y, z);
    if (length > 1e-5f) {
        x /= length, y /= length, z /= length;
    } else {
        x = y = z = 0;
    }
}

Vec3 MathUtil::Normalize(const Vec3& srcPos, const Vec3& dstPos) {
    Vec3 d = dstPos - srcPos;
    Normalize(d.x, d.y, d.z);
    return d;
}

}  // namespace stage
