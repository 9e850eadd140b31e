#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/math/vector.h"

namespace stage {

/// Starts as the identity. `rotation * vector` turns a vector; `a * b` applies b first.
using Quat = glm::quat;

/// Euler angles are degrees, applied about z, then x, then y.
Quat FromEuler(const Vec3& degrees);
/// Each angle in [0, 360).
Vec3 ToEuler(const Quat& rotation);

/// The identity for a zero axis.
Quat AboutAxis(const Vec3& axis, float degrees);
/// The shortest arc from one direction to another. Opposite directions turn about y, or as near to it as they allow.
Quat RotationBetween(const Vec3& from, const Vec3& to);
/// Turns the z axis to `forward`, with y as near to `up` as that allows. The identity for a zero `forward`.
Quat RotationFacing(const Vec3& forward, const Vec3& up = AXIS_UP);

}  // namespace stage
