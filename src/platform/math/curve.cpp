/*
 * Evaluates a value or a colour between the two keys that surround a moment. Both Evaluate methods
 * go through Segment, which needs at least one key and ascending times. The constructors therefore
 * sort, and the empty case is answered before the lookup.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <utility>

namespace stage {
namespace {

/// The keys on either side of `time`; the same key twice at or beyond an end.
template <class Key>
std::pair<const Key*, const Key*> Segment(const std::vector<Key>& keys, float time) {
    // The negated test also sends a NaN time to the first key.
    if (!(time > keys.front().time)) return {&keys.front(), &keys.front()};
    if (time >= keys.back().time) return {&keys.back(), &keys.back()};
    // Takes the first key strictly later than `time`, so the span to it is above zero even where
    // keys share a time.
    const Key* next = &*std::ranges::upper_bound(keys, time, {}, &Key::time);
    return {next - 1, next};
}

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    // Stable, so keys that share a time keep their given order and form a jump from the first to
    // the last of them.
    std::ranges::stable_sort(_keys, {}, &CurveKey::time);
}

Curve Curve::Linear(std::vector<CurveKey> keys) {
    Curve curve(std::move(keys));
    for (size_t index = 1; index < curve._keys.size(); ++index) {
        CurveKey &from = curve._keys[index - 1], &to = curve._keys[index];
        from.outTangent = to.inTangent = to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
    }
    return curve;
}

float Curve::Evaluate(float time) const {
    if (empty()) return 0;
    const auto [from, to] = Segment(_keys, time);
    if (from == to || std::isinf(from->outTangent) || std::isinf(to->inTangent)) return from->value;

    const float span = to->time - from->time;
    const float t = (time - from->time) / span, rest = 1 - t;
    // Keys (0, 0) and (2, 4) with tangents of 2, at time 0.5: t is 0.25, the eased part gives
    // 0.625 and the tangents add 0.375, so 1.
    return from->value + (to->value - from->value) * t * t * (3 - 2 * t) +
           span * t * rest * (from->outTangent * rest - to->inTangent * t);
}

Gradient::Gradient(std::vector<GradientKey> keys) : _keys(std::move(keys)) {
    std::ranges::stable_sort(_keys, {}, &GradientKey::time);
}

Color Gradient::Evaluate(float time) const {
    if (_keys.empty()) return COLOR_WHITE;
    const auto [from, to] = Segment(_keys, time);
    return Lerp(from->color, to->color, InverseLerp(from->time, to->time, time));
}

}  // namespace stage
