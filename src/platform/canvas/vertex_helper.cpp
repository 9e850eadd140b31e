/*
 * Collects vertices and triangle indices in two growing lists; the quad and rectangle calls reduce
 * to plain vertices and two triangles.
 */
#include "platform/canvas/vertex_helper.h"

namespace stage {

void VertexHelper::Clear() {
    _vertices.clear();
    _indices.clear();
}

void VertexHelper::AddVert(const Vec3& position, Rgba8 color, Vec2 uv0, Vec2 uv1) {
    _vertices.push_back({position, color, uv0, uv1});
}

// Indices are checked against the vertices present now, so add a triangle's vertices first; one
// added later does not repair an index already replaced by 0.
void VertexHelper::AddTriangle(int a, int b, int c) {
    const auto count = static_cast<int>(_vertices.size());
    for (int index : {a, b, c}) _indices.push_back(index >= 0 && index < count ? static_cast<uint32_t>(index) : 0u);
}

void VertexHelper::AddQuad(const Vertex (&corners)[4]) {
    const auto first = static_cast<int>(_vertices.size());
    for (const Vertex& corner : corners) _vertices.push_back(corner);
    // The triangles share the diagonal from the first to the third corner: with 8 vertices before,
    // they are 8, 9, 10 and 10, 11, 8.
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::AddRect(Vec2 from, Vec2 to, Vec2 uvFrom, Vec2 uvTo, Rgba8 color) {
    const Vertex corners[4] = {{{from.x, from.y, 0}, color, {uvFrom.x, uvFrom.y}},
                               {{from.x, to.y, 0}, color, {uvFrom.x, uvTo.y}},
                               {{to.x, to.y, 0}, color, {uvTo.x, uvTo.y}},
                               {{to.x, from.y, 0}, color, {uvTo.x, uvFrom.y}}};
    AddQuad(corners);
}

}  // namespace stage
