#pragma once

#include <glm/glm.hpp>

#include "platform/math/scalar.h"

namespace stage {

// Space is left-handed: x right, y up, z forward. Vectors start as zero, matrices as the identity.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Mat4 = glm::mat4;

inline const Vec3 AXIS_RIGHT{1, 0, 0};
inline const Vec3 AXIS_UP{0, 1, 0};
inline const Vec3 AXIS_FORWARD{0, 0, 1};

template <int N>
float SqrLength(const glm::vec<N, float>& vector) {
    return glm::dot(vector, vector);
}

/// The unit vector, or zero for a vector shorter than 1e-5.
template <int N>
glm::vec<N, float> Normalized(const glm::vec<N, float>& vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : glm::vec<N, float>(0);
}

/// Degrees, 0 to 180; 0 when either vector is zero.
template <int N>
float Angle(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    const float lengths = std::sqrt(SqrLength(a) * SqrLength(b));
    return lengths >= 1e-15f ? std::acos(Clamp(glm::dot(a, b) / lengths, -1, 1)) * RAD_TO_DEG : 0;
}

template <int N>
bool IsFinite(const glm::vec<N, float>& vector) {
    return !glm::any(glm::isnan(vector)) && !glm::any(glm::isinf(vector));
}

}  // namespace stage
