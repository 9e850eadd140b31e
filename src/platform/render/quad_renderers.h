#pragma once

#include <deque>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/util/enum_names.h"

namespace stage {

/// One textured quad in world space: corners lower left, upper left, upper right, lower right.
struct Quad {
    Vec3 corners[4];
    Rgba8 color;
    /// The part of the texture: lower left u, v, width, height.
    Vec4 uvRect{0, 0, 1, 1};
};

/// A quad of `size` about `center` that faces the camera, turned by `degrees` in its plane.
Quad Billboard(const Camera& camera, const Vec3& center, Vec2 size, float degrees, Rgba8 color,
               Vec4 uvRect = {0, 0, 1, 1});
/// A quad from `from` to `to`, `width` across, turned about its length to face the camera.
Quad Ribbon(const Camera& camera, const Vec3& from, const Vec3& to, float widthFrom, float widthTo, Rgba8 colorFrom,
            Vec4 uvRect = {0, 0, 1, 1});

/// What hands quads to a ParticleRenderer: a component on the same node that also derives from this, such as a
/// particle system.
class QuadSource {
public:
    virtual ~QuadSource() = default;
    /// Appends this frame's quads as `camera` sees them, in the order to draw them.
    virtual void AppendQuads(const Camera& camera, std::vector<Quad>& quads) = 0;
};

enum class ParticleRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3, Mesh = 4 };
STAGE_ENUM_NAMES(ParticleRenderMode, Billboard, Stretch, HorizontalBillboard, VerticalBillboard, Mesh);

/// Draws the quads of the QuadSources on its node with its material (by default "Stage/Sprite"). The render mode is
/// kept for the source, which shapes the quads.
class ParticleRenderer : public Renderer {
public:
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

    static constexpr auto FIELDS =
        std::tuple_cat(Renderer::FIELDS, std::tuple{Field("renderMode", &ParticleRenderer::renderMode)});

    void Collect(const Camera& camera, DrawList& list) override;

private:
    std::vector<Quad> _quads;
};

/// Leaves a ribbon behind its node: each point lives `time` seconds of frame time, and the ribbon narrows from
/// `startWidth` at the node to `endWidth` at its oldest point, its colour going from `startColor` to `endColor`.
/// A new point is laid once the node has moved `minVertexDistance`.
class TrailRenderer : public Renderer {
public:
    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    static constexpr auto FIELDS = std::tuple_cat(
        Renderer::FIELDS,
        std::tuple{Field("time", &TrailRenderer::time), Field("startWidth", &TrailRenderer::startWidth),
                   Field("endWidth", &TrailRenderer::endWidth), Field("startColor", &TrailRenderer::startColor),
                   Field("endColor", &TrailRenderer::endColor),
                   Field("minVertexDistance", &TrailRenderer::minVertexDistance),
                   Field("emitting", &TrailRenderer::emitting)});

    /// Forgets every point.
    void Clear() { _points.clear(); }
    int positionCount() const { return static_cast<int>(_points.size()); }

    void LateUpdate() override;
    void OnEnable() override;
    void Collect(const Camera& camera, DrawList& list) override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::deque<Point> _points;
};

}  // namespace stage
