#include "services/e_touch.h"

#include <cmath>

#include "base/event/event_mgr.h"

namespace stage {

float ETouch::StickAngle(float x, float y) {
    return std::atan2(x, y) * 57.29578f;
}

void ETouch::_OnMoveStart(float x, float y) {
    EventMgr::Notify(EventJoystickStart, StickAngle(x, y));
}

void ETouch::_OnMove(float x, float y) {
    EventMgr::Notify(EventJoystickMove, StickAngle(x, y));
}

void ETouch::_OnMoveEnd() {
    EventMgr::Notify(EventJoystickEnd);
}

STAGE_COMPONENT(ETouch);

}  // namespace stage
