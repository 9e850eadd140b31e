#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace stage {

class Transform;

/// Lets the player drag the main camera left and right between `minXPos` and `maxXPos`: a drag to the right moves
/// the view towards −x. The first frame of a drag only takes the pointer and switches camera following off. The
/// pointer is the primary one as Input polls it: the mouse's first button, or the first finger.
class CamHorizontalSlider : public Component {
public:
    /// Kept for the scripts that set it; the drag does not use it.
    float moveSpeed = 10;
    float minXPos = -10;
    float maxXPos = 10;

    void SetEnable() { SetEnabled(true); }
    /// Also ends a drag.
    void SetDisable();

    void Update() override;

private:
    float _lastXPos = 0;
    bool _isMoving = false;
    Ref<Transform> _trans;
};

}  // namespace stage
