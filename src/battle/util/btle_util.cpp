#include "battle/util/btle_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/util/log.h"
#include "battle/actor/actor.h"
#include "platform/scene/transform.h"

namespace stage {

namespace {

constexpr float RAD_TO_DEG = 57.29578f;

// The engine's angle between two vectors, in degrees; 0 when either is zero.
float VectorAngle(const Vec3& from, const Vec3& to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0;
    return std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * RAD_TO_DEG;
}

}  // namespace

Vec3 BtleUtil::Get2DForward(const Transform& trans) {
    return trans.right();
}

Vec3 BtleUtil::Get2DRight(const Transform& trans) {
    return -trans.forward();
}

Vec3 BtleUtil::Get2DPosOffset(const Transform& trans, const Vec3& offset) {
    // Without an offset the axes are not needed.
    if (offset == Vec3(0)) return trans.position();
    return Get2DPosOffset(trans.position(), Get2DForward(trans), Get2DRight(trans), offset);
}

Vec3 BtleUtil::Get2DPosOffset(const Vec3& pos, const Vec3& forward2D, const Vec3& right2D, const Vec3& offset) {
    if (offset == Vec3(0)) return pos;
    return {pos.x + right2D.x * offset.z + forward2D.x * offset.x, pos.y + offset.y,
            pos.z + right2D.z * offset.z + forward2D.z * offset.x};
}

bool BtleUtil::IsIn2DShapeRange(Actor& src, ShapeType type, float shapeSize1, float shapeSize2, const Vec3& dstPos,
                                float dstRadius) {
    const Transform* trans = src.transform();
    if (!trans) return false;
    // A circle needs no axes, and working them out is the dearest part of a target scan.
    if (type == ShapeType::Circle) return _IsInCircleRange(src.position(), shapeSize1, dstPos, dstRadius);
    return _InShape(src.position(), Get2DRight(*trans), Get2DForward(*trans), type, shapeSize1, shapeSize2, dstPos,
                    dstRadius);
}

bool BtleUtil::IsIn2DShapeRange(Actor& src, ShapeType type, float shapeSize1, float shapeSize2, const Vec3& offset,
                                const Vec3& dstPos, float dstRadius) {
    // Without an offset a circle needs only the actor's own position.
    if (type == ShapeType::Circle && offset == Vec3(0)) {
        return src.transform() && _IsInCircleRange(src.position(), shapeSize1, dstPos, dstRadius);
    }
    const Transform* trans = src.transform();
    if (!trans) return false;
    if (type == ShapeType::Circle) {
        return _IsInCircleRange(Get2DPosOffset(*trans, offset), shapeSize1, dstPos, dstRadius);
    }
    return _InShape(Get2DPosOffset(*trans, offset), Get2DRight(*trans), Get2DForward(*trans), type, shapeSize1,
                    shapeSize2, dstPos, dstRadius);
}

bool BtleUtil::IsIn2DShapeRange(const Transform& src, ShapeType type, float shapeSize1, float shapeSize2,
                                const Vec3& dstPos, float dstRadius) {
    if (type == ShapeType::Circle) return _IsInCircleRange(src.position(), shapeSize1, dstPos, dstRadius);
    return _InShape(src.position(), Get2DRight(src), Get2DForward(src), type, shapeSize1, shapeSize2, dstPos,
                    dstRadius);
}

float BtleUtil::ShapeReach(ShapeType type, float shapeSize1, float shapeSize2) {
    switch (type) {
        case ShapeType::Circle:
        case ShapeType::Sector:
            return std::fabs(shapeSize1);
        case ShapeType::Square:
            return std::hypot(shapeSize1 / 2, shapeSize2);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

bool BtleUtil::_InShape(const Vec3& srcPos, const Vec3& right2D, const Vec3& forward2D, ShapeType type,
                        float shapeSize1, float shapeSize2, const Vec3& dstPos, float dstRadius) {
    switch (type) {
        case ShapeType::Circle:
            return _IsInCircleRange(srcPos, shapeSize1, dstPos, dstRadius);
        case ShapeType::Square:
            return _IsInSquareRange(srcPos, right2D, forward2D, shapeSize1, shapeSize2, dstPos, dstRadius);
        case ShapeType::Sector:
            return _IsInSectorRange(srcPos, forward2D, shapeSize1, shapeSize2, dstPos, dstRadius);
    }
    Log::Err<Actor>("Unknow collect type = {0}", static_cast<int>(type));
    return false;
}

bool BtleUtil::_IsInCircleRange(const Vec3& srcPos, float radius, const Vec3& dstPos, float dstSize) {
    return IsInRange(srcPos.x, srcPos.z, dstPos.x, dstPos.z, radius + dstSize);
}

bool BtleUtil::_IsInSquareRange(const Vec3& srcPos, const Vec3& right, const Vec3& forward, float width, float height,
                                const Vec3& dstPos, float dstSize) {
    // The centre first, by the signs of its cross products with the four edges: the border counts as inside, and a
    // target of no size needs nothing more.
    const glm::vec2 src(srcPos.x, srcPos.z);
    const glm::vec2 r(right.x, right.z);
    const glm::vec2 f(forward.x, forward.z);
    const glm::vec2 a = src + r * (width / 2);
    const glm::vec2 b = a + f * height;
    const glm::vec2 c = src - r * (width / 2);
    const glm::vec2 d = c + f * height;
    const float px = dstPos.x;
    const float pz = dstPos.z;
    const float far = _Multiply(px, pz, d.x, d.y, b.x, b.y);
    const float near = _Multiply(px, pz, c.x, c.y, a.x, a.y);
    const float left = _Multiply(px, pz, c.x, c.y, d.x, d.y);
    const float rightSide = _Multiply(px, pz, a.x, a.y, b.x, b.y);
    // A rectangle without area has every product 0: only the nearest-point test below can tell for it.
    const bool hasArea = std::fabs(width * height * (r.x * f.y - r.y * f.x)) > 0;
    if (hasArea && far * near <= 0 && left * rightSide <= 0) return true;
    if (!(dstSize > 0)) return false;
    // Outside: the point of the rectangle nearest the target's centre, along its two axes, each clamped to the
    // rectangle's extent; the target meets the rectangle when that point is within its radius.
    const glm::vec2 p(dstPos.x - srcPos.x, dstPos.z - srcPos.z);
    const float rr = glm::dot(r, r);
    const float ff = glm::dot(f, f);
    // A negative length reaches behind the source, a negative width as far as its size: the bounds are ordered.
    const float halfWidth = std::fabs(width) / 2;
    const float along = ff > 0 ? std::clamp(glm::dot(p, f) / ff, std::min(height, 0.0f), std::max(height, 0.0f)) : 0.0f;
    const float side = rr > 0 ? std::clamp(glm::dot(p, r) / rr, -halfWidth, halfWidth) : 0.0f;
    const glm::vec2 gap = p - (f * along + r * side);
    return glm::dot(gap, gap) <= dstSize * dstSize;
}

bool BtleUtil::_IsInSectorRange(const Vec3& srcPos, const Vec3& forward, float radius, float angle, const Vec3& dstPos,
                                float dstSize) {
    if (!_IsInCircleRange(srcPos, radius, dstPos, dstSize)) return false;
    Vec3 d(dstPos.x - srcPos.x, 0, dstPos.z - srcPos.z);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    d = length > 0 ? d / length : Vec3(0);
    // Only the target's centre is tested against the opening.
    return VectorAngle(forward, d) <= angle / 2;
}

bool BtleUtil::IsInRange(float x0, float y0, float x1, float y1, float range) {
    const float dx = x0 - x1;
    const float dy = y0 - y1;
    return dx * dx + dy * dy <= range * range;
}

float BtleUtil::_Multiply(float p1x, float p1y, float p2x, float p2y, float p0x, float p0y) {
    return (p1x - p0x) * (p2y - p0y) - (p2x - p0x) * (p1y - p0y);
}

}  // namespace stage
