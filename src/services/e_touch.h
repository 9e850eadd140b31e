#pragma once

#include "platform/controls/joystick.h"
#include "platform/scene/component.h"

namespace stage {

/// Turns a virtual joystick's stick into events for Lua: a window template places it on a Joystick's node (or names
/// its node as the joystick's listener). The stick's length is not passed on, only its angle in degrees:
/// atan2(x, y), so 0 is straight up, 90 right, -90 left and 180 down.
class ETouch : public Component, public IJoystickHandler {
public:
    static constexpr int EventJoystickStart = 5201, EventJoystickMove = 5202, EventJoystickEnd = 5203;

    /// Degrees from straight up, clockwise positive; 0 at the centre.
    static float StickAngle(float x, float y);

    /// Raises 5201 with the stick's angle.
    void _OnMoveStart(float x, float y);
    /// Raises 5202 with the stick's angle.
    void _OnMove(float x, float y);
    /// Raises 5203.
    void _OnMoveEnd();

    void OnJoystickStart(Vec2 offset) override { _OnMoveStart(offset.x, offset.y); }
    void OnJoystickMove(Vec2 offset) override { _OnMove(offset.x, offset.y); }
    void OnJoystickEnd() override { _OnMoveEnd(); }
};

}  // namespace stage
