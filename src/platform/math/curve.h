#pragma once

#include <vector>

#include "platform/math/color.h"

namespace stage {

struct CurveKey {
    float time = 0, value = 0;
    /// Slopes on either side. An infinite one makes the segment a step that holds the earlier value.
    float inTangent = 0, outTangent = 0;

    bool operator==(const CurveKey&) const = default;
};

/// A value over time: cubic Hermite segments between keys, constant before the first and after the last.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    /// Straight segments between the keys, whatever their tangents say.
    static Curve Linear(std::vector<CurveKey> keys);

    const std::vector<CurveKey>& keys() const { return _keys; }
    bool empty() const { return _keys.empty(); }
    /// The time of the last key.
    float duration() const { return empty() ? 0 : _keys.back().time; }
    /// 0 for a curve without keys.
    float Evaluate(float time) const;

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> _keys;
};

struct GradientKey {
    float time = 0;
    Color color;

    bool operator==(const GradientKey&) const = default;
};

/// A colour over time, blended linearly between keys.
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);

    const std::vector<GradientKey>& keys() const { return _keys; }
    /// White for a gradient without keys.
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientKey> _keys;
};

}  // namespace stage
