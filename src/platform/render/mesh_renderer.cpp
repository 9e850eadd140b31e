/*
 * Turns a mesh into draw submissions, one for each part that has indices within the mesh's list,
 * with the vertices already in world space. MeshFilter holds the mesh, and MeshRenderer looks the
 * filter up again at each call, so a mesh that has been swapped shows at the next Collect. Drawing
 * reads the shared mesh as it is; only mesh() makes a copy.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {

STAGE_COMPONENT(MeshFilter);
STAGE_COMPONENT(MeshRenderer);

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    // The address tells whether the current mesh is this filter's copy: one set from outside
    // differs and is copied, and no mesh at all gives a new empty one.
    if (!sharedMesh || sharedMesh.get() != _ownMesh) {
        sharedMesh = std::make_shared<Mesh>(sharedMesh ? *sharedMesh : Mesh());
        _ownMesh = sharedMesh.get();
    }
    return sharedMesh;
}

const std::shared_ptr<Material>& MeshRenderer::_DefaultMaterial() const {
    static const std::shared_ptr<Material>& unlit = DefaultMaterial("Stage/Unlit");
    return unlit;
}

Bounds MeshRenderer::bounds() const {
    const auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return Renderer::bounds();
    return Bounds::Around(filter->sharedMesh->positions, transform()->localToWorldMatrix());
}

void MeshRenderer::Collect(const Camera& camera, DrawList& list) {
    const auto* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return;
    const Mat4& world = transform()->localToWorldMatrix();
    const DrawSubmission base = _Submission(camera);
    const Mesh::Part whole{0, static_cast<uint32_t>(mesh->indices.size()), nullptr};
    const std::span<const Mesh::Part> parts = mesh->parts.empty() ? std::span(&whole, 1) : std::span(mesh->parts);
    const size_t count = mesh->positions.size();
    // Negative when an odd number of axes is flipped: scale (-1, 1, 1) gives -1, and the triangle
    // 0, 1, 2 then goes out as 0, 2, 1.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
    for (const Mesh::Part& part : parts) {
        if (part.indexCount == 0 || part.firstIndex + part.indexCount > mesh->indices.size()) continue;
        DrawSubmission submission = base;
        submission.texture = part.texture.get();
        // Each part carries all vertices: parts of one texture join again when drawn.
        const DrawList::Geometry geometry = list.Add(submission, count, part.indexCount);
        for (size_t index = 0; index < count; ++index) {
            geometry.vertices[index] = {Vec3(world * Vec4(mesh->positions[index], 1)),
                                        index < mesh->colors.size() ? mesh->colors[index] : Rgba8{},
                                        index < mesh->uvs.size() ? mesh->uvs[index] : Vec2(0), Vec2(0)};
        }
        // The values are copied unchanged, as each part brings the whole vertex list that they
        // count into.
        std::copy_n(mesh->indices.begin() + part.firstIndex, part.indexCount, geometry.indices.begin());
        if (mirrored) {
            // A mirroring scale turns the winding round: turn it back, so that the front still faces out.
            for (size_t corner = 0; corner + 2 < geometry.indices.size(); corner += 3) {
                std::swap(geometry.indices[corner + 1], geometry.indices[corner + 2]);
            }
        }
    }
}

}  // namespace stage
