/*
 * Computes easing curves. `Ratio` looks up a function by kind in a table and returns the share of
 * the change reached at progress r, which the vector forms in the header scale and add to the
 * start. The elastic curves need a period as well, so they bypass the table and work on start and
 * end values directly, one axis at a time in their vector forms.
 */
#include "base/tween/tween_ease.h"

#include <array>
#include <cmath>

namespace stage {
namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;

float Pow2(float x) {
    return std::exp2(x);
}

// Four parabolas of one steepness, 7.5625 = 2.75 squared, so the first reaches 1 at 1 / 2.75 =
// 0.3636. The later ones dip to 0.75, 0.9375 and 0.984375 in their middles and climb back to 1.
float Bounce(float val) {
    if (val < 0.36363637f) return 7.5625f * val * val;
    if (val < 0.72727275f) {
        const float u = val - 0.54545456f;
        return 7.5625f * u * u + 0.75f;
    }
    if (static_cast<double>(val) < 0.9090909090909091) {
        const float u = val - 0.8181818f;
        return 7.5625f * u * u + 0.9375f;
    }
    const float u = val - 0.95454544f;
    return 7.5625f * u * u + 0.984375f;
}

// Here `k` scales the rebounds: a, m and n are where the arcs meet, and each dip grows with k
// squared, which keeps the joints at 1. With k = 1 they fall at 0.3636, 0.7273 and 0.9091, as in
// `Bounce`; with k = 0 all three are 1 and only r squared is left.
float BounceWithOvershoot(float r, float k) {
    const float a = 1 - 1.75f * k / 2.75f, m = 1 - 0.75f * k / 2.75f, n = 1 - 0.25f * k / 2.75f;
    if (r < a) return 1 / a / a * r * r;
    if (r < m) {
        const float u = r - (a + m) / 2;
        return 1 + 7.5625f * u * u - 0.25f * k * k;
    }
    if (r < n) {
        const float u = r - (n + m) / 2;
        return 1 + 7.5625f * u * u - 0.0625f * k * k;
    }
    const float u = r - (n + 1) / 2;
    return 1 + 7.5625f * u * u - 0.015625f * k * k;
}

float Power(float r, int n) {
    float v = 1;
    for (int i = 0; i < n; ++i) v *= r;
    return v;
}

using RatioFn = float (*)(float r, float k);

// One entry a kind, by value; the entries that are not curves of a change are linear.
const std::array<RatioFn, 39> RATIOS = [] {
    // The size covers the values 0 to 38 of `KinetraType`; a new kind past the end needs a larger
    // table.
    std::array<RatioFn, 39> table{};
    const RatioFn linear = [](float r, float) { return r; };
    // The elastic kinds also stay linear here, because a `RatioFn` has no period parameter.
    table.fill(linear);
    using T = KinetraType;
    auto at = [&](T type, RatioFn fn) { table[static_cast<int>(type)] = fn; };
    at(T::easeInQuad, [](float r, float) { return r * r; });
    at(T::easeOutQuad, [](float r, float) { return -r * (r - 2); });
    // The in-out curves double r and join two halves at 0.5. For r = 0.75, t is 1.5 and the result
    // is (1 + 0.75) / 2 = 0.875.
    at(T::easeInOutQuad, [](float r, float) {
        const float t = 2 * r;
        return t < 1 ? t * t / 2 : (1 + (1 - t) * (t - 3)) / 2;
    });
    at(T::easeInCubic, [](float r, float) { return Power(r, 3); });
    at(T::easeOutCubic, [](float r, float) { return Power(r - 1, 3) + 1; });
    at(T::easeInOutCubic, [](float r, float) {
        const float t = 2 * r;
        return t < 1 ? Power(t, 3) / 2 : (Power(t - 2, 3) + 2) / 2;
    });
    at(T::easeInQuart, [](float r, float) { return Power(r, 4); });
    // An even power loses the sign of r - 1, hence the negation that the cubic and quintic forms
    // do without: r = 0.5 gives -(0.0625 - 1) = 0.9375.
    at(T::easeOutQuart, [](float r, float) { return -(Power(r - 1, 4) - 1); });
    at(T::easeInOutQuart, [](float r, float) {
        const float t = 2 * r;
        return t < 1 ? Power(t, 4) / 2 : -(Power(t - 2, 4) - 2) / 2;
    });
    at(T::easeInQuint, [](float r, float) { return Power(r, 5); });
    at(T::easeOutQuint, [](float r, float) { return Power(r - 1, 5) + 1; });
    at(T::easeInOutQuint, [](float r, float) {
        const float t = 2 * r;
        return t < 1 ? Power(t, 5) / 2 : (Power(t - 2, 5) + 2) / 2;
    });
    at(T::easeInSine, [](float r, float) { return 1 - std::cos(r * HALF_PI); });
    at(T::easeOutSine, [](float r, float) { return std::sin(r * HALF_PI); });
    at(T::easeInOutSine, [](float r, float) { return -(std::cos(r * PI) - 1) / 2; });
    // At r = 0 this gives 1/1024 rather than 0, and at r = 1 exactly 1.
    at(T::easeInExpo, [](float r, float) { return Pow2(10 * (r - 1)); });
    at(T::easeOutExpo, [](float r, float) { return 1 - Pow2(-10 * r); });
    at(T::easeInOutExpo, [](float r, float) {
        const float t = 2 * r;
        return t < 1 ? Pow2(10 * (t - 1)) / 2 : (2 - Pow2(-10 * (t - 1))) / 2;
    });
    // Needs r no greater than 1: beyond it the root's argument is negative and the result is NaN.
    at(T::easeInCirc, [](float r, float) { return -(std::sqrt(1 - r * r) - 1); });
    at(T::easeOutCirc, [](float r, float) { return std::sqrt(1 - (r - 1) * (r - 1)); });
    at(T::easeInOutCirc, [](float r, float) {
        const float t = 2 * r;
        return t < 1 ? -(std::sqrt(1 - t * t) - 1) / 2 : (std::sqrt(1 - (t - 2) * (t - 2)) + 1) / 2;
    });
    // The out bounce turned round in both time and value. It and the in-out form ignore `k`.
    at(T::easeInBounce, [](float r, float) { return 1 - Bounce(1 - r); });
    at(T::easeOutBounce, BounceWithOvershoot);
    at(T::easeInOutBounce, [](float r, float) {
        const float t = 2 * r;
        return t < 1 ? (1 - Bounce(1 - t)) / 2 : Bounce(t - 1) / 2 + 0.5f;
    });
    // Pulls back below 0 before advancing: with k = 1, r = 0.5 gives about -0.088. With k = 0 it
    // is plain r cubed.
    at(T::easeInBack, [](float r, float k) {
        const float s = 1.70158f * k;
        return r * r * ((s + 1) * r - s);
    });
    at(T::easeOutBack, [](float r, float k) {
        const float s = 1.70158f * k, u = r - 1;
        return u * u * ((s + 1) * u + s) + 1;
    });
    at(T::easeInOutBack, [](float r, float k) {
        // `k` enters twice, so k = 2 makes s four times as large, not twice.
        const float s = 1.70158f * k * 1.525f * k, t = 2 * r;
        if (t < 1) return t * t * ((s + 1) * t - s) / 2;
        const float u = t - 2;
        return (u * u * ((s + 1) * u + s) + 2) / 2;
    });
    at(T::easeSpring, [](float r, float) {
        // The clamp keeps 1 - q from going negative, where `pow` with exponent 2.2 would give NaN.
        // The ends come out as exactly 0 and 1.
        const float q = r < 0 ? 0 : r > 1 ? 1 : r;
        return (q + std::sin(PI * q * (0.2f + 2.5f * q * q * q)) * std::pow(1 - q, 2.2f)) * (1 + 1.2f * (1 - q));
    });
    return table;
}();

template <float (*Fn)(float, float, float, float, float)>
Vec3 PerComponent(const Vec3& from, const Vec3& to, float r, float k, float p) {
    return {Fn(from.x, to.x, r, k, p), Fn(from.y, to.y, r, k, p), Fn(from.z, to.z, r, k, p)};
}

}  // namespace

float CurveLib::Ratio(KinetraType type, float r, float k) {
    // The unsigned cast turns a negative value into a huge one, so the single comparison below
    // covers both ends of the table.
    const auto index = static_cast<unsigned>(type);
    return index < RATIOS.size() ? RATIOS[index](r, k) : r;
}

float CurveLib::easeOutBounce(float start, float end, float val) {
    // `end` is the target here, not the change: from 0 to 10, a `val` of 0.54545456 gives 7.5.
    return start + (end - start) * Bounce(val);
}
float CurveLib::easeInBounce(float start, float end, float val) {
    return start + (end - start) * (1 - Bounce(1 - val));
}

// The quarter-period shift s puts the sine at -1 when val is 1, so the wave arrives at start + k *
// c. `p` must not be 0, as it divides the phase.
float CurveLib::easeInElastic(float start, float end, float val, float k, float p) {
    const float c = end - start, s = p / 4;
    // Both ends are returned exactly; at 0 the formula may still leave a remainder of up to k * c
    // / 1024.
    if (val == 0) return start;
    if (val == 1) return start + c;
    // Brings an overshoot above 1 down to 1 by the end, so that the wave lands on the target
    // without a jump. With k = 3, val = 0.8 gives 2.
    if (val > 0.6f && k > 1) k = 1 + (1 - val) / 0.4f * (k - 1);
    const float v = val - 1;
    return start - k * c * Pow2(10 * v) * std::sin((v - s) * TWO_PI / p);
}

float CurveLib::easeOutElastic(float start, float end, float val, float k, float p) {
    const float c = end - start, s = p / 4;
    if (val == 0) return start;
    if (val == 1) return start + c;
    // The mirror of the in curve: the overshoot grows from 1 to `k` over the first 0.4, so the
    // wave leaves from `start`. With k = 3, val = 0.2 gives 2.
    if (val < 0.4f && k > 1) k = 1 + val / 0.4f * (k - 1);
    return start + c + k * c * Pow2(-10 * val) * std::sin((val - s) * TWO_PI / p);
}

float CurveLib::easeInOutElastic(float start, float end, float val, float k, float p) {
    const float c = end - start, s = p / 4;
    if (val == 0) return start;
    const float t = 2 * val;
    if (t == 2) return start + c;
    if (k > 1) {
        if (t < 0.2f)
            k = 1 + t / 0.2f * (k - 1);
        else if (t > 0.8f)
            k = 1 + (k - 1) * (1 - t) / 0.2f;
    }
    const float v = t - 1;
    // At t = 1 both formulas give the midpoint when `k` is 1, so the halves join there.
    if (t < 1) return start - 0.5f * k * c * Pow2(10 * v) * std::sin((v - s) * TWO_PI / p);
    return start + c + 0.5f * k * c * Pow2(-10 * v) * std::sin((v - s) * TWO_PI / p);
}

Vec3 CurveLib::easeInElastic(const Vec3& from, const Vec3& to, float r, float k, float p) {
    // The cast picks the scalar overload, since the bare name also fits this vector one.
    return PerComponent<static_cast<float (*)(float, float, float, float, float)>(&CurveLib::easeInElastic)>(from, to,
                                                                                                             r, k, p);
}
Vec3 CurveLib::easeOutElastic(const Vec3& from, const Vec3& to, float r, float k, float p) {
    return PerComponent<static_cast<float (*)(float, float, float, float, float)>(&CurveLib::easeOutElastic)>(from, to,
                                                                                                              r, k, p);
}
Vec3 CurveLib::easeInOutElastic(const Vec3& from, const Vec3& to, float r, float k, float p) {
    return PerComponent<static_cast<float (*)(float, float, float, float, float)>(&CurveLib::easeInOutElastic)>(
        from, to, r, k, p);
}

}  // namespace stage
