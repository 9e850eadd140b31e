#pragma once

namespace stage {

/// What the main camera follows along x. A target that goes away is dropped by the camera first, so the camera
/// never reads a target that no longer exists.
class ICamTarget {
public:
    /// The target's x in world units.
    virtual float camTargetXPos() const = 0;
    /// World units per second.
    virtual float camTargetSpeed() const = 0;

protected:
    ICamTarget() = default;
    ICamTarget(const ICamTarget&) = default;
    ICamTarget& operator=(const ICamTarget&) = default;
    virtual ~ICamTarget();
};

}  // namespace stage
