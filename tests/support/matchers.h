/*
 * Compares and prints vectors, colours and rectangles by way of one form: Components widens each
 * to a Vec4, with zeros for the axes it lacks, and both the matcher and the printers build on
 * that.
 */
#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

namespace glm {

// Stands in glm because GoogleTest finds PrintTo through the namespace of the argument's type. A
// vector of 1, 2, 3 prints as (1, 2, 3).
template <int N, class T>
void PrintTo(const vec<N, T>& vector, std::ostream* out) {
    for (int axis = 0; axis < N; ++axis) *out << (axis ? ", " : "(") << vector[axis];
    *out << ")";
}

}  // namespace glm

namespace stage {

inline Vec4 Components(const Vec2& vector) {
    return {vector, 0, 0};
}
inline Vec4 Components(const Vec3& vector) {
    return {vector, 0};
}
inline Vec4 Components(const Vec4& vector) {
    return vector;
}
inline Vec4 Components(const Color& color) {
    return {color.r, color.g, color.b, color.a};
}
inline Vec4 Components(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

inline void PrintTo(const Color& color, std::ostream* out) {
    glm::PrintTo(Components(color), out);
}
inline void PrintTo(const Rect& rect, std::ostream* out) {
    glm::PrintTo(Components(rect), out);
}

/// For vectors, colours and rectangles: EXPECT_THAT(node->position(), IsNear(Vec3(1, 2, 3))).
MATCHER_P2(IsWithin, tolerance, expected, "is near " + testing::PrintToString(expected)) {
    // The tolerance bounds the distance over all components together: at 0.001, two axes that are
    // each off by 0.0008 give about 0.00113 and do not match.
    return glm::distance(Components(arg), Components(expected)) <= tolerance;
}

template <class T>
auto IsNear(const T& expected) {
    return IsWithin(1e-3f, expected);
}

}  // namespace stage
