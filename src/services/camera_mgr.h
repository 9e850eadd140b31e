#pragma once

#include "platform/math/vector.h"
#include "services/i_cam_target.h"

namespace stage {

class Camera;
class Transform;

/// The camera service: the one persistent main camera "MainCamera" that looks at the battle, the UI camera that the
/// UI root registers, world-to-screen conversion, and following one target along x from 3 units on its +x side.
/// Main thread only.
class CameraMgr {
public:
    /// Raised, without payload, whenever the culling mask is set.
    static constexpr int EventCullingMaskChanged = 3;
    /// How far ahead of its target the camera rests.
    static constexpr float FOLLOW_DISTANCE = 3;

    /// Makes the main camera, once.
    static void Init();

    static Camera* uiCam();
    static void uiCam(Camera* camera);
    /// Null before Init, or when a script destroyed the camera.
    static Camera* mainCam();

    /// While following, the x given is replaced by the target's.
    static void mainCamPos(const Vec3& position);
    static void mainCamRotation(const Vec3& eulerDegrees);
    static void SetMainCamFieldOfView(float fieldOfView);
    /// Switches only when the value differs from the last one set.
    static void SetMainCamEnable(bool isEnable);
    /// True: the battle's layers; false: "Default" only.
    static void SetCullingMask(bool isEnable);

    /// A new target moves the camera to 3 units ahead of it and turns following on; while following is off, a
    /// target already set is only replaced.
    static void SetCamFollowTarget(ICamTarget* target);
    /// Only the current target is removed; following goes off with it.
    static void RemoveCamFollowTarget(const ICamTarget* target);
    static void SetCamFollowEnable(bool isFollow);
    static bool isFollowTarget();

    /// Screen point of the main camera; zero without one.
    static Vec3 WorldToScreenPoint(const Vec3& position);
    /// The follow step, last in each frame.
    static void Update(float deltaTime);
};

}  // namespace stage
