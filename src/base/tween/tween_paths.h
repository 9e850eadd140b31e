#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace stage {

class Transform;

/// A chain of cubic bezier segments, four points each (start, two controls, end), run through at even ratios per
/// segment. With `orientToPath` a node placed on it also faces along it.
class KnBezierPath {
public:
    /// Needs a multiple of four points, at least four; fewer leave the path empty, at the origin.
    explicit KnBezierPath(std::vector<Vec3> points);

    bool orientToPath = false;
    /// Placing in 2D turns the node about z only.
    bool orientToPath2d = false;

    Vec3 point(float ratio) const;
    /// Puts the node at the point of `ratio`, in world or local space, facing along the path.
    void place(Transform& node, float ratio, bool local) const;
    void place2d(Transform& node, float ratio, bool local) const;

private:
    std::vector<Vec3> _points;
};

/// A uniform Catmull-Rom spline through its points; the first and last points are control points only.
class KnSpline {
public:
    /// Needs at least four points; fewer give the first point, or the origin.
    explicit KnSpline(std::vector<Vec3> points);

    bool orientToPath = false;
    bool orientToPath2d = false;

    Vec3 point(float ratio) const;
    void place(Transform& node, float ratio, bool local) const;
    void place2d(Transform& node, float ratio, bool local) const;

private:
    std::vector<Vec3> _points;
};

/// A rectangle of immediate-mode GUI drawing that tweens move, scale, fade and turn.
struct KnRect {
    Vec4 rect{0};  // x, y, width, height
    Vec2 margin{0};
    float alpha = 1;
    float rotation = 0;
    bool rotateEnabled = false;
    bool rotateFinished = false;
    /// Readies the rectangle to be turned about its centre.
    void PrepareForRotation() { rotateFinished = false; }
};

}  // namespace stage
