/*
 * Builds camera-facing quads and hands them to the draw list as triangles. Billboard and Ribbon
 * shape single quads, and AddQuads writes a whole list of them as one submission. ParticleRenderer
 * gathers its quads from the sources on its node, while TrailRenderer lays and expires points in
 * LateUpdate and joins them into ribbons in Collect.
 */
#include "platform/render/quad_renderers.h"

#include "platform/engine/clock.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {
namespace {

void AddQuads(const DrawSubmission& submission, const std::vector<Quad>& quads, DrawList& list) {
    if (quads.empty()) return;
    const DrawList::Geometry geometry = list.Add(submission, quads.size() * 4, quads.size() * 6);
    for (size_t index = 0; index < quads.size(); ++index) {
        const Quad& quad = quads[index];
        const Vec4 uv = quad.uvRect;
        const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.w}, {uv.x + uv.z, uv.y + uv.w}, {uv.x + uv.z, uv.y}};
        for (size_t corner = 0; corner < 4; ++corner) {
            geometry.vertices[index * 4 + corner] = {quad.corners[corner], quad.color, uvs[corner], uvs[corner]};
        }
        const auto first = static_cast<uint32_t>(index * 4);
        // Two triangles share the diagonal from lower left to upper right, both clockwise; the
        // second quad has first = 4 and gives 4, 5, 6 and 6, 7, 4.
        const uint32_t triangles[6] = {first, first + 1, first + 2, first + 2, first + 3, first};
        std::copy_n(triangles, 6, geometry.indices.begin() + static_cast<ptrdiff_t>(index * 6));
    }
}

}  // namespace

STAGE_COMPONENT(ParticleRenderer);
STAGE_COMPONENT(TrailRenderer);

Quad Billboard(const Camera& camera, const Vec3& center, Vec2 size, float degrees, Rgba8 color, Vec4 uvRect) {
    const float turn = glm::radians(degrees), cosine = std::cos(turn), sine = std::sin(turn);
    const Vec3 right = camera.transform()->right(), up = camera.transform()->up();
    // Half extents along the turned axes: at 90 degrees across points up and along points left, so
    // a positive angle turns the quad anticlockwise on screen.
    const Vec3 across = (right * cosine + up * sine) * size.x * 0.5f;
    const Vec3 along = (up * cosine - right * sine) * size.y * 0.5f;
    return {{center - across - along, center - across + along, center + across + along, center + across - along},
            color,
            uvRect};
}

Quad Ribbon(const Camera& camera, const Vec3& from, const Vec3& to, float widthFrom, float widthTo, Rgba8 color,
            Vec4 uvRect) {
    // Orthographic sight lines are parallel, so one direction serves everywhere; in perspective it
    // is taken from the middle of the segment.
    const Vec3 toEye = camera.orthographic ? -camera.transform()->forward()
                                           : Normalized(camera.transform()->position() - (from + to) * 0.5f);
    Vec3 side = Normalized(glm::cross(to - from, toEye));
    // The cross product vanishes when the ends coincide or the segment points straight at the eye;
    // the camera's right then keeps the quad its width.
    if (side == Vec3(0)) side = camera.transform()->right();
    return {{from - side * widthFrom * 0.5f, to - side * widthTo * 0.5f, to + side * widthTo * 0.5f,
             from + side * widthFrom * 0.5f},
            color,
            uvRect};
}

void ParticleRenderer::Collect(const Camera& camera, DrawList& list) {
    // The list is a member so that its storage is reused, and must be emptied because sources only
    // append.
    _quads.clear();
    for (QuadSource* source : node()->GetComponents<QuadSource>()) source->AppendQuads(camera, _quads);
    AddQuads(_Submission(camera), _quads, list);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    _points.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Clock::time();
    while (!_points.empty() && now - _points.front().born >= time) _points.pop_front();
    // Comes after the expiry above, so a trail that stops emitting still fades away.
    if (!emitting) return;
    const Vec3 position = transform()->position();
    // A minimum of zero or less lays a point at every update, even when the node stands still.
    if (_points.empty() || glm::distance(_points.back().position, position) >= std::max(minVertexDistance, 0.f)) {
        _points.push_back({position, now});
    }
}

void TrailRenderer::Collect(const Camera& camera, DrawList& list) {
    // A segment needs two points, and a positive time keeps the division below valid.
    if (_points.size() < 2 || time <= 0) return;
    std::vector<Quad> quads;
    const double now = Clock::time();
    const auto along = [&](const Point& point) {
        return static_cast<float>(Clamp01(float((now - point.born) / time)));
    };
    // From the oldest point to the newest: each segment one quad, coloured by its newer end.
    for (size_t index = 0; index + 1 < _points.size(); ++index) {
        const Point& older = _points[index];
        const Point& newer = _points[index + 1];
        const float olderAge = along(older), newerAge = along(newer);
        // Age runs from 0 for a new point to 1 at expiry: with widths 1 to 0 and time 5, a point 4
        // seconds old is 0.2 wide.
        const auto width = [&](float age) { return startWidth + (endWidth - startWidth) * age; };
        const Color color = startColor + (endColor - startColor) * newerAge;
        quads.push_back(Ribbon(camera, older.position, newer.position, width(olderAge), width(newerAge),
                               Rgba8::From(color), {olderAge, 0, newerAge - olderAge, 1}));
    }
    DrawSubmission submission = _Submission(camera);
    AddQuads(submission, quads, list);
}

}  // namespace stage
