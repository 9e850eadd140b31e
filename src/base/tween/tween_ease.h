#pragma once

#include "platform/math/vector.h"
#include "platform/util/enum_names.h"

namespace stage {

/// The ease kinds of a tween, and its loop kinds (35 to 37). Values travel as plain ints: the window framework and
/// Lua pass them as they stand. The quadratic family lists out before in.
enum class KinetraType : int {
    notUsed = 0,
    linear,
    easeOutQuad,
    easeInQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    easeSpring,
    easeShake,
    punch,
    once,
    clamp,
    pingPong,
    animationCurve,
};

STAGE_ENUM_NAMES(KinetraType, notUsed, linear, easeOutQuad, easeInQuad, easeInOutQuad, easeInCubic, easeOutCubic,
                 easeInOutCubic, easeInQuart, easeOutQuart, easeInOutQuart, easeInQuint, easeOutQuint, easeInOutQuint,
                 easeInSine, easeOutSine, easeInOutSine, easeInExpo, easeOutExpo, easeInOutExpo, easeInCirc,
                 easeOutCirc, easeInOutCirc, easeInBounce, easeOutBounce, easeInOutBounce, easeInBack, easeOutBack,
                 easeInOutBack, easeInElastic, easeOutElastic, easeInOutElastic, easeSpring, easeShake, punch, once,
                 clamp, pingPong, animationCurve);

/// The easing equations: each maps a start, a change (or, for the elastic ones, an end) and a progress ratio to the
/// current value. No curve clamps its ratio but the spring; the exponential ones have no special case at 0 or 1, so
/// they start a little past the start and stop a little short of the end.
class CurveLib {
public:
    /// e(r) of the curve named by `type` with overshoot `k`, for the curves that scale a change (1 to 28 and 32);
    /// every other value is linear. f + c · e(r) is the vector form.
    static float Ratio(KinetraType type, float r, float k = 1);

    static Vec3 easeLinear(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::linear, from, diff, r);
    }
    static Vec3 easeInQuad(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInQuad, from, diff, r);
    }
    static Vec3 easeOutQuad(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeOutQuad, from, diff, r);
    }
    static Vec3 easeInOutQuad(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInOutQuad, from, diff, r);
    }
    static Vec3 easeInCubic(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInCubic, from, diff, r);
    }
    static Vec3 easeOutCubic(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeOutCubic, from, diff, r);
    }
    static Vec3 easeInOutCubic(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInOutCubic, from, diff, r);
    }
    static Vec3 easeInQuart(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInQuart, from, diff, r);
    }
    static Vec3 easeOutQuart(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeOutQuart, from, diff, r);
    }
    static Vec3 easeInOutQuart(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInOutQuart, from, diff, r);
    }
    static Vec3 easeInQuint(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInQuint, from, diff, r);
    }
    static Vec3 easeOutQuint(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeOutQuint, from, diff, r);
    }
    static Vec3 easeInOutQuint(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInOutQuint, from, diff, r);
    }
    static Vec3 easeInSine(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInSine, from, diff, r);
    }
    static Vec3 easeOutSine(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeOutSine, from, diff, r);
    }
    static Vec3 easeInOutSine(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInOutSine, from, diff, r);
    }
    static Vec3 easeInExpo(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInExpo, from, diff, r);
    }
    static Vec3 easeOutExpo(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeOutExpo, from, diff, r);
    }
    static Vec3 easeInOutExpo(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInOutExpo, from, diff, r);
    }
    static Vec3 easeInCirc(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInCirc, from, diff, r);
    }
    static Vec3 easeOutCirc(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeOutCirc, from, diff, r);
    }
    static Vec3 easeInOutCirc(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInOutCirc, from, diff, r);
    }
    static Vec3 easeSpring(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeSpring, from, diff, r);
    }
    static Vec3 easeInBounce(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInBounce, from, diff, r);
    }
    static Vec3 easeInOutBounce(const Vec3& from, const Vec3& diff, float r) {
        return _On(KinetraType::easeInOutBounce, from, diff, r);
    }
    static Vec3 easeOutBounce(const Vec3& from, const Vec3& diff, float r, float overshoot) {
        return _On(KinetraType::easeOutBounce, from, diff, r, overshoot);
    }
    static Vec3 easeInBack(const Vec3& from, const Vec3& diff, float r, float overshoot) {
        return _On(KinetraType::easeInBack, from, diff, r, overshoot);
    }
    static Vec3 easeOutBack(const Vec3& from, const Vec3& diff, float r, float overshoot) {
        return _On(KinetraType::easeOutBack, from, diff, r, overshoot);
    }
    static Vec3 easeInOutBack(const Vec3& from, const Vec3& diff, float r, float overshoot) {
        return _On(KinetraType::easeInOutBack, from, diff, r, overshoot);
    }
    static Vec3 easeInElastic(const Vec3& from, const Vec3& to, float r, float overshoot, float period);
    static Vec3 easeOutElastic(const Vec3& from, const Vec3& to, float r, float overshoot, float period);
    static Vec3 easeInOutElastic(const Vec3& from, const Vec3& to, float r, float overshoot, float period);

    /// The bounce of four arcs, from `start` to `end`, with single-precision thresholds.
    static float easeOutBounce(float start, float end, float val);
    static float easeInBounce(float start, float end, float val);
    static float easeInElastic(float start, float end, float val, float overshoot, float period);
    static float easeOutElastic(float start, float end, float val, float overshoot, float period);
    static float easeInOutElastic(float start, float end, float val, float overshoot, float period);

private:
    static Vec3 _On(KinetraType type, const Vec3& from, const Vec3& diff, float r, float k = 1) {
        return from + diff * Ratio(type, r, k);
    }
};

}  // namespace stage
