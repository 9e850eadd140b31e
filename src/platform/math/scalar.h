#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <numbers>
#include <type_traits>

namespace stage {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float DEG_TO_RAD = PI / 180;
inline constexpr float RAD_TO_DEG = 180 / PI;

/// Sums, differences and products of integers held at the ends of the type rather than overflowing: for times and
/// counts that scripts give.
template <std::integral Int>
constexpr Int SaturatingAdd(Int a, Int b) {
    Int result;
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}
template <std::integral Int>
constexpr Int SaturatingSub(Int a, Int b) {
    Int result;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}
template <std::integral Int>
constexpr Int SaturatingMul(Int a, Int b) {
    Int result;
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    return (a < 0) != (b < 0) ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

/// The one way from floating point to integer: truncates, saturates at the ends of Int, and gives 0 for NaN.
template <std::integral Int = int>
constexpr Int ToInt(std::floating_point auto value) {
    using Limits = std::numeric_limits<Int>;
    if (value != value) return 0;
    if (value >= static_cast<decltype(value)>(Limits::max())) return Limits::max();
    if (value <= static_cast<decltype(value)>(Limits::min())) return Limits::min();
    return static_cast<Int>(value);
}

inline int FloorToInt(float value) {
    return ToInt(std::floor(value));
}
inline int CeilToInt(float value) {
    return ToInt(std::ceil(value));
}

/// Unlike std::clamp it accepts crossed bounds (the lower is tested first) and turns NaN into the lower bound.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return !(value >= low) ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

/// For numbers, vectors and colours. `t` is not clamped.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}
/// Where `value` lies between the two, clamped to 0..1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
/// `value` wrapped into 0..length; 0 when the length is not positive.
inline float Repeat(float value, float length) {
    return length > 0 ? Clamp(value - std::floor(value / length) * length, 0, length) : 0;
}
/// `value` bounced between 0 and length.
inline float PingPong(float value, float length) {
    return length - std::abs(Repeat(value, 2 * length) - length);
}

}  // namespace stage
