#pragma once

#include <memory>

#include "platform/math/curve.h"
#include "platform/particles/particle_fields.h"
#include "platform/scene/component.h"

namespace stage {

/// The curve that Kinetra_MoveY eases with when asked for the custom curve (-1).
class UICustomCurve : public Component {
public:
    Curve curve;
    std::shared_ptr<const Curve> shared() const { return std::make_shared<const Curve>(curve); }
    static constexpr auto FIELDS = std::tuple{Field("curve", &UICustomCurve::curve)};
};

}  // namespace stage
