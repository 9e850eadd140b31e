#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/render_device.h"

namespace stage {

/// The mesh builder that a graphic fills and its mesh modifiers change: vertices in the graphic's own space, and
/// triangles as indices into them. Its storage is kept between builds, so a rebuild of the same size allocates
/// nothing.
class VertexHelper {
public:
    void Clear();
    int currentVertCount() const { return static_cast<int>(_vertices.size()); }

    void AddVert(const Vec3& position, Rgba8 color, Vec2 uv0, Vec2 uv1 = Vec2(0));
    void AddVert(const Vertex& vertex) { _vertices.push_back(vertex); }
    /// Indices of vertices added before; one that is out of range is drawn as the first vertex.
    void AddTriangle(int a, int b, int c);
    /// Four corners: lower left, upper left, upper right, lower right, as two triangles.
    void AddQuad(const Vertex (&corners)[4]);
    /// A quad over `from` to `to` in the graphic's plane, its texture coordinates `uvFrom` to `uvTo`.
    void AddRect(Vec2 from, Vec2 to, Vec2 uvFrom, Vec2 uvTo, Rgba8 color);

    /// For mesh modifiers, which may rewrite both.
    std::vector<Vertex>& vertices() { return _vertices; }
    std::vector<uint32_t>& indices() { return _indices; }
    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }

private:
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace stage
