/*
 * Converts between Euler degrees and quaternions, and builds rotations from axes and directions.
 * ToEuler reads the matrix elements that FromEuler's y * x * z order produces, so the two must
 * change together. The builders normalise their input first and test for a zero vector where no
 * axis can be had.
 */
#include "platform/math/rotation.h"

namespace stage {
namespace {

float WrapDegrees(double radians) {
    // Rounding noise just below zero must read back as 0, not as 359.99.
    constexpr double NOISE = 1e-3;
    const double degrees = glm::degrees(radians);
    if (degrees < -NOISE) return static_cast<float>(degrees + 360);
    return degrees > 0 ? static_cast<float>(degrees) : 0;
}

}  // namespace

Quat FromEuler(const Vec3& degrees) {
    const Vec3 radians = degrees * DEG_TO_RAD;
    return glm::angleAxis(radians.y, AXIS_UP) * glm::angleAxis(radians.x, AXIS_RIGHT) *
           glm::angleAxis(radians.z, AXIS_FORWARD);
}

Vec3 ToEuler(const Quat& rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double sinX = -m[2][1];
    // Never negative, so x is read between -90 and 90 before wrapping: (100, 0, 0) comes back as
    // (80, 180, 180), the same rotation.
    const double cosX = std::hypot(m[0][1], m[1][1]);
    const float x = WrapDegrees(std::atan2(sinX, cosX));
    // Looking straight up or down, y and z turn about one axis: y takes the whole turn.
    if (cosX < 1e-4) return {x, WrapDegrees(std::atan2(-m[0][2], m[0][0])), 0};
    return {x, WrapDegrees(std::atan2(m[2][0], m[2][2])), WrapDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quat AboutAxis(const Vec3& axis, float degrees) {
    const Vec3 unit = Normalized(axis);
    return unit == Vec3(0) ? Quat() : glm::angleAxis(degrees * DEG_TO_RAD, unit);
}

Quat RotationBetween(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalized(from), b = Normalized(to);
    const float cosine = glm::dot(a, b);
    // 1 + cosine and the cross product stand in the ratio of the half angle's cosine and sine, so
    // normalising is enough. Near opposite directions both approach zero and the axis is lost.
    if (cosine > -1 + 1e-6f) return glm::normalize(Quat(1 + cosine, glm::cross(a, b)));

    // Removes the part of AXIS_UP along `a`, leaving a perpendicular axis; nothing remains when
    // `a` is itself vertical. A zero w below makes it a half turn.
    const Vec3 axis = Normalized(AXIS_UP - a * a.y);
    return Quat(0, axis == Vec3(0) ? AXIS_RIGHT : axis);
}

Quat RotationFacing(const Vec3& forward, const Vec3& up) {
    const Vec3 z = Normalized(forward);
    const Vec3 x = Normalized(glm::cross(up, z));
    // No side axis exists when `up` is parallel to `forward` or either is zero.
    if (x == Vec3(0)) return RotationBetween(AXIS_FORWARD, z);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

}  // namespace stage
