#include "services/camera_mgr.h"

#include <algorithm>
#include <cmath>

#include "base/event/event_mgr.h"
#include "base/util/layer_mgr.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

struct State {
    bool _isEnable = true;
    bool _isFollowTarget = false;
    Ref<Camera> _uiCam;
    Ref<Camera> _mainCamera;
    ICamTarget* _followTarget = nullptr;
};

State& S() {
    return Immortal<State>();
}

Transform* MainTrans() {
    Camera* camera = S()._mainCamera.Get();
    return camera ? camera->transform() : nullptr;
}

void SetMainX(float x) {
    if (Transform* trans = MainTrans()) {
        Vec3 position = trans->position();
        position.x = x;
        trans->SetPosition(position);
    }
}

void _InitMainCamera() {
    Node* node = Node::Create("MainCamera");
    node->SetTag("MainCamera");
    node->SurviveSceneLoads();
    auto* camera = node->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->orthographic = false;
    camera->backgroundColor = COLOR_BLACK;
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 100;
    camera->eventMask = 0;
    S()._mainCamera = camera;
    CameraMgr::SetCullingMask(true);
}

}  // namespace

ICamTarget::~ICamTarget() {
    CameraMgr::RemoveCamFollowTarget(this);
}

void CameraMgr::Init() {
    if (!S()._mainCamera) _InitMainCamera();
}

Camera* CameraMgr::uiCam() {
    return S()._uiCam.Get();
}
void CameraMgr::uiCam(Camera* camera) {
    S()._uiCam = camera;
}
Camera* CameraMgr::mainCam() {
    return S()._mainCamera.Get();
}

void CameraMgr::mainCamPos(const Vec3& position) {
    Transform* trans = MainTrans();
    if (!trans) return;
    Vec3 placed = position;
    if (S()._isFollowTarget && S()._followTarget) placed.x = S()._followTarget->camTargetXPos();
    trans->SetPosition(placed);
}

void CameraMgr::mainCamRotation(const Vec3& eulerDegrees) {
    if (Transform* trans = MainTrans()) trans->SetEulerAngles(eulerDegrees);
}

void CameraMgr::SetMainCamFieldOfView(float fieldOfView) {
    if (Camera* camera = mainCam()) camera->fieldOfView = fieldOfView;
}

void CameraMgr::SetMainCamEnable(bool isEnable) {
    if (S()._isEnable == isEnable) return;
    S()._isEnable = isEnable;
    if (Camera* camera = mainCam()) camera->SetEnabled(isEnable);
}

void CameraMgr::SetCullingMask(bool isEnable) {
    if (Camera* camera = mainCam()) {
        camera->cullingMask = isEnable ? LayerMgr::MakeMask({"Default", "Avatar", "Player", "Monster", "Obstacle"})
                                       : LayerMgr::MakeMask({"Default"});
    }
    EventMgr::Notify(EventCullingMaskChanged);
}

void CameraMgr::SetCamFollowTarget(ICamTarget* target) {
    State& s = S();
    if (!target || !mainCam()) return;
    if (s._followTarget && !s._isFollowTarget) {
        s._followTarget = target;
        return;
    }
    s._followTarget = target;
    SetMainX(target->camTargetXPos() + FOLLOW_DISTANCE);
    s._isFollowTarget = true;
}

void CameraMgr::RemoveCamFollowTarget(const ICamTarget* target) {
    State& s = S();
    if (!target || s._followTarget != target) return;
    s._followTarget = nullptr;
    s._isFollowTarget = false;
}

void CameraMgr::SetCamFollowEnable(bool isFollow) {
    S()._isFollowTarget = isFollow;
}
bool CameraMgr::isFollowTarget() {
    return S()._isFollowTarget;
}

Vec3 CameraMgr::WorldToScreenPoint(const Vec3& position) {
    Camera* camera = mainCam();
    return camera ? camera->WorldToScreenPoint(position) : Vec3(0);
}

void CameraMgr::Update(float deltaTime) {
    State& s = S();
    Transform* trans = MainTrans();
    if (!s._isFollowTarget || !s._followTarget || !trans) return;
    const float cameraX = trans->position().x;
    const float targetX = s._followTarget->camTargetXPos();
    if (std::abs(cameraX - targetX) >= FOLLOW_DISTANCE) return;
    const float factor = std::clamp(2 * s._followTarget->camTargetSpeed() * deltaTime, 0.f, 1.f);
    SetMainX(cameraX + (targetX + FOLLOW_DISTANCE - cameraX) * factor);
}

}  // namespace stage
