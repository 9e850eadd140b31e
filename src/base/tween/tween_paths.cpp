/*
 * Turns a ratio from 0 to 1 into a position on a chain of Bezier curves or a Catmull-Rom spline,
 * and moves and turns scene nodes along either. Both classes clamp the ratio and scale it to a
 * piece and a place within it. Their place methods share one template, which samples the curve
 * twice to find its direction.
 */
#include "base/tween/tween_paths.h"

#include <algorithm>
#include <cmath>

#include "platform/math/rotation.h"
#include "platform/scene/transform.h"

namespace stage {
namespace {

constexpr float LOOK_AHEAD = 0.001f;

void Put(Transform& node, const Vec3& at, bool local) {
    if (local)
        node.SetLocalPosition(at);
    else
        node.SetPosition(at);
}

// Places `node` at `ratio` on a curve and turns it to face where the curve goes next.
template <class Curve>
void PlaceOn(const Curve& curve, Transform& node, float ratio, bool local, bool flat) {
    const Vec3 at = curve.point(ratio);
    const Vec3 ahead = curve.point(std::min(ratio + LOOK_AHEAD, 1.f));
    Put(node, at, local);
    const Vec3 along = ahead - at;
    // At ratio 1 both samples coincide. The node has been moved already and keeps its last
    // rotation, since a zero vector cannot be normalized.
    if (glm::length(along) <= 0) return;
    // The flat case ignores z: a direction of (0, 1, 0) gives 90 degrees.
    const Quat facing = flat ? AboutAxis(AXIS_FORWARD, glm::degrees(std::atan2(along.y, along.x)))
                             : RotationFacing(glm::normalize(along));
    if (local)
        node.SetLocalRotation(facing);
    else
        node.SetRotation(facing);
}

}  // namespace

KnBezierPath::KnBezierPath(std::vector<Vec3> points) : _points(std::move(points)) {
    // point reads four entries for each segment, so a list of six would run past its end.
    if (_points.size() < 4 || _points.size() % 4 != 0) _points.clear();
}

Vec3 KnBezierPath::point(float ratio) const {
    if (_points.empty()) return Vec3(0);
    const int segments = static_cast<int>(_points.size() / 4);
    const float scaled = std::clamp(ratio, 0.f, 1.f) * static_cast<float>(segments);
    // With 8 points, ratio 1 scales to 2; the cap picks segment 1 with t at 1, its end point, not
    // a third segment.
    const int segment = std::min(static_cast<int>(scaled), segments - 1);
    const float t = scaled - static_cast<float>(segment), u = 1 - t;
    const Vec3* p = &_points[static_cast<size_t>(segment) * 4];
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

void KnBezierPath::place(Transform& node, float ratio, bool local) const {
    PlaceOn(*this, node, ratio, local, false);
}
void KnBezierPath::place2d(Transform& node, float ratio, bool local) const {
    PlaceOn(*this, node, ratio, local, true);
}

KnSpline::KnSpline(std::vector<Vec3> points) : _points(std::move(points)) {}

Vec3 KnSpline::point(float ratio) const {
    if (_points.size() < 4) return _points.empty() ? Vec3(0) : _points.front();
    const int sections = static_cast<int>(_points.size()) - 3;
    const float scaled = std::clamp(ratio, 0.f, 1.f) * static_cast<float>(sections);
    // Six points make 3 sections: ratio 0.5 scales to 1.5, so section 1 at t 0.5, halfway between
    // points 2 and 3.
    const int section = std::min(static_cast<int>(scaled), sections - 1);
    const float t = scaled - static_cast<float>(section);
    const Vec3 &a = _points[section], &b = _points[section + 1], &c = _points[section + 2], &d = _points[section + 3];
    // Gives b at t 0 and c at t 1, so neighbouring sections meet without a jump.
    return 0.5f * ((-a + 3.f * b - 3.f * c + d) * (t * t * t) + (2.f * a - 5.f * b + 4.f * c - d) * (t * t) +
                   (-a + c) * t + 2.f * b);
}

void KnSpline::place(Transform& node, float ratio, bool local) const {
    PlaceOn(*this, node, ratio, local, false);
}
void KnSpline::place2d(Transform& node, float ratio, bool local) const {
    PlaceOn(*this, node, ratio, local, true);
}

}  // namespace stage
