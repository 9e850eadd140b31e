#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/render/render_device.h"
#include "platform/scene/component.h"
#include "platform/util/enum_names.h"

namespace stage {

class RectTransform;
class RenderTexture;

/// What a camera clears before it draws. There is no sky: Skybox clears to the background colour, as SolidColor does.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
STAGE_ENUM_NAMES(CameraClearFlags, Skybox, SolidColor, Depth, Nothing);

/// A half line: from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Draws the renderers of the layers in its culling mask, as seen from its node: along the node's forward axis, with
/// up its up axis. Cameras draw by depth, lowest first. Screen points are pixels from the lower left corner of the
/// screen, with z the distance in world units along the camera's forward axis. Main thread only.
class Camera : public Component {
public:
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = COLOR_BLACK;
    bool orthographic = false;
    /// Half the view's height in world units, when orthographic.
    float orthographicSize = 5;
    /// The view's vertical angle in degrees, when perspective.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    /// Bit n draws render layer n (RenderLayers::MaskOf gives it from names). Set by code.
    uint32_t cullingMask = 0xFFFFFFFF;
    /// Which layers' pointer events this camera sends; kept for the event system.
    uint32_t eventMask = 0xFFFFFFFF;
    /// The part of the screen drawn into, from 0 to 1.
    Rect rect{0, 0, 1, 1};
    /// Set: the camera draws into this texture instead of the screen, before the cameras of the screen, and its
    /// viewport, screen points and canvases measure the texture. Set by code.
    std::shared_ptr<RenderTexture> targetTexture;

    static constexpr auto FIELDS = std::tuple{Field("clearFlags", &Camera::clearFlags),
                                              Field("backgroundColor", &Camera::backgroundColor),
                                              Field("orthographic", &Camera::orthographic),
                                              Field("orthographicSize", &Camera::orthographicSize),
                                              Field("fieldOfView", &Camera::fieldOfView),
                                              Field("nearClipPlane", &Camera::nearClipPlane),
                                              Field("farClipPlane", &Camera::farClipPlane),
                                              Field("depth", &Camera::depth),
                                              Field("rect", &Camera::rect)};

    /// The enabled cameras on active nodes, by depth; of equal depth, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    /// The same into `cameras`, which keeps its room: for the frame loop, which must not allocate.
    static void GetAllCameras(std::vector<Camera*>& cameras);
    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    /// The viewport in pixels of the present screen, or of the target texture; never empty.
    PixelRect pixelRect() const;
    float aspect() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u); }

    Vec3 WorldToScreenPoint(const Vec3& position) const;
    /// `point.z` is the distance from the camera along its forward axis.
    Vec3 ScreenToWorldPoint(const Vec3& point) const;
    /// From the near plane through the screen point.
    Ray ScreenPointToRay(const Vec2& point) const;
    /// 0 to 1 across the viewport, z as for screen points.
    Vec3 WorldToViewportPoint(const Vec3& position) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _enabledOrder = 0;
};

/// Where a screen point falls on a rectangle's plane, in the rectangle's own units, seen through `camera`; with no
/// camera the screen is the world, as for a canvas drawn straight over the screen. False, and `local` untouched, when
/// the line of sight runs along the plane or meets it behind the camera.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec2* local);
/// The screen point falls within the rectangle, edges included.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera);

}  // namespace stage
