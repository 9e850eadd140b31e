#include "services/cam_horizontal_slider.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/input/input.h"
#include "platform/scene/transform.h"
#include "services/camera_mgr.h"

namespace stage {

STAGE_COMPONENT(CamHorizontalSlider);

void CamHorizontalSlider::SetDisable() {
    SetEnabled(false);
    _isMoving = false;
}

void CamHorizontalSlider::Update() {
    if (!_trans) _trans = transform();
    if (!Input::GetMouseButton(0)) {
        _isMoving = false;
        return;
    }
    const std::optional<float> pointerX =
        Input::touchCount() > 0 ? Input::GetTouch(0).position.x : Input::mousePosition().x;
    if (!_isMoving) {
        _isMoving = true;
        _lastXPos = *pointerX;
        CameraMgr::SetCamFollowEnable(false);
        return;
    }
    Vec3 position = _trans->position();
    position.x =
        std::min(std::max(position.x + (*pointerX - _lastXPos) * -0.5f * Clock::deltaTime(), minXPos), maxXPos);
    _trans->SetPosition(position);
    _lastXPos = *pointerX;
}

}  // namespace stage
