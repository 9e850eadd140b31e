/*
 * Keeps the list of enabled cameras and does the maths between world space, a camera's viewport
 * and pixels. OnEnable and OnDisable maintain one shared list, from which the sorted cameras and
 * the main camera are worked out on each call. The conversions build on each other: pixelRect
 * gives the aspect, the aspect shapes the projection, and projection and view matrix together give
 * viewport and screen points. The way back, from screen to world, uses the camera's fields instead
 * of inverting the projection. The rectangle tests at the end cast such a ray onto a
 * RectTransform's plane.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/device.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

// Shared by the cameras. `lastOrder` only grows, so no two enablings get the same number and ties
// in depth have one definite order.
struct CameraState {
    std::vector<Camera*> enabled;
    uint64_t lastOrder = 0;
};

CameraState& State() {
    return Immortal<CameraState>();
}

}  // namespace

STAGE_COMPONENT(Camera);

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    GetAllCameras(cameras);
    return cameras;
}

void Camera::GetAllCameras(std::vector<Camera*>& cameras) {
    cameras = State().enabled;
    // By insertion: few cameras, and a stable sort of the library may take memory.
    for (size_t sorted = 1; sorted < cameras.size(); ++sorted) {
        for (size_t at = sorted; at > 0; --at) {
            const Camera* a = cameras[at - 1];
            const Camera* b = cameras[at];
            // The pair is in order, and so is all before it, so the new camera has found its
            // place. Depths 0, 2 and then 1: the 1 passes the 2 and stops at the 0.
            if (a->depth < b->depth || (a->depth == b->depth && a->_enabledOrder < b->_enabledOrder)) break;
            std::swap(cameras[at - 1], cameras[at]);
        }
    }
}

Camera* Camera::main() {
    Camera* found = nullptr;
    for (Camera* camera : State().enabled) {
        if (camera->node()->tag() == "MainCamera" && (!found || camera->_enabledOrder < found->_enabledOrder)) {
            found = camera;
        }
    }
    return found;
}

void Camera::OnEnable() {
    // A camera enabled again gets a new, higher number, and so moves behind others of its depth.
    _enabledOrder = ++State().lastOrder;
    State().enabled.push_back(this);
}

void Camera::OnDisable() {
    std::erase(State().enabled, this);
}

PixelRect Camera::pixelRect() const {
    const Vec2 screen(glm::max(targetTexture ? targetTexture->size() : Device::screenSize(), Vec2i(1)));
    const Vec2 low = glm::clamp(Vec2(rect.x, rect.y), Vec2(0), Vec2(1));
    // Held to at least `low`, so that a negative width or a rect outside the screen gives no
    // negative size.
    const Vec2 high = glm::clamp(Vec2(rect.x + rect.width, rect.y + rect.height), low, Vec2(1));
    const Vec2i from(glm::round(low * screen));
    const Vec2i to(glm::round(high * screen));
    // Edges are rounded, not sizes, so that neighbours meet without a gap: on 101 pixels, 0 to
    // 0.25 and 0.25 to 1 share the edge 25 and get 25 and 76 pixels. The least size of 1 keeps
    // aspect() from dividing by zero.
    return {from.x, from.y, std::max(1, to.x - from.x), std::max(1, to.y - from.y)};
}

float Camera::aspect() const {
    const PixelRect pixels = pixelRect();
    return static_cast<float>(pixels.width) / static_cast<float>(pixels.height);
}

Mat4 Camera::worldToCameraMatrix() const {
    // Position and turn only: a scaled camera node does not stretch the view, and a zero scale cannot break it.
    const Transform* placed = transform();
    const Mat4 cameraToWorld = glm::translate(Mat4(1), placed->position()) * glm::mat4_cast(placed->rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    // A perspective near plane must lie in front of the camera; an orthographic one may lie behind
    // it. The far plane is then kept beyond the near one, as equal planes would divide by zero.
    const float near = std::max(nearClipPlane, orthographic ? -1e6f : 1e-4f);
    const float far = std::max(farClipPlane, near + 1e-3f);
    if (orthographic) {
        const float height = std::max(orthographicSize, 1e-6f);
        const float width = height * aspect();
        return glm::orthoLH_NO(-width, width, -height, height, near, far);
    }
    return glm::perspectiveLH_NO(glm::radians(glm::clamp(fieldOfView, 1e-3f, 179.f)), aspect(), near, far);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& position) const {
    const Vec4 clip = viewProjectionMatrix() * Vec4(position, 1);
    const Vec3 inCamera(worldToCameraMatrix() * Vec4(position, 1));
    // In perspective w is the distance along the forward axis, so it is zero level with the
    // camera. Behind the camera it is negative, which mirrors x and y; callers tell such points by
    // their negative z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, inCamera.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& position) const {
    const Vec3 viewport = WorldToViewportPoint(position);
    const PixelRect pixels = pixelRect();
    return {static_cast<float>(pixels.x) + viewport.x * static_cast<float>(pixels.width),
            static_cast<float>(pixels.y) + viewport.y * static_cast<float>(pixels.height), viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& point) const {
    const PixelRect pixels = pixelRect();
    const Vec2 ndc{(point.x - static_cast<float>(pixels.x)) / static_cast<float>(pixels.width) * 2 - 1,
                   (point.y - static_cast<float>(pixels.y)) / static_cast<float>(pixels.height) * 2 - 1};
    Vec3 inCamera;
    if (orthographic) {
        inCamera = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, point.z};
    } else {
        // Half the view's height at that distance: with 60 degrees and z = 10, about 5.77 units.
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * point.z;
        inCamera = {ndc.x * halfHeight * aspect(), ndc.y * halfHeight, point.z};
    }
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(inCamera, 1));
}

Ray Camera::ScreenPointToRay(const Vec2& point) const {
    const Vec3 origin = ScreenToWorldPoint({point, nearClipPlane});
    if (orthographic) return {origin, transform()->forward()};
    // A second point under the same pixel, one unit deeper, gives the line of sight.
    const Vec3 direction = Normalized(ScreenToWorldPoint({point, nearClipPlane + 1}) - origin);
    return {origin, direction == Vec3(0) ? transform()->forward() : direction};
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2* local) {
    // Without a camera the ray starts at z = -1 and runs along z, so a plane at z = 0 that faces
    // along z is met at distance 1.
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, -1}, {0, 0, 1}};
    const Vec3 normal = rect.forward();
    const float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(rect.position() - ray.origin, normal) / facing;
    // A comparison with NaN is false, so the second test is needed to catch it.
    if (distance < 0 || !std::isfinite(distance)) return false;
    const Vec3 inside = rect.InverseTransformPoint(ray.GetPoint(distance));
    if (!IsFinite(inside)) return false;
    *local = Vec2(inside);
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, &local) && rect.rect().Contains(local);
}

}  // namespace stage
